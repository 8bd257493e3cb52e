// Start-up of the kernel application: which engine plug-in runs (the "Engine" setting, Use3D, the 3D
// engine falling back to 2D), what happens without plug-ins, engine questions before start-up, the
// settings written, and the fatal-error report.
#include "AppHarness.h"

#include "common/Registry.h"
#include "kernel/AppDetail.h"
#include "kernel/Mivor.h"
#include "kernel/MivorApp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using apptest::TestApp;

const char* const kFallback = "*********** Failed to initialize 3D engine, defaulting to 2D *********\n";

// Where `text` first occurs in the trace after `from`, or npos.
size_t After(const std::string& trace, size_t from, const std::string& text) {
    return from == std::string::npos ? from : trace.find(text, from);
}

class AppStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        apptest::PrepareSettings();
        traceStart_ = apptest::TraceText().size();
    }
    // What this test added to the trace file.
    std::string Trace() const { return apptest::TraceText().substr(traceStart_); }

    apptest::VirtualTime time_;
    size_t traceStart_ = 0;
};

TEST_F(AppStartTest, TheEngineSettingAndUse3DChooseThePlugInAndThe3DEngineFallsBackTo2D) {
    struct Case {
        const char* name;
        int setting;        // -1: absent
        int use3D;          // -1: not called
        bool triesThe3DEngine;
    };
    const Case cases[] = {
        {"setting 0", 0, -1, false},
        {"setting 1", 1, -1, true},
        {"setting 7 is ignored", 7, -1, false},
        {"no setting: the default (2D) is written", -1, -1, false},
        {"Use3D(true) over setting 0", 0, 1, true},
        {"Use3D(false) over setting 1", 1, 0, false},
    };
    // The GL engine could start on this machine: switched off, it fails as on one without GL.
    setenv("SORVALY_NO_GL", "1", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        apptest::PrepareSettings();
        LuReg mivor("Mivor");
        if (c.setting < 0) {
            mivor.Delete("Engine");
        } else {
            mivor.PutDword("Engine", static_cast<uint32_t>(c.setting));
        }
        if (c.use3D >= 0) MIVOR::Use3D(c.use3D == 1);
        const size_t before = apptest::TraceText().size();
        TestApp app;
        ASSERT_TRUE(apptest::Start(app));
        const std::string trace = apptest::TraceText().substr(before);
        apptest::Finish(app);

        EXPECT_EQ(trace.find("Creating 3D engine\n") != std::string::npos, c.triesThe3DEngine);
        size_t at = 0;
        if (c.triesThe3DEngine) {
            at = After(trace, After(trace, 0, "Creating 3D engine\n"), kFallback);
            EXPECT_NE(at, std::string::npos) << "the failed 3D start is traced";
        }
        EXPECT_NE(After(trace, at, "Creating 2D engine\n"), std::string::npos);
        EXPECT_NE(trace.find("++++ MIVOR Initialization complete ++++"), std::string::npos);
        uint32_t stored = 99;
        EXPECT_TRUE(LuConstReg("Mivor").Get("Engine", stored));
        EXPECT_EQ(stored, c.setting < 0 ? 0u : static_cast<uint32_t>(c.setting));
    }
    unsetenv("SORVALY_NO_GL");
}

