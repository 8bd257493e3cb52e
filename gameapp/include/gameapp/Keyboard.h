// The keyboard layout a game may offer: its actions, each with a default key, the player's choice of
// keys kept in an ini section, and the names keys are shown and typed as.
//
// Key codes are the kernel's: a character is its character code (below 0x10000), a navigation key is
// its virtual-key number << 16 (Delete 46, Insert 45, Ctrl 17, PageUp 33, PageDown 34, End 35,
// Home 36, arrows 37..40).
//
// Who calls what: the game owns its KEYDEF records (and the action names they point at) and hands
// pointers to them to LuGameApp::InitializeKeyboardLayout; from then on the records hold the current
// keys and are changed in place by the keyboard dialog, so the game reads its keys from its own
// records at any time. Main thread only.
#pragma once

#include "common/Inifile.h"
#include "common/Lists.h"
#include "common/LuString.h"

#include <cstdint>

// One action of the game and its key: the default when handed over, the current key afterwards.
struct KEYDEF {
    const char* name;
    uint32_t key;
};

namespace GAMEAPP {

// The name a key is shown as: a navigation key's name ("Pgdn"), a named character ("Space", "Esc",
// "Tab", "Return"), any other character as itself (UTF-8), else the code in decimal.
LuString KeyName(uint32_t code);
// The key a name stands for: a text of two or more digits is that number; a navigation key's or a
// named character's name (exact case) is its code; anything else is the code of its first character.
// A single digit is the key of that digit, not a number; "" gives 0.
uint32_t KeyCode(const LuString& name);

}  // namespace GAMEAPP

// The keys of a game's actions and where they are stored.
class LuKeyboardLayout {
public:
    // Keeps the records, the ini file (a copy, written back to its path on every change) and the
    // section. For each record in order: a copy is kept as its default; a stored key replaces the
    // record's key; an action with no stored key (or one that is not a number, which is traced) gets
    // the record's key written.
    void Initialize(LIST<KEYDEF*> defs, const LuInifile& ini, const char* section);
    bool Initialized() const { return initialized_; }

    // The records as handed over (the live keys) and their copies as they were then (the defaults,
    // whose names the keyboard dialog lists).
    const LIST<KEYDEF*>& Records() const { return records_; }
    const LIST<KEYDEF>& Defaults() const { return defaults_; }
    // The current key of the record named exactly `action`; false when there is none.
    bool CurrentKey(const LuString& action, uint32_t& key) const;

    // Gives `action` the key `code`, unless a record (that action's included) already has it: then
    // nothing changes and the refusal is answered ("<key name> is used as the '<action>' key").
    // Answers "" when the key was assigned and stored.
    LuString Assign(const LuString& action, uint32_t code);
    // Every record takes the name and key of its default again (only when the two lists are as long),
    // and the keys are stored.
    void RestoreDefaults();

    // The stored layout as it stands.
    const LuInifile& Ini() const { return ini_; }
    const LuString& Section() const { return section_; }

private:
    // Puts the value; Save writes the file.
    void Put(const char* action, uint32_t code);
    void Save() const;

    bool initialized_ = false;
    LuInifile ini_;
    LuString section_;
    LIST<KEYDEF*> records_;
    LIST<KEYDEF> defaults_;
};
