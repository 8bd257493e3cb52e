// The program's command line, run as a player runs it: --help names --deal, and a bad deal number is
// refused on standard error with exit status 2 before any window opens.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Outcome {
    int status = -1;
    std::string out;  // standard output and standard error, in that order
};

// Runs the built program with `arguments`, standard error after standard output.
Outcome RunProgram(const std::string& arguments) {
    const char* bin = std::getenv("SORVALY_BIN_DIR");
    const std::string command = std::string(bin ? bin : ".") + "/sorvaly " + arguments + " 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) outcome.out += buffer.data();
    const int raw = pclose(pipe);
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return outcome;
}

TEST(CommandLine, ABadDealNumberIsRefusedWithStatusTwo) {
    struct Case {
        const char* argument;
        const char* message;
    };
    const Case cases[] = {
        {"--deal=abc", "--deal: \"abc\" is not a deal number: a deal number is a whole number from 1 to 999999999."},
        {"--deal=-5", "--deal: \"-5\" is not a deal number"},
        {"--deal=0", "--deal: There is no deal 0"},
        {"--deal=1000000000", "--deal: There is no deal 1000000000"},
        {"--deal=", "--deal: No deal number given"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        const Outcome outcome = RunProgram(c.argument);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.out.find(c.message), std::string::npos) << outcome.out;
    }
    // A good number is taken: the help after it still answers, so the program got past --deal.
    const Outcome help = RunProgram("--deal=123456789 --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--deal=N"), std::string::npos) << help.out;
}

}  // namespace
