// The text operations of LuString.
#include "common/LuString.h"

#include <cctype>
#include <climits>
#include <cstdio>

bool COMMON::EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    }
    return true;
}

LuString LuString::format(const char* fmt, ...) {
    LuString s;
    va_list args;
    va_start(args, fmt);
    s.vappendf(fmt, args);
    va_end(args);
    return s;
}

LuString& LuString::appendf(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    vappendf(fmt, args);
    va_end(args);
    return *this;
}

LuString& LuString::vappendf(const char* fmt, va_list args) {
    char buffer[256];
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(buffer, sizeof buffer, fmt, copy);
    va_end(copy);
    if (needed < 0) return *this;  // an encoding error: append nothing
    if (static_cast<size_t>(needed) < sizeof buffer) {
        append(buffer, static_cast<size_t>(needed));
        return *this;
    }
    const size_t old = size();
    resize(old + static_cast<size_t>(needed) + 1);
    std::vsnprintf(data() + old, static_cast<size_t>(needed) + 1, fmt, args);
    resize(old + static_cast<size_t>(needed));
    return *this;
}

LuString& LuString::toupper() {
    for (char& c : *this) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return *this;
}

LuString& LuString::tolower() {
    for (char& c : *this) c = COMMON::LowerAscii(c);
    return *this;
}

LuString& LuString::trim(std::string_view chars) {
    const size_t first = find_first_not_of(chars);
    if (first == npos) {
        clear();
        return *this;
    }
    const size_t last = find_last_not_of(chars);
    *this = substr(first, last - first + 1);
    return *this;
}

LuString& LuString::terminate(std::string_view chars) {
    const size_t at = find_first_of(chars);
    if (at != npos) erase(at);
    return *this;
}

long LuString::atol() const {
    size_t i = 0;
    while (i < size() && ((*this)[i] == ' ' || (*this)[i] == '\t' || (*this)[i] == '\r' || (*this)[i] == '\n')) ++i;
    bool negative = false;
    if (i < size() && ((*this)[i] == '+' || (*this)[i] == '-')) {
        negative = (*this)[i] == '-';
        ++i;
    }
    // Accumulated as a negative number so LONG_MIN fits; saturates instead of overflowing.
    long value = 0;
    for (; i < size() && (*this)[i] >= '0' && (*this)[i] <= '9'; ++i) {
        const int digit = (*this)[i] - '0';
        if (value < (LONG_MIN + digit) / 10) {
            value = LONG_MIN;
            while (i < size() && (*this)[i] >= '0' && (*this)[i] <= '9') ++i;
            break;
        }
        value = value * 10 - digit;
    }
    if (negative) return value;
    return value == LONG_MIN ? LONG_MAX : -value;
}

bool LuString::equi(std::string_view other) const {
    return COMMON::EqualNoCase(*this, other);
}

bool LuString::headequ(std::string_view prefix) const {
    return std::string_view(*this).substr(0, prefix.size()) == prefix;
}

bool LuString::headequi(std::string_view prefix) const {
    return size() >= prefix.size() && COMMON::EqualNoCase(std::string_view(*this).substr(0, prefix.size()), prefix);
}

bool LuString::tailequ(std::string_view suffix) const {
    return size() >= suffix.size() && std::string_view(*this).substr(size() - suffix.size()) == suffix;
}

bool LuString::tailequi(std::string_view suffix) const {
    return size() >= suffix.size() && COMMON::EqualNoCase(std::string_view(*this).substr(size() - suffix.size()), suffix);
}

bool LuString::contains_only(std::string_view chars) const {
    return find_first_not_of(chars) == npos;
}

LuString LuString::strtok(std::string_view delimiters, int direction) {
    if (direction == 0) {
        const size_t begin = find_first_not_of(delimiters);
        if (begin == npos) {
            clear();
            return {};
        }
        size_t end = find_first_of(delimiters, begin);
        LuString token = substr(begin, end == npos ? npos : end - begin);
        const size_t rest = end == npos ? npos : find_first_not_of(delimiters, end);
        if (rest == npos) {
            clear();
        } else {
            erase(0, rest);
        }
        return token;
    }
    const size_t last = find_last_not_of(delimiters);
    if (last == npos) {
        clear();
        return {};
    }
    const size_t before = find_last_of(delimiters, last);
    const size_t begin = before == npos ? 0 : before + 1;
    LuString token = substr(begin, last - begin + 1);
    const size_t keep = before == npos ? npos : find_last_not_of(delimiters, before);
    if (keep == npos) {
        clear();
    } else {
        erase(keep + 1);
    }
    return token;
}
