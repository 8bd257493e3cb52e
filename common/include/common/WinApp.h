// The application base: construction once, then Init, Execute and Uninit; the end of the fatal-error
// path; and the desktop helpers the game calls (warnings, the mouse pointer, web links).
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

#include "common/Events.h"
#include "common/LuString.h"

// The exception type of unrecoverable conditions; the application's top level hands the text to OnAbort.
class LuFatalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LuWinApp {
public:
    LuWinApp();
    virtual ~LuWinApp();
    LuWinApp(const LuWinApp&) = delete;
    LuWinApp& operator=(const LuWinApp&) = delete;

    // The running application (the last one constructed), or null.
    static LuWinApp* Instance();

    // Called once by Run. False ends the program with a non-zero status.
    virtual bool Init() { return true; }
    // The main loop; its result is the exit status.
    virtual int Execute() { return 0; }
    virtual void Uninit() {}
    // The end of the fatal-error path: writes the text to standard error (and the warning handler when
    // a display exists) and ends the process with a non-zero status. Layers above add their details
    // and call down to this.
    [[noreturn]] virtual void OnAbort(const LuString& message);

    // Init, Execute, Uninit, with LuFatalError (and any other std::exception) turned into OnAbort.
    // Returns Execute's status, or 1 when Init fails (then neither Execute nor Uninit runs: a layer
    // whose Init fails half way releases what it made itself).
    int Run();

    static LuString RootDir();
    static LuString BinDir();
};

namespace COMMON {

// Shows a warning to the player. Without a handler the text goes to standard error; the game installs
// a handler that shows a message box once a display exists.
void DisplayWarning(const LuString& text);
using WarningHandler = std::function<void(const LuString&)>;
void SetWarningHandler(WarningHandler handler);

// Shows or hides the mouse pointer through the handler the kernel installs (no-op without one).
void ShowMouse(bool show);
void SetShowMouseHandler(std::function<void(bool)> handler);

// A message number for application-defined window messages, unique in the process.
int GetUniqueWMAppMessageID();

}  // namespace COMMON

class CHyperLink {
public:
    // Opens the link in the user's browser with xdg-open in a child process. The signal is set when
    // that process ends (at once when it cannot be started).
    static LuSignal GotoURL(const LuString& url, int show = 1);
};
