// The keyboard layout: key names in both directions, the keys read from and written to the ini
// section, and assignments refused for keys in use. No kernel and no dialog: the service alone.
#include "common/Files.h"
#include "common/Inifile.h"
#include "gameapp/GameApp.h"
#include "gameapp/Keyboard.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Places a virtual-key number in the upper 16 bits, the form the layout uses for keys that are not
// characters. For example, Vk(34) = 2228224, the Scroll default.
constexpr uint32_t Vk(uint32_t vk) { return vk << 16; }

// Reads the file byte for byte in binary mode, so a rewrite can be compared exactly and the first
// line checked.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each name must turn into its code and each code back into its name. Vk(81) has no name, so it is
// shown as the decimal 5308416. Being more than one digit, that text reads back as the number
// rather than as the character '5'.
TEST(KeyNames, NamesAndCodesGoBothWays) {
    struct Case {
        uint32_t code;
        const char* name;
    };
    const Case cases[] = {
        {Vk(34), "Pgdn"}, {Vk(33), "Pgup"}, {Vk(46), "Del"},  {Vk(45), "Ins"},   {Vk(17), "Ctrl"},
        {Vk(36), "Home"}, {Vk(35), "End"},  {Vk(37), "Left"}, {Vk(39), "Right"}, {Vk(38), "Up"},
        {Vk(40), "Down"}, {9, "Tab"},       {27, "Esc"},      {13, "Return"},    {32, "Space"},
        {'a', "a"},       {'Z', "Z"},       {'1', "1"},       {0x20AC, "\xE2\x82\xAC"},
        // A key with no name shows as its number, which reads back as that number.
        {Vk(81), "5308416"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GAMEAPP::KeyName(c.code), c.name);
        EXPECT_EQ(GAMEAPP::KeyCode(c.name), c.code);
    }
}

TEST(KeyNames, TextThatIsNoNameIsItsFirstCharacter) {
    struct Case {
        const char* text;
        uint32_t code;
    };
    // Names match only in their exact case, so "pgdn" falls back to 'p'. Two or more leading
    // digits are read as a number: "007" is 7, and a value too large for 32 bits becomes
    // 0xFFFFFFFF. Text with a non-digit, such as "1a", gives its first character. Empty text gives
    // 0.
    const Case cases[] = {
        {"pgdn", 'p'},          // names match in their exact case only
        {"PGDN", 'P'},
        {"Spacebar", 'S'},
        {"12", 12},             // two digits or more are a number
        {"1", '1'},             // a single digit is that digit's key
        {"007", 7},
        {"99999999999", 0xFFFFFFFFu},
        {"1a", '1'},
        {"\xC3\xA9t\xC3\xA9", 0xE9},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GAMEAPP::KeyCode(c.text), c.code);
    }
}

class KeyboardLayout : public ::testing::Test {
protected:
    // The file holds a comment line, an [Other] section, a valid Hint=72, an Undo value that is
    // not a number, and no Scroll entry. Together they cover reading, rejecting and writing a
    // missing action.
    void SetUp() override {
        path_ = testfiles::ScratchPath("keys.ini");
        std::ofstream(path_, std::ios::trunc) << "; the game's keys\n[Other]\nKeep=me\n[Keys]\nHint=72\nUndo=lots\n";
        ini_.Load(path_);
    }
    void Initialize() {
        app_.InitializeKeyboardLayout({&hint_, &undo_, &scroll_}, ini_, "Keys");
    }
    LuString StoredOnDisk(const char* action) const { return LuInifile(path_).GetValue("Keys", action); }

    LuGameApp app_{"Sorvaly Test"};
    std::string path_;
    LuInifile ini_;
    KEYDEF hint_{"Hint", 'h'};
    KEYDEF undo_{"Undo", Vk(46)};
    KEYDEF scroll_{"Scroll", Vk(34)};
};

