// The level-map test fixture: folders, files and the picture-name rule.
#include "LevelFixture.h"

#include "common/Files.h"
#include "kernel/KernelDetail.h"

#include <filesystem>
#include <fstream>

namespace leveltest {

void LevelMapTest::SetUp() {
    KernelSession::SetUp();
    // Each test gets a scratch folder named after its suite and test, so files written by one test
    // are never seen by another.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = kerneltest::Scratch(std::string("levels-") + info->test_suite_name() + "-" + info->name()) + "/";
    std::filesystem::create_directories(root_ + "Pictures");
    const std::string root = root_;
    // The hook sends relative picture names to the Pictures folder and leaves absolute names as
    // they are. The lambda captures a copy of the root, not the fixture member.
    MIVOR::detail::SetGraphicsFilenameHook([root](const char* name) {
        return COMMON::IsRelativePath(name) ? LuString(root + "Pictures/" + name) : LuString(name);
    });
    // Reading an empty catalogue drops any records left by an earlier test.
    WriteCatalogue("");
    map_.SetLevelDir(root_ + "Levels");
}

void LevelMapTest::TearDown() {
    // The map lets go of its images before the filename hook is reset and the kernel session ends.
    map_.Uninit();
    MIVOR::detail::SetGraphicsFilenameHook({});
    KernelSession::TearDown();
}

std::string LevelMapTest::WriteText(const std::string& relative, const std::string& text) const {
    const std::filesystem::path path = root_ + relative;
    std::filesystem::create_directories(path.parent_path());
    // The file is opened in binary mode with truncation, so CRLF line ends and NUL bytes reach the
    // disk byte for byte, and a rewrite replaces the earlier text.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    EXPECT_TRUE(out.good()) << path;
    return path.string();
}

std::string LevelMapTest::WriteLevel(int skill, int level, const std::string& text) const {
    // "%03d" pads the level number: 7 becomes Level_007.map, while 1000 stays Level_1000.map.
    return WriteText(LuString::format("Levels/SKILL%d/Level_%03d.map", skill, level), text);
}

void LevelMapTest::WriteCatalogue(const std::string& text) {
    EXPECT_TRUE(DELAYED_OVERLAY::Init(WriteText("tiles.dat", text))) << DELAYED_OVERLAY::LastError();
}

void LevelMapTest::WriteSolid(const std::string& name, int w, int h, uint32_t colour) const {
    std::filesystem::create_directories(std::filesystem::path(root_ + "Pictures/" + name).parent_path());
    // WriteBmp24 takes a path relative to the scratch folder, so the Scratch("") prefix is cut
    // from root_.
    kerneltest::WriteBmp24(root_.substr(kerneltest::Scratch("").size()) + "Pictures/" + name, w, h,
                           [colour](int, int) { return colour; });
}

void LevelMapTest::WriteFrames(const std::string& name, const std::vector<uint32_t>& colours) const {
    const std::vector<uint32_t> frames = colours;
    // The frames lie side by side, each 10 pixels wide, so the picture is count × 10 by 10 and
    // pixel x takes frame x / 10; for example, x = 25 takes frame 2.
    kerneltest::WriteBmp24(root_.substr(kerneltest::Scratch("").size()) + "Pictures/" + name,
                           static_cast<int>(frames.size()) * 10, 10,
                           [frames](int x, int) { return frames[static_cast<size_t>(x / 10)]; });
}

DELAYED_OVERLAY* LevelMapTest::Record(const std::string& name) {
    // Catalogue and inline records are searched by exact name; the answer is null if no record has
    // that name.
    for (DELAYED_OVERLAY* record : DELAYED_OVERLAY::Records()) {
        if (record->Name() == name) return record;
    }
    return nullptr;
}

const TILE* LevelMapTest::Object(const std::string& name) const {
    // Objects are matched by exact section name.
    for (const TILE& object : map_.Objects()) {
        if (object.name == name) return &object;
    }
    return nullptr;
}

}  // namespace leveltest
