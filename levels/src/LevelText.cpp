// Checking the level map's ini files line by line before they are used.
#include "levels/LevelText.h"

#include "common/Files.h"

#include <array>
#include <cstdint>
#include <string>

namespace LATTRA {
namespace {

constexpr std::string_view kBlanks = " \t";

// "  a b \t" gives "a b"; an all-blank string gives an empty view.
std::string_view Trim(std::string_view s) {
    const size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// Keys whose values the level map reads as numbers, by where they stand.
constexpr std::array<std::string_view, 9> kObjectNumbers = {"XPos", "YPos", "ZPos", "Image", "Group",
                                                            "Cols", "Rows", "NumImages", "AnimDelay"};
// Checked only above the first section header of a level file; kObjectNumbers applies below it.
constexpr std::array<std::string_view, 7> kParameterNumbers = {"Left",  "Right",       "Top",        "Bottom",
                                                               "Width", "WorldXStart", "WorldYStart"};
// The grid keys of a catalogue, checked in any named section; its top part checks nothing.
constexpr std::array<std::string_view, 4> kCatalogueNumbers = {"Cols", "Rows", "NumImages", "AnimDelay"};

template <size_t N>
bool Listed(const std::array<std::string_view, N>& keys, std::string_view key) {
    for (std::string_view k : keys) {
        if (COMMON::EqualNoCase(k, key)) return true;
    }
    return false;
}

// Piece files get no number checks at all, whatever the key.
bool HoldsNumber(FILE_KIND kind, bool topSection, std::string_view key) {
    switch (kind) {
        case FILE_KIND::Level: return topSection ? Listed(kParameterNumbers, key) : Listed(kObjectNumbers, key);
        case FILE_KIND::Catalogue: return !topSection && Listed(kCatalogueNumbers, key);
        case FILE_KIND::Piece: return false;
    }
    return false;
}

const char* KindName(FILE_KIND kind) {
    switch (kind) {
        case FILE_KIND::Level: return "Level file";
        case FILE_KIND::Catalogue: return "Image catalogue";
        case FILE_KIND::Piece: return "Piece file";
    }
    return "File";
}

// Long lines are cut in messages so that a corrupt file cannot flood the player's screen.
LuString Quoted(std::string_view text) {
    constexpr size_t kShown = 40;
    LuString out = "\"";
    // Control characters and DEL show as '?', keeping the message on one line; a 50-character
    // value shows its first 40 characters and "...".
    for (size_t i = 0; i < text.size() && i < kShown; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        out += (c < 0x20 || c == 0x7F) ? '?' : static_cast<char>(c);
    }
    if (text.size() > kShown) out += "...";
    out += "\"";
    return out;
}

}  // namespace

bool IsWholeNumber(std::string_view text) {
    text = Trim(text);
    // Hex needs at least one digit after 0x, takes at most 8 and no sign: "0xFFFFFFFF" passes,
    // while "-0x10" and "0x" go down the decimal path and fail there.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        if (text.empty() || text.size() > 8) return false;
        for (char c : text) {
            const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
            if (!hex) return false;
        }
        return true;
    }
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // A sign alone, or nothing at all, is no number.
    if (text.empty()) return false;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        // Allows -2147483648 but refuses 2147483648; stopping at the first digit past the limit
        // keeps value far from int64 overflow, and leading zeros cost nothing.
        if (value > (negative ? 2147483648LL : 2147483647LL)) return false;
    }
    return true;
}

// Each line gives at most one problem. A final newline adds no empty line, and trailing carriage
// returns are stripped so CRLF files pass.
std::vector<TEXT_PROBLEM> CheckIniText(std::string_view text, FILE_KIND kind) {
    std::vector<TEXT_PROBLEM> problems;
    bool topSection = true;
    int number = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        while (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

        // Checked on the raw line, before trimming or any other test.
        if (raw.find('\0') != std::string_view::npos) {
            problems.push_back({number, "the line holds a NUL byte (not a text file?)"});
            continue;
        }
        const std::string_view line = Trim(raw);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            const size_t close = line.find(']');
            if (close == std::string_view::npos) {
                problems.push_back({number, "section header " + Quoted(line) + " has no closing \"]\""});
                continue;
            }
            // "[ ]" counts as a header without a name.
            if (Trim(line.substr(1, close - 1)).empty()) {
                problems.push_back({number, "section header without a name"});
                continue;
            }
            const std::string_view rest = Trim(line.substr(close + 1));
            // A comment may follow the header.
            if (!rest.empty() && rest[0] != ';' && rest[0] != '#') {
                problems.push_back({number, "unexpected text after the section header: " + Quoted(rest)});
                continue;
            }
            // Only a header that passes ends the top section; a refused one leaves topSection as
            // it was.
            topSection = false;
            continue;
        }
        // Split at the first '=', so a value may itself contain '='.
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            problems.push_back({number, Quoted(line) + " is neither a section header nor a key=value line"});
            continue;
        }
        const std::string_view key = Trim(line.substr(0, eq));
        if (key.empty()) {
            problems.push_back({number, "a value without a key: " + Quoted(line)});
            continue;
        }
        const std::string_view value = Trim(line.substr(eq + 1));
        // An empty value is never checked: "XPos=" passes.
        if (!value.empty() && HoldsNumber(kind, topSection, key) && !IsWholeNumber(value)) {
            problems.push_back({number, LuString(key) + " must be a whole number, not " + Quoted(value)});
        }
    }
    return problems;
}

// The order matters: existence, then reading, then checking, and only then the ini library's Load,
// so Load never sees a file that failed the check.
READ_RESULT ReadIniFile(std::string_view path, FILE_KIND kind, LuInifile& ini, LuString& error) {
    // Cleared first, so a read or missing file leaves no error text.
    error.clear();
    const LuString resolved = COMMON::ResolvePath(path);
    std::string text;
    if (!COMMON::exists(resolved)) {
        ini.Load(resolved);  // empty, but it remembers where it belongs
        return READ_RESULT::Missing;
    }
    if (!COMMON::ReadFile(resolved, text)) {
        ini = LuInifile();
        error = LuString::format("%s \"%s\" refused: it cannot be read", KindName(kind), resolved.c_str());
        return READ_RESULT::Refused;
    }
    const std::vector<TEXT_PROBLEM> problems = CheckIniText(text, kind);
    if (!problems.empty()) {
        // No path either: a refused file must not be written over by a later save.
        ini = LuInifile();
        error = LuString::format("%s \"%s\" refused, line %d: %s", KindName(kind), resolved.c_str(),
                                 problems.front().line, problems.front().reason.c_str());
        // Three problems end in " (and 2 more problems)".
        if (problems.size() > 1) error.appendf(" (and %zu more problems)", problems.size() - 1);
        return READ_RESULT::Refused;
    }
    // The text passed the check, yet the library could not load it: it is refused like an
    // unreadable file.
    if (!ini.Load(resolved)) {
        ini = LuInifile();
        error = LuString::format("%s \"%s\" refused: it cannot be read", KindName(kind), resolved.c_str());
        return READ_RESULT::Refused;
    }
    return READ_RESULT::Read;
}

}  // namespace LATTRA
