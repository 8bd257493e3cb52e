// The random number generator: bounds, uniformity, reproducibility and the SORVALY_SEED variable.
#include "common/Random.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/Files.h"
#include "TestDirs.h"

extern char** environ;

namespace {

TEST(RandomRange, StaysWithinBothBoundsAndReachesThem) {
    COMMON::SeedRandom(99);
    struct Case {
        int low;
        int high;
    } cases[] = {{0, 1}, {-3, 3}, {1, 6}, {0, 143}, {-1000, -990}, {INT_MAX - 2, INT_MAX}, {INT_MIN, INT_MIN + 1}};
    for (const Case& c : cases) {
        bool sawLow = false, sawHigh = false;
        for (int i = 0; i < 5000; ++i) {
            const int v = COMMON::RandomRange(c.low, c.high);
            ASSERT_GE(v, c.low);
            ASSERT_LE(v, c.high);
            sawLow |= v == c.low;
            sawHigh |= v == c.high;
        }
        EXPECT_TRUE(sawLow && sawHigh) << c.low << ".." << c.high;
    }
    // The whole int range: the span does not fit an int, and both halves still come up.
    int negative = 0;
    for (int i = 0; i < 1000; ++i) negative += COMMON::RandomRange(INT_MIN, INT_MAX) < 0;
    EXPECT_GT(negative, 400);
    EXPECT_LT(negative, 600);
}

TEST(RandomRange, AnswersLowWhenTheRangeIsEmptyOrSingle) {
    const std::pair<int, int> cases[] = {{5, 5}, {5, 3}, {0, -1}, {INT_MAX, INT_MIN}, {-7, -7}};
    for (const auto& [low, high] : cases) EXPECT_EQ(COMMON::RandomRange(low, high), low) << low << "," << high;
}

TEST(RandomRange, IsUniform) {
    COMMON::SeedRandom(2024);
    const struct {
        int low;
        int high;
    } cases[] = {{0, 9}, {1, 6}, {-2, 2}, {0, 35}};
    for (const auto& c : cases) {
        const int buckets = c.high - c.low + 1;
        const int draws = 2000 * buckets;
        std::vector<int> counts(static_cast<size_t>(buckets));
        for (int i = 0; i < draws; ++i) counts[static_cast<size_t>(COMMON::RandomRange(c.low, c.high) - c.low)]++;
        const double expected = 2000.0;
        double chi2 = 0;
        for (int n : counts) chi2 += (n - expected) * (n - expected) / expected;
        // Generous: about three times the degrees of freedom, far below what a skewed generator gives.
        EXPECT_LT(chi2, 3.0 * (buckets - 1) + 20) << c.low << ".." << c.high;
    }
}

TEST(RandomProb, StaysInTheHalfOpenUnitInterval) {
    COMMON::SeedRandom(5);
    double sum = 0;
    int low = 0;
    constexpr int kDraws = 100000;
    for (int i = 0; i < kDraws; ++i) {
        const double p = COMMON::RandomProb();
        ASSERT_GE(p, 0.0);
        ASSERT_LT(p, 1.0);
        sum += p;
        low += p < 0.1;
    }
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
    EXPECT_NEAR(low / double(kDraws), 0.1, 0.01);
}

TEST(SeedRandom, SameSeedSameSequence) {
    auto draw = [](uint64_t seed) {
        COMMON::SeedRandom(seed);
        std::vector<int> v;
        for (int i = 0; i < 20; ++i) v.push_back(COMMON::RandomRange(0, 1000000));
        return v;
    };
    EXPECT_EQ(draw(31), draw(31));
    EXPECT_NE(draw(31), draw(32));
}

// Not a test of its own: when SORVALY_SEED_PROBE names a file, writes the first draws of a fresh
// generator there. The test below starts this program again with different environments.
TEST(RandomSeedProbe, WritesFirstDraws) {
    const char* out = std::getenv("SORVALY_SEED_PROBE");
    if (!out) GTEST_SKIP() << "only run as a child of EnvironmentSeedMakesRunsRepeatable";
    std::ofstream file(out);
    for (int i = 0; i < 8; ++i) file << COMMON::RandomRange(0, 1 << 30) << ' ';
}

std::string RunProbe(const std::string& dir, const char* seed, int n) {
    const std::string out = dir + "/probe" + std::to_string(n);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (entry.rfind("SORVALY_SEED=", 0) != 0 && entry.rfind("SORVALY_SEED_PROBE=", 0) != 0) env.push_back(entry);
    }
    if (seed) env.push_back(std::string("SORVALY_SEED=") + seed);
    env.push_back("SORVALY_SEED_PROBE=" + out);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = COMMON::GetModuleFileNameA();
    std::string filter = "--gtest_filter=RandomSeedProbe.*";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t pid;
    if (::posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return "spawn failed";
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "probe failed";
    return testdirs::ReadText(out);
}

TEST(RandomSeed, EnvironmentSeedMakesRunsRepeatable) {
    const std::string dir = testdirs::MakeTempDir("seed");
    const std::string a = RunProbe(dir, "424242", 1);
    const std::string b = RunProbe(dir, "424242", 2);
    const std::string c = RunProbe(dir, "424243", 3);
    const std::string unseeded1 = RunProbe(dir, nullptr, 4);
    const std::string unseeded2 = RunProbe(dir, nullptr, 5);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(unseeded1, unseeded2) << "two runs without a seed drew the same numbers";
}

}  // namespace
