// The keyboard layout: key names in both directions, and the stored keys of the game's actions.
#include "gameapp/Keyboard.h"

#include "common/Files.h"
#include "gameapp/GameApp.h"
#include "kernel/Input.h"
#include "kernel/Mivor.h"

#include <charconv>
#include <string>

namespace {

// Pairs a display name with the key code used for it.
struct NamedKey {
    const char* name;
    uint32_t code;
};

// Virtual-key numbers are moved above 0xFFFF, so that they never equal a character code below
// 0x10000, which KeyName treats as a character. For example, Vk(37) is 2424832.
constexpr uint32_t Vk(uint32_t vk) { return vk << 16; }

// Navigation keys, by their virtual-key numbers.
constexpr NamedKey kSpecialKeys[] = {
    {"Del", Vk(46)},  {"Ins", Vk(45)},  {"Left", Vk(37)}, {"Right", Vk(39)}, {"Up", Vk(38)},  {"Down", Vk(40)},
    {"Pgup", Vk(33)}, {"Pgdn", Vk(34)}, {"Ctrl", Vk(17)}, {"Home", Vk(36)},  {"End", Vk(35)},
};
// Characters that show as a word.
constexpr NamedKey kNamedCharacters[] = {
    {"Tab", MIVOR::kKeyTab},
    {"Esc", MIVOR::kKeyEscape},
    {"Return", MIVOR::kKeyReturn},
    {"Space", 32},
};

// Encodes a code below 0x10000 as one to three UTF-8 bytes, so 0xE9 becomes 0xC3 0xA9. KeyName
// calls this only with codes in that range.
void AppendUtf8(LuString& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The code of the first character of UTF-8 text; a byte that starts no valid sequence counts as itself.
uint32_t FirstCharacter(const LuString& text) {
    // Only two- and three-byte sequences are decoded. Lead bytes 0xC0 and 0xC1, overlong
    // three-byte forms below 0x800, and four-byte leads fall back to the first byte's value.
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    if (n == 0) return 0;
    auto follows = [&](size_t i) { return i < n && (s[i] & 0xC0) == 0x80; };
    if (s[0] >= 0xC2 && s[0] < 0xE0 && follows(1)) return (s[0] & 0x1Fu) << 6 | (s[1] & 0x3Fu);
    if (s[0] >= 0xE0 && s[0] < 0xF0 && follows(1) && follows(2)) {
        const uint32_t c = (s[0] & 0x0Fu) << 12 | (s[1] & 0x3Fu) << 6 | (s[2] & 0x3Fu);
        if (c >= 0x800) return c;
    }
    return s[0];
}

// A stored key: decimal digits only.
bool ParseStoredKey(const LuString& text, uint32_t& code) {
    // std::from_chars takes no sign, space or prefix here. The whole text must be used, and a
    // value too large for uint32_t reports an error, so "37x" and "99999999999" both fail.
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, code);
    return error == std::errc() && last == end;
}

LuString Decimal(uint32_t code) { return LuString(std::to_string(code)); }

}  // namespace

namespace GAMEAPP {

// Navigation names are checked first, then named characters, then a character as UTF-8 text, and
// otherwise decimal digits. Vk(37) gives "Left", 65 gives "A", and 0xD800 gives "55296".
LuString KeyName(uint32_t code) {
    for (const NamedKey& k : kSpecialKeys) {
        if (k.code == code) return k.name;
    }
    for (const NamedKey& k : kNamedCharacters) {
        if (k.code == code) return k.name;
    }
    // Surrogate halves are no characters of their own.
    if (code < 0x10000 && (code < 0xD800 || code > 0xDFFF)) {
        LuString text;
        AppendUtf8(text, code);
        return text;
    }
    return Decimal(code);
}

// Undoes KeyName. Two or more digits are read as a code, with values past UINT32_MAX saturating,
// so "65" is 65 while "6" is the character code 54. An empty name gives 0.
uint32_t KeyCode(const LuString& name) {
    if (name.size() > 1 && name.contains_only("1234567890")) {
        uint64_t number = 0;
        for (char c : name) {
            number = number * 10 + static_cast<uint64_t>(c - '0');
            if (number > UINT32_MAX) return UINT32_MAX;
        }
        return static_cast<uint32_t>(number);
    }
    for (const NamedKey& k : kSpecialKeys) {
        if (name == k.name) return k.code;
    }
    for (const NamedKey& k : kNamedCharacters) {
        if (name == k.name) return k.code;
    }
    return FirstCharacter(name);
}

}  // namespace GAMEAPP

