// Scratch folders and small file helpers for the common library's tests.
#pragma once

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ScopedEnv.h"

namespace testdirs {

// A new empty folder below $SORVALY_TEST_TMP (set by the test runner), else below /tmp.
inline std::string MakeTempDir(const std::string& tag) {
    const char* root = std::getenv("SORVALY_TEST_TMP");
    std::string pattern = std::string(root && *root ? root : "/tmp") + "/" + tag + ".XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline int CountEntries(const std::string& dir) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}

using testfiles::ScopedEnv;

// While alive, no file of this process may grow beyond `bytes`: writes fail half way with EFBIG, the
// way a full disk makes them fail (and unlike a read-only folder, it works for root too).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

}  // namespace testdirs
