// SDL keys as Windows virtual-key numbers.
#include "SdlKeys.h"

#include "kernel/Input.h"

namespace MIVOR::platform {

namespace {

// Pairs an SDL keycode with the number VirtualKeyOf returns for it; several keycodes may share a
// number, as left and right Shift both give 16.
struct KeyNumber {
    SDL_Keycode sym;
    unsigned vk;
};

// Keys whose number does not follow from their character.
constexpr KeyNumber kKeys[] = {
    {SDLK_BACKSPACE, kKeyBackspace}, {SDLK_TAB, kKeyTab}, {SDLK_RETURN, kKeyReturn}, {SDLK_KP_ENTER, kKeyReturn},
    {SDLK_LSHIFT, 16},      {SDLK_RSHIFT, 16},      {SDLK_LCTRL, 17},       {SDLK_RCTRL, 17},
    {SDLK_LALT, 18},        {SDLK_RALT, 18},        {SDLK_PAUSE, 19},       {SDLK_CAPSLOCK, 20},
    {SDLK_ESCAPE, kKeyEscape}, {SDLK_SPACE, 32},       {SDLK_PAGEUP, 33},      {SDLK_PAGEDOWN, 34},
    {SDLK_END, 35},         {SDLK_HOME, 36},        {SDLK_LEFT, 37},        {SDLK_UP, 38},
    {SDLK_RIGHT, 39},       {SDLK_DOWN, 40},        {SDLK_PRINTSCREEN, 44}, {SDLK_INSERT, 45},
    {SDLK_DELETE, 46},      {SDLK_LGUI, 91},        {SDLK_RGUI, 92},        {SDLK_APPLICATION, 93},
    {SDLK_KP_0, 96},        {SDLK_KP_1, 97},        {SDLK_KP_2, 98},        {SDLK_KP_3, 99},
    {SDLK_KP_4, 100},       {SDLK_KP_5, 101},       {SDLK_KP_6, 102},       {SDLK_KP_7, 103},
    {SDLK_KP_8, 104},       {SDLK_KP_9, 105},       {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, 107},
    {SDLK_KP_MINUS, 109},   {SDLK_KP_PERIOD, 110},  {SDLK_KP_DIVIDE, 111},  {SDLK_NUMLOCKCLEAR, 144},
    {SDLK_SCROLLLOCK, 145}, {SDLK_SEMICOLON, 186},  {SDLK_EQUALS, 187},     {SDLK_COMMA, 188},
    {SDLK_MINUS, 189},      {SDLK_PERIOD, 190},     {SDLK_SLASH, 191},      {SDLK_BACKQUOTE, 192},
    {SDLK_LEFTBRACKET, 219}, {SDLK_BACKSLASH, 220}, {SDLK_RIGHTBRACKET, 221}, {SDLK_QUOTE, 222},
};

}  // namespace

// Letters, digits and F1 to F12 are worked out from their range, because SDL numbers each run
// consecutively, and only the rest is looked up in kKeys. For example, SDLK_c gives 'A' + 2, which
// is 67, and SDLK_F5 gives 112 + 4, which is 116. Only key.sym is read, so a letter gives its
// capital whatever modifiers are held.
unsigned VirtualKeyOf(const SDL_Keysym& key) {
    const SDL_Keycode sym = key.sym;
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<unsigned>('A' + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<unsigned>('0' + (sym - SDLK_0));
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return 112u + static_cast<unsigned>(sym - SDLK_F1);
    // A linear search where the first entry with the same keycode wins.
    for (const KeyNumber& k : kKeys) {
        if (k.sym == sym) return k.vk;
    }
    // Keys that are neither in a computed range nor in kKeys, such as F13, get 0.
    return 0;
}

}  // namespace MIVOR::platform
