// Turns the layer maps of data/layouts/ into the level files of the layouts and their puzzle series,
// plus the image catalogue and the piece file the level map reads at start-up.
#include <QDir>
#include <QFile>

#include <chrono>
#include <cstdio>
#include <future>
#include <stdexcept>

#include "BoardGeometry.h"
#include "Generators.h"
#include "Puzzles.h"

namespace {

const char* kCatalogue =
    "; Sorvaly's image catalogue. The layouts place no pictures of their own (their sections are all\n"
    "; pieces), so only the tile set is listed, for level files that want to show tiles as pictures.\n"
    "[Tiles]\n"
    "Filename=tiles\\0.png\n"
    "Cols=9\n"
    "Rows=5\n"
    "NumImages=45\n"
    "ColorKey=true\n";

const char* kPiece =
    "; The one piece of Sorvaly's layouts: a mahjongg tile. Tile sections name it with Piece=Tile.\n"
    "; Sizes in pixels: the picture, its face (from FaceLeft), and how far each layer up is shifted\n"
    "; right and up.\n"
    "[Tile]\n"
    "Width=48\n"
    "Height=60\n"
    "FaceLeft=6\n"
    "FaceWidth=42\n"
    "FaceHeight=54\n"
    "LayerShift=6\n";

}  // namespace

void GenerateLayouts(Assets& a) {
    QDir dir(a.data + "/layouts");
    const QStringList files = dir.entryList({"*.txt"}, QDir::Files, QDir::Name);
    if (files.size() != 16) {
        throw std::runtime_error(QString("%1 must hold 16 layer maps, found %2").arg(dir.path()).arg(files.size()).toStdString());
    }
    std::vector<layoutmap::Layout> layouts;
    for (const QString& name : files) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error(("cannot read " + file.fileName()).toStdString());
        QByteArray text = file.readAll();
        layoutmap::Layout layout;
        std::string error;
        if (!layoutmap::Parse(std::string_view(text.constData(), text.size()), name.toStdString(), layout, error)) {
            throw std::runtime_error(error);
        }
        std::vector<std::string> problems = layoutmap::Check(layout);
        if (!problems.empty()) throw std::runtime_error(name.toStdString() + ": " + problems.front());
        layouts.push_back(std::move(layout));
    }
    // The puzzle series take most of the time and do not depend on each other: each layout's is made
    // on a thread of its own. Every series depends only on its layout and number, so the files are the
    // same however the threads run.
    struct Series {
        std::vector<uint8_t> file;
        puzzles::SeriesCounts counts;
        double seconds = 0;
    };
    std::vector<std::future<Series>> series;
    for (size_t i = 0; i < layouts.size(); ++i) {
        series.push_back(std::async(std::launch::async, [&layouts, i] {
            Series s;
            const auto started = std::chrono::steady_clock::now();
            s.file = puzzles::SeriesFile(layouts[i], static_cast<int>(i) + 1, &s.counts);
            s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            return s;
        }));
    }
    for (size_t i = 0; i < layouts.size(); ++i) {
        layoutmap::Layout& layout = layouts[i];
        const Series made = series[i].get();
        std::printf("sorvaly-assetgen: puzzles of %s: %d of %d random deals proven winnable, %d of %d built backwards (%.1f s)\n",
                    layout.title.c_str(), made.counts.drawnKept, made.counts.drawn, made.counts.builtKept, made.counts.built, made.seconds);
        // The puzzle series of the layout, named in the game's spelling relative to the data folder.
        const QString number = QString("%1").arg(static_cast<int>(i) + 1, 3, 10, QChar('0'));
        a.output.Bytes("Levels/SKILL1/Puzzles_" + number + ".dat",
                       QByteArray(reinterpret_cast<const char*>(made.file.data()), static_cast<qsizetype>(made.file.size())));
        const std::string replayable = ("Levels\\SKILL1\\Puzzles_" + number + ".dat").toStdString();
        const layoutmap::Placement placement = layoutmap::Place(layout);
        std::string map = layoutmap::WriteLevelFile(layout, placement, replayable);
        a.output.Bytes("Levels/SKILL1/Level_" + number + ".map", QByteArray::fromStdString(map));
        a.layouts.push_back(std::move(layout));
    }
    a.output.Bytes("tiles.dat", kCatalogue);
    a.output.Bytes("Pieces/Tile.PCE", kPiece);
}