TEST_F(KeyboardLayout, StoredKeysReplaceTheDefaultsAndMissingOnesAreWritten) {
    Initialize();
    EXPECT_TRUE(app_.KeyboardLayout().Initialized());
    // Undo's unreadable value is replaced on disk with its default 3014656, and the missing Scroll
    // is written as 2228224. The [Other] section and the leading comment must survive the rewrite.
    EXPECT_EQ(hint_.key, 72u) << "the stored key";
    EXPECT_EQ(undo_.key, Vk(46)) << "a stored value that is no key code keeps the default";
    EXPECT_EQ(scroll_.key, Vk(34));
    EXPECT_EQ(StoredOnDisk("Hint"), "72");
    EXPECT_EQ(StoredOnDisk("Undo"), "3014656");
    EXPECT_EQ(StoredOnDisk("Scroll"), "2228224") << "an action absent from the section gets its default";
    EXPECT_EQ(LuInifile(path_).GetValue("Other", "Keep"), "me");
    EXPECT_EQ(ReadText(path_).rfind("; the game's keys\n", 0), 0u) << "the rest of the file is kept";

    // The defaults are the records as handed over, before the stored keys.
    const LIST<KEYDEF>& defaults = app_.KeyboardLayout().Defaults();
    ASSERT_EQ(defaults.Count(), 3);
    EXPECT_STREQ(defaults[0].name, "Hint");
    EXPECT_EQ(defaults[0].key, static_cast<uint32_t>('h'));
}

TEST_F(KeyboardLayout, AKeyInUseIsRefusedWithTheActionThatHasIt) {
    Initialize();
    LuKeyboardLayout& layout = app_.KeyboardLayout();
    const std::string before = ReadText(path_);
    struct Case {
        const char* action;
        uint32_t code;
        const char* refusal;
    };
    // The refusal names the key and the action that owns it: 72 is shown as "H", the name KeyName
    // gives that code. Giving Scroll the key it already has is refused too. A refusal changes no
    // record, and the file's bytes stay exactly the same.
    const Case cases[] = {
        {"Undo", Vk(34), "Pgdn is used as the 'Scroll' key"},
        {"Undo", 72, "H is used as the 'Hint' key"},
        {"Scroll", Vk(34), "Pgdn is used as the 'Scroll' key"},  // the key it already has
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        EXPECT_EQ(layout.Assign(c.action, c.code), c.refusal);
    }
    EXPECT_EQ(undo_.key, Vk(46));
    EXPECT_EQ(scroll_.key, Vk(34));
    EXPECT_EQ(ReadText(path_), before) << "nothing stored";
}

TEST_F(KeyboardLayout, AssignedKeysAreStoredAtOnceAndDefaultsComeBack) {
    Initialize();
    LuKeyboardLayout& layout = app_.KeyboardLayout();
    // An empty answer means the key was taken. The record changes at once, and the file is written
    // at once: 117 is 'u'.
    EXPECT_EQ(layout.Assign("Undo", 'u'), "");
    EXPECT_EQ(undo_.key, static_cast<uint32_t>('u')) << "the game's own record changes";
    EXPECT_EQ(StoredOnDisk("Undo"), "117");
    uint32_t key = 0;
    ASSERT_TRUE(layout.CurrentKey("Undo", key));
    EXPECT_EQ(key, static_cast<uint32_t>('u'));
    EXPECT_FALSE(layout.CurrentKey("undo", key)) << "action names match exactly";

    // RestoreDefaults writes every default back to disk as well, including 104 for 'h' and 3014656
    // for Undo.
    layout.RestoreDefaults();
    EXPECT_EQ(hint_.key, static_cast<uint32_t>('h'));
    EXPECT_EQ(undo_.key, Vk(46));
    EXPECT_EQ(StoredOnDisk("Hint"), "104");
    EXPECT_EQ(StoredOnDisk("Undo"), "3014656");

    // A new start reads what was stored.
    KEYDEF hint{"Hint", 'x'};
    // A second app whose Hint default is 'x' must load the stored 'h', which proves the restored
    // values were saved.
    LuGameApp again("Sorvaly Test");
    again.InitializeKeyboardLayout({&hint}, LuInifile(path_), "Keys");
    EXPECT_EQ(hint.key, static_cast<uint32_t>('h'));
}

}  // namespace
