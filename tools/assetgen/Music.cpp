// The tunes ("Sounds\intro.rmi", "Sounds\playing1.rmi" ... "playing7.rmi"): reads data/music.ini and
// has Composer write each piece as a RIFF-wrapped Standard MIDI file.
#include <QRegularExpression>

#include <stdexcept>

#include "Composer.h"
#include "DataFile.h"
#include "Generators.h"
#include "Midi.h"

namespace {

// Accepts only whole values within lo..hi. For example, tempo 2.5 or 300 throws, and the message
// names the file, section and key.
int Number(const DataFile& f, const DataFile::Section& s, const QString& key, int lo, int hi) {
    const double v = f.Number(s, key);
    if (v != static_cast<int>(v) || v < lo || v > hi) {
        throw std::runtime_error(QString("%1: [%2] %3: not a whole number from %4 to %5").arg(f.Path(), s.name, key).arg(lo).arg(hi).toStdString());
    }
    return static_cast<int>(v);
}

// "D5", "F#4", "Bb3": C4 is middle C, MIDI note 60.
int NoteNumber(const DataFile& f, const DataFile::Section& s, const QString& key) {
    // Matches a letter, an optional # or b, and a single octave digit that may be negative.
    static const QRegularExpression re("^([A-G])([#b]?)(-?[0-9])$");
    const QRegularExpressionMatch m = re.match(f.Text(s, key));
    if (!m.hasMatch()) throw std::runtime_error(QString("%1: [%2] %3: not a note such as D5").arg(f.Path(), s.name, key).toStdString());
    // Semitones above C for the letters A through G, indexed by letter minus 'A'.
    static const int classes[] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    int pc = classes[m.captured(1)[0].unicode() - 'A'];
    if (m.captured(2) == "#") ++pc;
    if (m.captured(2) == "b") --pc;
    // The octave is shifted by one so that C4 lands on 60; "F#4" gives 12*5 + 6 = 66. No range
    // check is done here, so "B#9" yields 132.
    return 12 * (m.captured(3).toInt() + 1) + pc;
}

// "program, volume, pan" or "program, style, volume, pan"; "none" leaves the part out.
music::Instrument ReadInstrument(const DataFile& f, const DataFile::Section& s, const QString& key, bool styled) {
    music::Instrument in;
    const QString text = f.Text(s, key);
    // "none" returns a default-constructed Instrument. ReadPiece treats a melody whose program is
    // below 0 as missing.
    if (text == "none") return in;
    const QStringList parts = text.split(',');
    auto fail = [&](const QString& why) {
        throw std::runtime_error(QString("%1: [%2] %3: %4").arg(f.Path(), s.name, key, why).toStdString());
    };
    // Three comma-separated fields are required, or four when the part has a style.
    if (parts.size() != (styled ? 4 : 3)) fail(styled ? "expected program, style, volume, pan" : "expected program, volume, pan");
    bool ok = true;
    // A bad field only clears `ok`, so that all fields are read and one error covers every bad
    // number.
    auto number = [&](int i) {
        bool good = false;
        int v = parts[i].trimmed().toInt(&good);
        if (!good || v < 0 || v > 127) ok = false;
        return v;
    };
    in.program = number(0);
    // The style is kept as trimmed text and is not checked here.
    if (styled) in.style = parts[1].trimmed();
    in.volume = number(styled ? 2 : 1);
    in.pan = number(styled ? 3 : 2);
    if (!ok) fail("numbers must lie in 0..127");
    return in;
}

music::Piece ReadPiece(const DataFile& f, const DataFile::Section& s) {
    music::Piece p;
    p.name = s.name;
    p.seed = static_cast<uint64_t>(Number(f, s, "seed", 0, 1 << 30));
    p.tempo = Number(f, s, "tempo", 40, 200);
    // Only meters of 3 or 4 beats per bar are accepted.
    p.beatsPerBar = Number(f, s, "meter", 3, 4);
    p.tonic = NoteNumber(f, s, "tonic");
    p.mode = f.Text(s, "mode");
    // Only the exact text "yes" switches these on; any other value, including the default "no",
    // leaves them off.
    p.pentatonic = f.Text(s, "pentatonic", "no") == "yes";
    p.sevenths = f.Text(s, "sevenths", "no") == "yes";
    // A space-separated list of section letters; letters may repeat.
    p.form = f.Text(s, "form").split(' ', Qt::SkipEmptyParts);
    for (const QString& letter : p.form) {
        // Each distinct letter reads its chord line, a key named after the letter holding
        // space-separated degrees, only once, however often it repeats in the form.
        if (p.chords.count(letter)) continue;
        std::vector<int> degrees;
        for (const QString& d : f.Text(s, letter).split(' ', Qt::SkipEmptyParts)) degrees.push_back(d.toInt());
        p.chords[letter] = degrees;
    }
    p.rhythm = f.Text(s, "rhythm");
    p.reverb = Number(f, s, "reverb", 0, 127);
    p.melody = ReadInstrument(f, s, "melody", false);
    // Counter, harmony and bass may be "none", but the melody may not.
    if (p.melody.program < 0) throw std::runtime_error(QString("%1: [%2] melody: a piece needs its melody").arg(f.Path(), s.name).toStdString());
    p.counter = ReadInstrument(f, s, "counter", false);
    p.harmony = ReadInstrument(f, s, "harmony", true);
    p.bass = ReadInstrument(f, s, "bass", true);
    p.drums = f.Text(s, "drums");
    return p;
}

}  // namespace

void GenerateMusic(Assets& a) {
    DataFile file(a.data + "/music.ini");
    // The game's eight tunes. Each name is struck off as a section claims it.
    QStringList expected = {"intro.rmi"};
    for (int n = 1; n <= 7; ++n) expected << QString("playing%1.rmi").arg(n);
    for (const DataFile::Section& s : file.Sections()) {
        const music::Piece piece = ReadPiece(file, s);
        const music::Score score = music::Compose(piece);
        const QString name = file.Text(s, "file");
        // removeOne fails both for an unknown name and for a name an earlier section already took,
        // so duplicates are rejected.
        if (!expected.removeOne(name)) throw std::runtime_error(QString("%1: [%2] file: %3 is not one of the game's tunes, or comes twice").arg(file.Path(), s.name, name).toStdString());
        a.output.Bytes("Sounds/" + name, midi::Rmi(midi::Smf(piece.name, piece.tempo, piece.beatsPerBar, score.tracks, score.endTick)));
    }
    // Any names left over after all sections mean those tunes have no piece.
    if (!expected.isEmpty()) throw std::runtime_error(QString("%1: no piece for %2").arg(file.Path(), expected.join(", ")).toStdString());
}
