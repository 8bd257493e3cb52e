// The string type of the whole program: std::string with the text operations the game relies on.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

class LuString : public std::string {
public:
    using std::string::string;
    LuString() = default;
    LuString(const std::string& s) : std::string(s) {}
    LuString(std::string&& s) : std::string(std::move(s)) {}

    // printf-style; `format` builds a new string, `appendf` adds to this one.
    static LuString format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
    LuString& appendf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    LuString& vappendf(const char* fmt, va_list args);

    // In place; return *this for chaining. ASCII only.
    LuString& toupper();
    LuString& tolower();
    // Removes every leading and trailing character that is one of `chars`.
    LuString& trim(std::string_view chars = " \t\r\n");
    // Cuts the text at the first character that is one of `chars` (that character and all after go).
    LuString& terminate(std::string_view chars);

    // The leading decimal integer (after blanks, with an optional sign); 0 when there is none.
    long atol() const;
    // Case-insensitive (ASCII) comparisons.
    bool equi(std::string_view other) const;
    bool headequ(std::string_view prefix) const;
    bool headequi(std::string_view prefix) const;
    bool tailequ(std::string_view suffix) const;
    bool tailequi(std::string_view suffix) const;
    // True when every character is one of `chars` (true for the empty string).
    bool contains_only(std::string_view chars) const;
    // The first character, or '\0' when empty.
    char first() const { return empty() ? '\0' : front(); }

    // Removes one token from the string and returns it. Direction 0 takes the first token, 1 the last.
    // Delimiters around the token are dropped; a string holding only delimiters gives "" and becomes "".
    LuString strtok(std::string_view delimiters, int direction = 0);
};

namespace COMMON {

// The program's one case folding: ASCII only, 'A'..'Z' to 'a'..'z'; every other byte (UTF-8 included)
// stays as it is, so the outcome never depends on the locale.
constexpr char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when `a` and `b` have the same length and agree byte by byte after LowerAscii. Every
// case-insensitive comparison of names, keys and paths goes through here (LuString::equi included).
bool EqualNoCase(std::string_view a, std::string_view b);

}  // namespace COMMON
