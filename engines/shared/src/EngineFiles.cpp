/*
 * Resolves picture names against the application's Pictures folder and reads BMP pictures or alpha
 * masks. A failed read passes its error text to the report callback and yields an empty optional.
 */
#include "enginekit/EngineFiles.h"

#include "common/Files.h"
#include "common/WinApp.h"

namespace ENGINEKIT {

// A null name gives an empty string. A relative name is resolved under the root directory's
// "/Pictures/"; any other name is resolved as it stands.
LuString GraphicsFilename(const char* name) {
    if (!name) return {};
    if (COMMON::IsRelativePath(name)) return COMMON::ResolvePath(name, LuWinApp::RootDir() + "/Pictures/");
    return COMMON::ResolvePath(name);
}

std::optional<LuBmpImage> ReadBmpPicture(const LuString& path, ReportFn report) {
    LuBmpImage bmp;
    LuString error;
    if (!ReadBmpFile(path, bmp, &error)) {
        report(error);
        return std::nullopt;
    }
    return bmp;
}

std::optional<LuAlphaMask> ReadMaskPicture(const LuString& path, ReportFn report) {
    LuAlphaMask mask;
    LuString error;
    if (!ReadBmpAlphaMask(path, mask, &error)) {
        report(error);
        return std::nullopt;
    }
    return mask;
}

}  // namespace ENGINEKIT
