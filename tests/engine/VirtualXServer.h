// A virtual X server (Xvfb) of a program's own, for what must run in a window on X as a player's game
// does: the GL engine's window tests and the benchmark of the game at rest. Xvfb picks a free display
// and writes its number into the pipe it is given.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace virtualx {

struct XServer {
    pid_t pid = 0;
    // ":<number>", empty when the server did not start.
    std::string display;
};

// Starts Xvfb with one screen of `screen` ("1280x1024x24"); an empty display when it cannot be had.
inline XServer StartXServer(const char* screen) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    char c = 0;
    while (pid > 0 && poll(&ready, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (pid > 0 && number.empty()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    if (pid <= 0 || number.empty()) return {};
    return {pid, ":" + number};
}

inline void StopXServer(const XServer& server) {
    if (server.pid <= 0) return;
    kill(server.pid, SIGTERM);
    waitpid(server.pid, nullptr, 0);
}

}  // namespace virtualx
