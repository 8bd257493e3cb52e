// Loading the software engine's plug-in for the tests.
#include "DuvexPlugin.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <string>

namespace testsupport {

CreateEngineFn DuvexEntry() {
    // The static initialiser runs once, so the library is opened and any failure reported on the
    // first call only. Later calls return the same pointer, which is null after a failure.
    static CreateEngineFn entry = [] {
        const char* dir = std::getenv("SORVALY_BIN_DIR");
        // Without SORVALY_BIN_DIR the working directory is searched.
        const std::string path = std::string(dir ? dir : ".") + "/RELEASE_Duvex.so";
        void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            ADD_FAILURE() << "cannot load " << path << ": " << dlerror();
            return CreateEngineFn{};
        }
        return reinterpret_cast<CreateEngineFn>(dlsym(library, kCreateEngineSymbol));
    }();
    return entry;
}

}  // namespace testsupport
