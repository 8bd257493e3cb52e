// Ini files kept line by line, so that a rewrite changes only the values that were put.
#include "common/Inifile.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "common/Files.h"
#include "ValueParse.h"

namespace {

using COMMON::EqualNoCase;

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view s) {
    const size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// Names and values must stay on one line and keep their meaning when read back: line ends become
// blanks, and a key cannot hold '='.
LuString OneLine(std::string_view text, bool isKey) {
    LuString out(Trim(text));
    for (char& c : out) {
        if (c == '\r' || c == '\n') c = ' ';
        if (isKey && c == '=') c = '_';
    }
    out = LuString(Trim(out));
    // A key line must not read back as a header or a comment.
    if (isKey && !out.empty() && (out[0] == '[' || out[0] == ';' || out[0] == '#')) out[0] = '_';
    return out;
}

}  // namespace

namespace COMMON::detail {

bool ParseDword(std::string_view text, uint32_t& number) {
    text = Trim(text);
    if (text.empty()) return false;
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty() || text[0] == '+' || text[0] == '-') return false;
    unsigned long long magnitude = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (ec != std::errc() || end != text.data() + text.size() || magnitude > 0xFFFFFFFFULL) return false;
    number = static_cast<uint32_t>(negative ? 0 - magnitude : magnitude);
    return true;
}

bool ParseFlag(std::string_view text, bool& flag) {
    text = Trim(text);
    for (std::string_view yes : {"1", "true", "yes", "on"}) {
        if (EqualNoCase(text, yes)) return flag = true, true;
    }
    for (std::string_view no : {"0", "false", "no", "off"}) {
        if (EqualNoCase(text, no)) return flag = false, true;
    }
    return false;
}

}  // namespace COMMON::detail

// ---- SECTION ----

SECTION::Line* SECTION::Find(std::string_view key) {
    for (Line& line : lines_) {
        if (!line.key.empty() && EqualNoCase(line.key, key)) return &line;
    }
    return nullptr;
}

const SECTION::Line* SECTION::Find(std::string_view key) const {
    return const_cast<SECTION*>(this)->Find(key);
}

bool SECTION::Has(std::string_view key) const {
    return Find(key) != nullptr;
}

LuString SECTION::Get(std::string_view key) const {
    const Line* line = Find(key);
    return line ? line->value : LuString();
}

LuString SECTION::GetString(std::string_view key, std::string_view def) const {
    const Line* line = Find(key);
    return line ? line->value : LuString(def);
}

uint32_t SECTION::GetDword(std::string_view key, uint32_t def) const {
    const Line* line = Find(key);
    uint32_t value = 0;
    return line && COMMON::detail::ParseDword(line->value, value) ? value : def;
}

int SECTION::GetInt(std::string_view key, int def) const {
    const Line* line = Find(key);
    uint32_t value = 0;
    return line && COMMON::detail::ParseDword(line->value, value) ? static_cast<int>(value) : def;
}

bool SECTION::GetBool(std::string_view key, bool def) const {
    const Line* line = Find(key);
    bool flag = def;
    return line && COMMON::detail::ParseFlag(line->value, flag) ? flag : def;
}

double SECTION::GetDouble(std::string_view key, double def) const {
    const Line* line = Find(key);
    if (!line) return def;
    std::string_view v = Trim(line->value);
    if (!v.empty() && v[0] == '+') v.remove_prefix(1);
    double value = 0;
    // from_chars ignores the C locale, which the dialog toolkit may have changed.
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (v.empty() || ec != std::errc() || end != v.data() + v.size()) return def;
    return value;
}

void SECTION::Put(std::string_view key, std::string_view text) {
    const LuString k = OneLine(key, true);
    const LuString v = OneLine(text, false);
    if (k.empty()) return;
    if (Line* line = Find(k)) {
        line->value = v;
        line->text = line->key + "=" + v;
        return;
    }
    // After the last non-blank line, so blank lines that separate sections stay at the end.
    auto at = std::find_if(lines_.rbegin(), lines_.rend(), [](const Line& l) { return !Trim(l.text).empty(); }).base();
    lines_.insert(at, Line{k + "=" + v, k, v});
}

void SECTION::Put(std::string_view key, int number) {
    Put(key, std::to_string(number));
}

void SECTION::PutDword(std::string_view key, uint32_t number) {
    Put(key, std::to_string(number));
}

bool SECTION::Remove(std::string_view key) {
    auto it = std::find_if(lines_.begin(), lines_.end(),
                           [&](const Line& l) { return !l.key.empty() && EqualNoCase(l.key, key); });
    if (it == lines_.end()) return false;
    lines_.erase(it);
    return true;
}

std::vector<LuString> SECTION::Keys() const {
    std::vector<LuString> keys;
    for (const Line& line : lines_) {
        if (!line.key.empty()) keys.push_back(line.key);
    }
    return keys;
}

// ---- LuInifile ----

LuInifile::LuInifile(std::string_view path) {
    Load(path);
}

