// The data generator's command line: sorvaly-assetgen --data <sources> --out <folder>.
#include <QDir>
#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    QString dataDir;
    QString outDir;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--data") == 0) dataDir = QString::fromLocal8Bit(argv[i + 1]);
        else if (std::strcmp(argv[i], "--out") == 0) outDir = QString::fromLocal8Bit(argv[i + 1]);
    }
    if (dataDir.isEmpty() || outDir.isEmpty()) {
        std::fprintf(stderr, "usage: %s --data <sources folder> --out <output folder>\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "sorvaly-assetgen: cannot create %s\n", qPrintable(outDir));
        return 1;
    }
    return 0;
}