// ---- LuKeyboardLayout ----------------------------------------------------------------------------

void LuKeyboardLayout::Initialize(LIST<KEYDEF*> defs, const LuInifile& ini, const char* section) {
    // records_ keeps the caller's KEYDEF pointers, and their key fields are written through later.
    // Those KEYDEFs must therefore stay alive while the layout is used.
    initialized_ = true;
    ini_ = ini;
    section_ = section ? section : "";
    records_ = std::move(defs);
    defaults_.Clear();
    bool written = false;
    for (KEYDEF* def : records_) {
        // The copy is taken before a stored key replaces the value, so the defaults are the values
        // the caller passed in.
        defaults_.Append(*def);
        const LuString stored = ini_.GetValue(section_, def->name);
        uint32_t code = 0;
        if (!stored.empty() && ParseStoredKey(stored, code)) {
            def->key = code;
            continue;
        }
        if (!stored.empty()) {
            MIVOR::DebugTrace(
                "Keyboard layout: \"%s\" in [%s] of \"%s\" holds \"%s\", not a key code; the default %u is used\n",
                def->name, section_.c_str(), ini_.Path().c_str(), stored.c_str(), def->key);
        }
        // A missing or non-numeric entry is rewritten with the default. The file is saved once
        // after the loop, and only if something was written.
        Put(def->name, def->key);
        written = true;
    }
    if (written) Save();
}

// Takes the first record with the name. On false, `key` keeps its previous value.
bool LuKeyboardLayout::CurrentKey(const LuString& action, uint32_t& key) const {
    for (const KEYDEF* def : records_) {
        if (action == def->name) {
            key = def->key;
            return true;
        }
    }
    return false;
}

// Refuses a code held by any action, including the same action. On success it returns empty text
// and on refusal the reason, such as "Left is used as the 'Walk' key". An action with no record is
// still stored in the ini file.
LuString LuKeyboardLayout::Assign(const LuString& action, uint32_t code) {
    for (const KEYDEF* def : records_) {
        if (def->key == code) {
            LuString refusal = GAMEAPP::KeyName(code);
            refusal += " is used as the '";
            refusal += def->name;
            refusal += "' key";
            return refusal;
        }
    }
    Put(action.c_str(), code);
    Save();
    for (KEYDEF* def : records_) {
        if (action == def->name) {
            def->key = code;
            break;
        }
    }
    return {};
}

void LuKeyboardLayout::RestoreDefaults() {
    // defaults_[i] must be the default of records_[i], as Initialize builds them; with a count
    // mismatch nothing is restored.
    if (records_.Count() != defaults_.Count()) return;
    for (int i = 0; i < records_.Count(); ++i) {
        *records_[i] = defaults_[i];
        Put(records_[i]->name, records_[i]->key);
    }
    Save();
}

// Changes only the ini data in memory, and Save writes it out.
void LuKeyboardLayout::Put(const char* action, uint32_t code) {
    ini_.PutValue(section_, action, Decimal(code));
}

void LuKeyboardLayout::Save() const {
    // A layout given an ini file that was never read from disk lives in memory only.
    if (ini_.Path().empty()) return;
    // A file that is there but could not be read would be replaced by the keys alone: leave it be.
    std::string text;
    if (COMMON::exists(ini_.Path()) && !COMMON::ReadFile(ini_.Path(), text)) {
        MIVOR::DebugTrace("Keyboard layout: \"%s\" cannot be read, so the keys are not written to it\n",
                          ini_.Path().c_str());
        return;
    }
    if (!ini_.Save()) MIVOR::DebugTrace("Keyboard layout: cannot write \"%s\"\n", ini_.Path().c_str());
}

// ---- LuGameApp -----------------------------------------------------------------------------------

void LuGameApp::InitializeKeyboardLayout(LIST<KEYDEF*> defs, const LuInifile& ini, const char* section) {
    keyboard_.Initialize(std::move(defs), ini, section);
}
