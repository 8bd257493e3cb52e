// Loads the palette and the fonts.
#include "Style.h"

#include <QFontDatabase>
#include <QStringList>

#include <stdexcept>

#include "DataFile.h"

namespace {

// Registers one font file and returns its family name.
QString LoadFont(const QString& path) {
    int id = QFontDatabase::addApplicationFont(path);
    if (id < 0) throw std::runtime_error(("cannot load font " + path).toStdString());
    QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) throw std::runtime_error(("no font family in " + path).toStdString());
    return families.first();
}

}  // namespace

Style::Style(const QString& dataDir) {
    DataFile file(dataDir + "/style.ini");
    const DataFile::Section& colours = file.Get("colours");
    for (auto it = colours.values.begin(); it != colours.values.end(); ++it) {
        colours_.insert(it.key(), file.Colour(colours, it.key()));
    }
    key_ = Colour("key");
    const DataFile::Section& fonts = file.Get("fonts");
    sans_ = LoadFont(file.Text(fonts, "sans"));
    LoadFont(file.Text(fonts, "sans_bold"));
    serif_ = LoadFont(file.Text(fonts, "serif"));
    LoadFont(file.Text(fonts, "serif_bold"));
    mono_ = LoadFont(file.Text(fonts, "mono"));
    LoadFont(file.Text(fonts, "mono_bold"));
    cjk_ = LoadFont(file.Text(fonts, "cjk"));
}

QColor Style::Colour(const QString& name) const {
    auto it = colours_.find(name);
    if (it == colours_.end()) throw std::runtime_error(("style.ini has no colour " + name).toStdString());
    return *it;
}

QFont Style::Make(const QString& family, int px, bool bold) const {
    QFont f(family);
    f.setPixelSize(px);
    f.setBold(bold);
    // Only the loaded files: no silent fallback to whatever else the build machine has installed.
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferAntialias));
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

QFont Style::Sans(int px, bool bold) const { return Make(sans_, px, bold); }
QFont Style::Serif(int px, bool bold) const { return Make(serif_, px, bold); }
QFont Style::Mono(int px, bool bold) const { return Make(mono_, px, bold); }
QFont Style::Cjk(int px) const { return Make(cjk_, px, false); }
