// The dialog tests' data folder and environment.
#include "DialogFixture.h"

#include "SoundTestFiles.h"
#include "TestFiles.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace dialogtest {

// Each call first deletes whatever a previous run left under this name and then rebuilds the
// folder, so every test starts from the same contents. The "Sounds" and "Docs" folders are always
// made, even when no file goes into them.
std::string MakeDataFolder(const std::string& name, const DataFolder& contents) {
    namespace fs = std::filesystem;
    const std::string folder = testfiles::ScratchPath(name) + "/";
    fs::remove_all(folder);
    fs::create_directories(folder + "Sounds");
    fs::create_directories(folder + "Docs");
    // A null build pointer means no build file is written, and an empty string writes an empty
    // file. The two cases differ: the build-text test expects an empty text for an empty file and
    // "N/A" when there is no file.
    if (contents.build) std::ofstream(folder + "build.txt") << contents.build;
    if (contents.instructions) std::ofstream(folder + "Docs/Instructions.html") << "<html><body>Help</body></html>\n";
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(QColor(10, 120, 240));
    // An EXPECT is used here rather than an ASSERT because the function returns a value. A failed
    // save is reported, but the folder path is still returned.
    EXPECT_TRUE(logo.save(QString::fromStdString(folder + "logodlg.bmp"), "BMP"));
    for (const std::string& sound : contents.sounds) {
        // The match is case-sensitive, and the name must be longer than the four-character
        // extension. "Click.WAV" and "Error.tgw" become sine tones; "readme.txt", a name ending
        // ".Wav" and a bare ".wav" get the text line.
        const bool effect = sound.size() > 4 && (sound.ends_with(".wav") || sound.ends_with(".WAV") ||
                                                 sound.ends_with(".tgw"));
        std::ofstream(folder + "Sounds/" + sound, std::ios::binary)
            << (effect ? soundtest::SineWav(440, 400) : std::string("not a sound\n"));
    }
    return folder;
}

}  // namespace dialogtest
