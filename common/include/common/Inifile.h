// Ini files: section headers in square brackets and "key=value" lines. Section and key names compare
// without regard to case. A rewrite keeps the order of sections and keys, comments, blank lines and
// any line it does not understand; writes replace the file atomically.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string_view>
#include <vector>

#include "common/LuString.h"

class LuInifile;

// One section: its name and its lines, in file order.
class SECTION {
public:
    SECTION() = default;
    explicit SECTION(LuString name) : name_(std::move(name)) {}

    const LuString& Name() const { return name_; }
    bool IsNull() const { return isNull_; }

    // Whether the key is present, and its raw value ("" when absent).
    bool Has(std::string_view key) const;
    LuString Get(std::string_view key) const;
    LuString GetString(std::string_view key, std::string_view def) const;
    // Decimal, or hexadecimal with a 0x prefix; `def` when absent or not a number.
    uint32_t GetDword(std::string_view key, uint32_t def) const;
    int GetInt(std::string_view key, int def) const;
    // "1", "true", "yes", "on" are true; "0", "false", "no", "off" are false (any case); else `def`.
    bool GetBool(std::string_view key, bool def) const;
    double GetDouble(std::string_view key, double def) const;

    // Sets a key, replacing its value in place or appending it after the section's last non-blank
    // line. Line ends in the key or text become blanks and '=' in a key becomes '_', so the file reads
    // back the same; values are trimmed of blanks when read.
    void Put(std::string_view key, std::string_view text);
    void Put(std::string_view key, int number);
    void PutDword(std::string_view key, uint32_t number);
    bool Remove(std::string_view key);
    // The keys in file order.
    std::vector<LuString> Keys() const;

private:
    friend class LuInifile;
    struct Line {
        LuString text;   // the line as read or written, without the line end
        LuString key;    // empty for comments, blank and unknown lines
        LuString value;
    };
    Line* Find(std::string_view key);
    const Line* Find(std::string_view key) const;

    LuString name_;
    LuString header_;  // the header line as read ("[name] ; note"); empty for new sections
    bool isNull_ = false;
    std::vector<Line> lines_;
};

class LuInifile {
public:
    using Position = std::list<SECTION>::const_iterator;

    LuInifile() = default;
    // Opens and reads `path` (through the path helper). A missing file gives an empty ini.
    explicit LuInifile(std::string_view path);

    // Reads a file; false (and an empty ini) when it cannot be read. Lines before the first header
    // belong to a nameless section that is written back first.
    bool Load(std::string_view path);
    // Parses text as an ini file (used by Load and the fuzz target).
    void Parse(std::string_view text);
    // Writes back to the path it was opened from, atomically. False when that fails.
    bool Save() const;
    bool SaveAs(std::string_view path) const;
    LuString Text() const;
    const LuString& Path() const { return path_; }

    LuString GetValue(std::string_view section, std::string_view key) const;
    void PutValue(std::string_view section, std::string_view key, std::string_view value);
    bool DeleteSection(std::string_view name);
    void Clear();
    int NumSections() const;

    // Iteration over the named sections, in file order. GetFirstSection gives the end position when
    // there is none; compare with End().
    Position GetFirstSection() const;
    Position GetNextSection(Position pos) const;
    Position End() const { return sections_.end(); }

    // The section of that name, or the null section when there is none. The empty name gives the
    // nameless preamble (keys before the first header).
    const SECTION& GetSection(std::string_view name) const;
    // The section of that name, created at the end when absent (the empty name: the preamble).
    SECTION& GetOrAddSection(std::string_view name);
    static const SECTION& NullSection();

    // Every file of `directory` whose name matches `pattern` ("*.plr"), loaded, sorted by file name.
    static std::vector<std::unique_ptr<LuInifile>> LoadAllInifiles(std::string_view directory,
                                                                   std::string_view pattern);

private:
    LuString path_;
    std::list<SECTION> sections_;  // the first one is the nameless preamble
};
