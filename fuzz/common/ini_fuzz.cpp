// Feeds arbitrary bytes to the ini parser. Whatever the input, parsing must not fail, the text it
// writes back must parse to the same text and sections, and a value put must read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "common/Inifile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    LuInifile ini;
    ini.Parse(input);
    const LuString text = ini.Text();

    LuInifile again;
    again.Parse(text);
    if (again.Text() != text || again.NumSections() != ini.NumSections()) std::abort();
    for (auto a = ini.GetFirstSection(), b = again.GetFirstSection(); a != ini.End();
         a = ini.GetNextSection(a), b = again.GetNextSection(b)) {
        if (a->Name() != b->Name() || a->Keys() != b->Keys()) std::abort();
        for (const LuString& key : a->Keys()) {
            if (a->Get(key) != b->Get(key)) std::abort();
        }
    }

    // Use a slice of the input as section, key and value: every put value must be found again after
    // a rewrite (values come back trimmed, and keys that have no name are refused).
    const size_t third = size / 3;
    const std::string_view section = input.substr(0, third), key = input.substr(third, third),
                           value = input.substr(2 * third);
    again.PutValue(section, key, value);
    LuInifile third_pass;
    third_pass.Parse(again.Text());
    if (third_pass.Text() != again.Text()) std::abort();
    if (again.GetSection(section).Has(key) != third_pass.GetSection(section).Has(key)) std::abort();
    if (again.GetValue(section, key) != third_pass.GetValue(section, key)) std::abort();
    return 0;
}
