// The application base, the desktop helpers (warnings, mouse pointer, web links) and message numbers.
#include "common/WinApp.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>

#include "common/Files.h"

extern char** environ;

namespace {

LuWinApp* g_instance = nullptr;

struct Handlers {
    std::mutex mutex;
    COMMON::WarningHandler warning;
    std::function<void(bool)> showMouse;
};

Handlers& TheHandlers() {
    static Handlers handlers;
    return handlers;
}

}  // namespace

LuWinApp::LuWinApp() {
    g_instance = this;
}

LuWinApp::~LuWinApp() {
    if (g_instance == this) g_instance = nullptr;
}

LuWinApp* LuWinApp::Instance() {
    return g_instance;
}

void LuWinApp::OnAbort(const LuString& message) {
    std::fprintf(stderr, "Sorvaly: fatal error\n%s\n", message.c_str());
    std::fflush(stderr);
    COMMON::WarningHandler handler;
    {
        std::lock_guard lock(TheHandlers().mutex);
        handler = TheHandlers().warning;
    }
    if (handler) {
        try {
            handler(message);
        } catch (...) {
            // Already on the way out; the text has reached standard error.
        }
    }
    std::fflush(nullptr);
    // No static destructors: after a fatal error the objects they would tear down may be broken.
    std::_Exit(1);
}

int LuWinApp::Run() {
    try {
        if (!Init()) return 1;
        const int status = Execute();
        Uninit();
        return status;
    } catch (const LuFatalError& e) {
        OnAbort(LuString(e.what()));
    } catch (const std::exception& e) {
        OnAbort(LuString("Unexpected error: ") + e.what());
    }
    return 1;  // not reached: OnAbort ends the process
}

LuString LuWinApp::RootDir() {
    return COMMON::DataDir();
}

LuString LuWinApp::BinDir() {
    return COMMON::ExecutableDir();
}

namespace COMMON {

void DisplayWarning(const LuString& text) {
    WarningHandler handler;
    {
        std::lock_guard lock(TheHandlers().mutex);
        handler = TheHandlers().warning;
    }
    if (handler) {
        handler(text);
    } else {
        std::fprintf(stderr, "Sorvaly: %s\n", text.c_str());
    }
}

void SetWarningHandler(WarningHandler handler) {
    std::lock_guard lock(TheHandlers().mutex);
    TheHandlers().warning = std::move(handler);
}

void ShowMouse(bool show) {
    std::function<void(bool)> handler;
    {
        std::lock_guard lock(TheHandlers().mutex);
        handler = TheHandlers().showMouse;
    }
    if (handler) handler(show);
}

void SetShowMouseHandler(std::function<void(bool)> handler) {
    std::lock_guard lock(TheHandlers().mutex);
    TheHandlers().showMouse = std::move(handler);
}

int GetUniqueWMAppMessageID() {
    // One counter for every kind of private message number, so none can collide.
    return LuEvent::GenerateUniqueMessage();
}

}  // namespace COMMON

LuSignal CHyperLink::GotoURL(const LuString& url, int /*show*/) {
    LuSignal done;
    const std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {const_cast<char*>(program.c_str()), argument.data(), nullptr};
    pid_t pid = -1;
    if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        done.Set();
        return done;
    }
    // The child is reaped by a thread of its own so the game never blocks on the browser.
    std::thread([pid, done]() mutable {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        done.Set();
    }).detach();
    return done;
}
