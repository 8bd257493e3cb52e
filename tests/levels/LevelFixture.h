// A level map over the software engine with no application: a data folder of its own per test (image
// catalogue, pictures, level files written by the test), pictures resolved below its "Pictures" folder.
#pragma once

#include "KernelSession.h"
#include "levels/Lattra.h"

#include <string>
#include <vector>

namespace leveltest {

using kerneltest::Raw565;
using kerneltest::Rgb;

constexpr uint32_t kRed = Rgb(248, 0, 0);
constexpr uint32_t kGreen = Rgb(0, 252, 0);
constexpr uint32_t kBlue = Rgb(0, 0, 248);

class LevelMapTest : public kerneltest::KernelSession {
protected:
    void SetUp() override;
    void TearDown() override;

    // The test's data folder (ends with '/').
    const std::string& Root() const { return root_; }
    // Writes a text file below the data folder, making its folders.
    std::string WriteText(const std::string& relative, const std::string& text) const;
    // Level file (skill, level) with `text`.
    std::string WriteLevel(int skill, int level, const std::string& text) const;
    // The catalogue, read again (records of an earlier one go).
    void WriteCatalogue(const std::string& text);
    // Pictures in "Pictures/": one colour, or a row of frames (10 x 10 each) of the given colours.
    void WriteSolid(const std::string& name, int w, int h, uint32_t colour) const;
    void WriteFrames(const std::string& name, const std::vector<uint32_t>& colours) const;

    // The record of that name, or null.
    static DELAYED_OVERLAY* Record(const std::string& name);
    // The object of that section name, or null.
    const TILE* Object(const std::string& name) const;

    LuLattra map_;

private:
    std::string root_;
};

}  // namespace leveltest
