// The program's entry point: the command line, then the game.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/Roviz.h"
#include "board/Dealer.h"

namespace {

const char* const kVersion = Roviz::kVersion;

void PrintHelp(const char* program) {
    std::printf(
        "Usage: %s [--deal=N] [--version] [--help]\n"
        "\n"
        "Sorvaly %s: Mahjongg solitaire in twelve variations.\n"
        "\n"
        "Options:\n"
        "  --deal=N    the first game dealt plays deal number N (1 to 999999999)\n"
        "  --version   print the version and exit\n"
        "  --help      print this help and exit\n"
        "\n"
        "Environment:\n"
        "  SORVALY_DATA_DIR   the game data folder (default: <program folder>/../share/sorvaly)\n"
        "  SORVALY_USER_DIR   where saved games, statistics, logs and settings go\n"
        "                     (default: $XDG_DATA_HOME/sorvaly and $XDG_CONFIG_HOME/sorvaly)\n"
        "  SORVALY_SEED       a number that makes every deal reproducible\n",
        program, kVersion);
}

}  // namespace

int main(int argc, char** argv) {
    uint32_t deal = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--deal=", 7) == 0) {
            std::string why;
            if (!BOARD::ParseDealNumber(argv[i] + 7, deal, why)) {
                std::fprintf(stderr, "%s: --deal: %s\n", argv[0], why.c_str());
                return 2;
            }
            continue;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Sorvaly %s\n", kVersion);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            PrintHelp(argv[0]);
            return 0;
        }
        std::fprintf(stderr, "%s: unknown option '%s' (try --help)\n", argv[0], argv[i]);
        return 2;
    }
    Roviz game;
    game.SetStartDeal(deal);
    const int status = game.Run();
    return game.QuitAtStart() ? 0 : status;
}
