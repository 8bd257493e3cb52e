// What the benchmarks that run a whole application share: a headless environment in a folder of its
// own, the folder of the benchmark program, CPU time, and the real main loop run for a while.
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "kernel/AppDetail.h"
#include "kernel/MivorApp.h"

namespace appbench {

inline std::string ExecutableFolder() {
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string path = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string("./x");
    return path.erase(path.find_last_of('/') + 1);
}

// SDL and Qt without a display, no sound device, and a temporary user folder unless the caller set
// one up.
inline void PrepareEnvironment() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!std::getenv("SORVALY_USER_DIR")) {
        static char folder[] = "/tmp/sorvaly-bench.XXXXXX";
        if (mkdtemp(folder)) setenv("SORVALY_USER_DIR", folder, 1);
    }
}

// User and system time of the process (RUSAGE_SELF) or the calling thread (RUSAGE_THREAD), seconds.
struct CpuTimes {
    double user = 0;
    double system = 0;
};

inline CpuTimes CpuSplit(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return {static_cast<double>(usage.ru_utime.tv_sec) + static_cast<double>(usage.ru_utime.tv_usec) / 1e6,
            static_cast<double>(usage.ru_stime.tv_sec) + static_cast<double>(usage.ru_stime.tv_usec) / 1e6};
}

// The two together.
inline double CpuSeconds(int who) {
    const CpuTimes t = CpuSplit(who);
    return t.user + t.system;
}

// How often the process (RUSAGE_SELF, every thread it has run) or the calling thread (RUSAGE_THREAD) went
// to sleep and woke again: its voluntary context switches, and with `involuntary` also the times the
// system took the processor away.
inline long ContextSwitches(int who, bool involuntary = false) {
    rusage usage{};
    getrusage(who, &usage);
    return usage.ru_nvcsw + (involuntary ? usage.ru_nivcsw : 0);
}

// Runs the application's main loop for `seconds` of wall time.
inline void RunLoop(LuMivorApp& app, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    MIVOR::detail::SetLoopObserver([end] {
        if (std::chrono::steady_clock::now() >= end) MIVOR::detail::LeaveMainLoop();
    });
    app.Execute();
    MIVOR::detail::SetLoopObserver({});
}

}  // namespace appbench