TEST_F(AppStartTest, TheGLEngineRunsWhereItCanAndItsTraceReachesTheKernel) {
    struct Case {
        const char* noGl;  // SORVALY_NO_GL, null: unset
        bool runsGl;
    };
    for (const Case& c : {Case{nullptr, true}, Case{"1", false}, Case{"0", true}}) {
        SCOPED_TRACE(c.noGl ? c.noGl : "unset");
        if (c.noGl) {
            setenv("SORVALY_NO_GL", c.noGl, 1);
        } else {
            unsetenv("SORVALY_NO_GL");
        }
        apptest::PrepareSettings();
        MIVOR::Use3D(true);
        const size_t before = apptest::TraceText().size();
        TestApp app;
        ASSERT_TRUE(apptest::Start(app));
        const LuString version = MIVOR::EngineVersionString();
        const int running = MIVOR::RunningEngine();
        MIVOR::Use3D(false);  // a choice made while the game runs applies at the next start only
        const int runningAfterChoice = MIVOR::RunningEngine();
        apptest::Finish(app);
        EXPECT_EQ(running, c.runsGl ? 1 : 0);
        EXPECT_EQ(runningAfterChoice, running);
        EXPECT_EQ(MIVOR::RunningEngine(), -1) << "nothing runs after the end";
        const std::string trace = apptest::TraceText().substr(before);
        EXPECT_EQ(version.rfind(c.runsGl ? "OpenGL 3D engine: " : "Software 2D engine", 0), 0u) << version;
        EXPECT_EQ(trace.find(kFallback) == std::string::npos, c.runsGl) << trace;
        // The engine's own line comes through the plug-in's trace receiver.
        EXPECT_NE(trace.find(c.runsGl ? "OpenGL engine: " : "OpenGL engine switched off (SORVALY_NO_GL=1)"),
                  std::string::npos) << trace;
    }
    unsetenv("SORVALY_NO_GL");
}

TEST_F(AppStartTest, WithoutThePlugInsTheStartFailsWithTheReasonAndLeavesNothingBehind) {
    MIVOR::detail::SetPluginFolder("/nonexistent-sorvaly-plugins");
    TestApp app;
    try {
        app.Init();
        FAIL() << "Init did not throw";
    } catch (const LuFatalError& e) {
        const std::string text = e.what();
        EXPECT_EQ(text.rfind("Cannot start 2D engine\n", 0), 0u) << text;
        EXPECT_NE(text.find("/nonexistent-sorvaly-plugins/RELEASE_Duvex.so"), std::string::npos) << text;
    }
    EXPECT_FALSE(MIVOR::Initialized());
    EXPECT_EQ(MIVOR::GetHwnd(), nullptr);

    // The same program starts once the plug-ins are found.
    apptest::PrepareSettings();
    ASSERT_TRUE(apptest::Start(app));
    apptest::Finish(app);
}

TEST_F(AppStartTest, EngineQuestionsBeforeTheStartUseATemporaryEngine) {
    TestApp app;
    const LuString version = MIVOR::EngineVersionString();
    EXPECT_EQ(version.rfind("Software 2D engine", 0), 0u) << version;
    MIVOR::SupportsMusic();
    // The 2D plug-in allows one engine at a time: the start fails if a temporary one was kept.
    ASSERT_TRUE(apptest::Start(app));
    EXPECT_EQ(MIVOR::EngineVersionString().rfind("Software 2D engine", 0), 0u);
    apptest::Finish(app);
}

TEST_F(AppStartTest, TheWindowedSettingDecidesTheFirstEnvironmentAndIsStoredBeforeTheStart) {
    for (bool windowed : {true, false}) {
        apptest::PrepareSettings(!windowed);
        EXPECT_TRUE(MIVOR::SetWindowedMode(windowed)) << "before the start only the setting changes";
        TestApp app;
        ASSERT_TRUE(apptest::Start(app));
        EXPECT_EQ(MIVOR::Windowed(), windowed);
        EXPECT_EQ(MIVOR::FramesPerSecond() != 0, true) << "the start flips until the rate is measured";
        apptest::Finish(app);
    }
    const std::string trace = Trace();
    EXPECT_NE(trace.find("CreateWindowedEnvironment ()"), std::string::npos);
    EXPECT_NE(trace.find("CreateFullScreenEnvironment ()"), std::string::npos);
}

TEST_F(AppStartTest, AFatalErrorReportsTheVideoDriverAndEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            MIVOR::detail::SetPluginFolder("/nonexistent-sorvaly-plugins");
            TestApp app;
            app.Run();
        },
        ::testing::ExitedWithCode(1), "Cannot start 2D engine(.|\n)*Video driver: (.|\n)*DirectX version unknown");
}

}  // namespace