bool LuInifile::Load(std::string_view path) {
    path_ = COMMON::ResolvePath(path);
    std::string text;
    const bool ok = COMMON::ReadFile(path_, text);
    Parse(ok ? std::string_view(text) : std::string_view());
    return ok;
}

void LuInifile::Parse(std::string_view text) {
    sections_.clear();
    sections_.emplace_back();
    SECTION* current = &sections_.back();
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        while (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

        const std::string_view trimmed = Trim(raw);
        if (!trimmed.empty() && trimmed[0] == '[') {
            // "[name]"; a header followed by a comment ("[name] ; note") ends at its first ']'.
            size_t close = trimmed.back() == ']' ? trimmed.size() - 1 : trimmed.find(']');
            if (close != std::string_view::npos) {
                std::string_view name = Trim(trimmed.substr(1, close - 1));
                if (!name.empty()) {
                    sections_.emplace_back(LuString(name));
                    current = &sections_.back();
                    current->header_ = LuString(raw);
                    continue;
                }
            }
        }
        SECTION::Line line;
        line.text = LuString(raw);
        if (!trimmed.empty() && trimmed[0] != ';' && trimmed[0] != '#') {
            const size_t eq = trimmed.find('=');
            if (eq != std::string_view::npos) {
                std::string_view key = Trim(trimmed.substr(0, eq));
                if (!key.empty()) {
                    line.key = LuString(key);
                    line.value = LuString(Trim(trimmed.substr(eq + 1)));
                }
            }
        }
        current->lines_.push_back(std::move(line));
    }
}

LuString LuInifile::Text() const {
    LuString out;
    for (const SECTION& section : sections_) {
        if (!section.name_.empty()) {
            out += section.header_.empty() ? LuString("[" + section.name_ + "]") : section.header_;
            out += '\n';
        }
        for (const SECTION::Line& line : section.lines_) {
            out += line.text;
            out += '\n';
        }
    }
    return out;
}

bool LuInifile::Save() const {
    return !path_.empty() && COMMON::WriteFileAtomic(path_, Text());
}

bool LuInifile::SaveAs(std::string_view path) const {
    return COMMON::WriteFileAtomic(path, Text());
}

LuString LuInifile::GetValue(std::string_view section, std::string_view key) const {
    return GetSection(section).Get(key);
}

void LuInifile::PutValue(std::string_view section, std::string_view key, std::string_view value) {
    GetOrAddSection(section).Put(key, value);
}

bool LuInifile::DeleteSection(std::string_view name) {
    for (auto it = GetFirstSection(); it != End(); ++it) {
        if (EqualNoCase(it->name_, name)) {
            sections_.erase(it);
            return true;
        }
    }
    return false;
}

void LuInifile::Clear() {
    sections_.clear();
}

int LuInifile::NumSections() const {
    return static_cast<int>(std::distance(GetFirstSection(), End()));
}

LuInifile::Position LuInifile::GetFirstSection() const {
    auto it = sections_.begin();
    if (it != sections_.end() && it->name_.empty()) ++it;  // the preamble
    return it;
}

LuInifile::Position LuInifile::GetNextSection(Position pos) const {
    return pos == End() ? pos : std::next(pos);
}

const SECTION& LuInifile::GetSection(std::string_view name) const {
    if (name.empty()) return sections_.empty() ? NullSection() : sections_.front();
    for (auto it = GetFirstSection(); it != End(); ++it) {
        if (EqualNoCase(it->name_, name)) return *it;
    }
    return NullSection();
}

SECTION& LuInifile::GetOrAddSection(std::string_view name) {
    const LuString clean = OneLine(name, false);
    if (sections_.empty()) sections_.emplace_back();  // the preamble always comes first
    if (clean.empty()) return sections_.front();
    for (auto it = std::next(sections_.begin()); it != sections_.end(); ++it) {
        if (EqualNoCase(it->name_, clean)) return *it;
    }
    // A blank line before a new section when the text above does not end in one.
    SECTION& previous = sections_.back();
    const bool fileEmpty = sections_.size() == 1 && previous.lines_.empty();
    if (!fileEmpty && (previous.lines_.empty() || !Trim(previous.lines_.back().text).empty())) {
        previous.lines_.push_back(SECTION::Line{});
    }
    sections_.emplace_back(clean);
    return sections_.back();
}

const SECTION& LuInifile::NullSection() {
    static const SECTION null = [] {
        SECTION s;
        s.isNull_ = true;
        return s;
    }();
    return null;
}

std::vector<std::unique_ptr<LuInifile>> LuInifile::LoadAllInifiles(std::string_view directory, std::string_view pattern) {
    std::vector<std::unique_ptr<LuInifile>> files;
    const LuString dir = COMMON::ResolvePath(directory);
    for (const LuString& name : COMMON::ListFiles(dir, pattern)) {
        auto ini = std::make_unique<LuInifile>();
        if (ini->Load(dir + "/" + name)) files.push_back(std::move(ini));
    }
    return files;
}
