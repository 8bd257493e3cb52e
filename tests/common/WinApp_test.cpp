// The application base: the Init/Execute/Uninit sequence, the fatal-error path, handlers and web links.
#include "common/WinApp.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "common/Files.h"
#include "TestDirs.h"

namespace {

// ScriptedApp appends the name of each lifecycle call to `calls`, so a test can check both which
// steps ran and in what order; the constructor's InitResult picks how Init ends.
class ScriptedApp : public LuWinApp {
public:
    enum class InitResult { Ok, Fail, Fatal, OtherException };
    ScriptedApp(InitResult init, int status) : init_(init), status_(status) {}
    std::string calls;

    bool Init() override {
        calls += "Init ";
        switch (init_) {
            case InitResult::Fail: return false;
            case InitResult::Fatal: throw LuFatalError("Cannot start 2D engine");
            case InitResult::OtherException: throw std::runtime_error("boom");
            case InitResult::Ok: break;
        }
        return true;
    }
    int Execute() override {
        calls += "Execute ";
        return status_;
    }
    void Uninit() override { calls += "Uninit "; }
    // The base OnAbort is [[noreturn]]; the appended driver line is what the death tests match, so
    // changing this text changes their expected output.
    [[noreturn]] void OnAbort(const LuString& message) override {
        LuWinApp::OnAbort(message + "\nVideo driver: test\n");
    }

private:
    InitResult init_;
    int status_;
};

TEST(LuWinApp, RunCallsInitExecuteUninit) {
    struct Case {
        ScriptedApp::InitResult init;
        int status;
        int expected;
        const char* calls;
    } cases[] = {
        {ScriptedApp::InitResult::Ok, 0, 0, "Init Execute Uninit "},
        {ScriptedApp::InitResult::Ok, 3, 3, "Init Execute Uninit "},
        {ScriptedApp::InitResult::Fail, 0, 1, "Init "},
    };
    for (const Case& c : cases) {
        ScriptedApp app(c.init, c.status);
        // Each new app becomes the Instance; after the loop, with every app destroyed, Instance is
        // expected to be null again.
        EXPECT_EQ(LuWinApp::Instance(), &app);
        EXPECT_EQ(app.Run(), c.expected);
        EXPECT_EQ(app.calls, c.calls);
    }
    EXPECT_EQ(LuWinApp::Instance(), nullptr);
}

TEST(LuWinAppDeathTest, AFatalErrorEndsInOnAbortWithTheWholeMessage) {
    // The threadsafe style runs the death test's child as a fresh run of the test binary rather
    // than a plain fork of this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ScriptedApp app(ScriptedApp::InitResult::Fatal, 0);
            app.Run();
            std::exit(0);  // not reached when OnAbort works
        },
        ::testing::ExitedWithCode(1), "Cannot start 2D engine\nVideo driver: test");
    // An exception other than LuFatalError is expected to end the same way, with exit code 1 and
    // its what() text on stderr.
    EXPECT_EXIT(
        {
            ScriptedApp app(ScriptedApp::InitResult::OtherException, 0);
            app.Run();
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "boom");
}

TEST(LuWinAppDeathTest, OnAbortShowsTheTextThroughTheWarningHandler) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            COMMON::SetWarningHandler([](const LuString& text) {
                // The handler writes to stderr inside the child, where EXPECT_EXIT reads its
                // output; the brackets are escaped below because the expected text is a regex.
                std::fprintf(stderr, "[handler saw: %s]", text.c_str());
            });
            ScriptedApp app(ScriptedApp::InitResult::Ok, 0);
            app.OnAbort("Out of video memory!");
        },
        ::testing::ExitedWithCode(1), "\\[handler saw: Out of video memory!\nVideo driver: test\n\\]");
}

TEST(DesktopHandlers, WarningsAndMousePointerGoThroughTheInstalledHandlers) {
    std::string warnings;
    std::string mouse;
    COMMON::SetWarningHandler([&](const LuString& text) { warnings += text + ";"; });
    COMMON::SetShowMouseHandler([&](bool show) { mouse += show ? "1" : "0"; });
    COMMON::DisplayWarning("Cannot save game to disk");
    COMMON::ShowMouse(false);
    COMMON::ShowMouse(true);
    EXPECT_EQ(warnings, "Cannot save game to disk;");
    EXPECT_EQ(mouse, "01");
    // Once both handlers are cleared, warnings fall back to stderr and ShowMouse does nothing, so
    // `mouse` stays "01".
    COMMON::SetWarningHandler(nullptr);
    COMMON::SetShowMouseHandler(nullptr);
    ::testing::internal::CaptureStderr();
    COMMON::DisplayWarning("to stderr");
    COMMON::ShowMouse(true);  // no handler: nothing happens
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("to stderr"), std::string::npos);
    EXPECT_EQ(mouse, "01");

    // The two generators are expected never to hand out a value the other one has already given.
    const int a = COMMON::GetUniqueWMAppMessageID();
    const int b = COMMON::GetUniqueWMAppMessageID();
    const int c = LuEvent::GenerateUniqueMessage();
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_NE(a, c);
}

TEST(LuWinApp, FoldersComeFromTheEnvironment) {
    ::setenv("SORVALY_DATA_DIR", "/somewhere/data", 1);
    EXPECT_EQ(LuWinApp::RootDir(), "/somewhere/data/");
    EXPECT_EQ(LuWinApp::BinDir(), COMMON::ExecutableDir());
}

// A stand-in xdg-open that records its argument and takes a moment to finish.
class GotoUrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testdirs::MakeTempDir("xdg");
        const char* path = std::getenv("PATH");
        // An unset PATH is saved as an empty string, so TearDown sets PATH to empty rather than
        // unsetting it.
        savedPath_ = path ? path : "";
    }
    void TearDown() override { ::setenv("PATH", savedPath_.c_str(), 1); }
    void InstallFakeXdgOpen() {
        const std::string script = dir_ + "/xdg-open";
        // The 0.2 s sleep keeps the child running long enough for the test to see the signal still
        // unset; "$1" is quoted so the URL reaches the file unchanged.
        testdirs::WriteText(script, "#!/bin/sh\nsleep 0.2\nprintf '%s' \"$1\" > \"" + dir_ + "/opened\"\n");
        ::chmod(script.c_str(), 0755);
        ::setenv("PATH", (dir_ + ":" + savedPath_).c_str(), 1);
    }
    std::string dir_;
    std::string savedPath_;
};

TEST_F(GotoUrlTest, SignalIsSetWhenTheBrowserProcessEnds) {
    InstallFakeXdgOpen();
    // The ampersand and the space would be split or cut if the URL passed through a shell instead
    // of arriving as one argument.
    const LuString url = "https://example.org/page?a=1&b=two words";
    LuSignal done = CHyperLink::GotoURL(url, 1);
    EXPECT_FALSE(done.IsSet()) << "set before the child finished";
    // ASSERT ends the test if the signal never comes, so the file is not read before the child has
    // written it.
    ASSERT_TRUE(done.Wait(10000));
    EXPECT_EQ(testdirs::ReadText(dir_ + "/opened"), url);  // passed as one argument, untouched
}

TEST_F(GotoUrlTest, SignalIsSetAtOnceWhenNothingCanBeStarted) {
    ::setenv("PATH", dir_.c_str(), 1);  // an empty folder: no xdg-open anywhere
    LuSignal done = CHyperLink::GotoURL("https://example.org", 1);
    // When nothing can be started, the returned signal is already set instead of waiting for a
    // child.
    EXPECT_TRUE(done.IsSet());
}

}  // namespace
