// The rules the game's music is written by. A piece is a form of sections (A A B A ...), each an
// eight-bar chord progression in one key and mode; a seeded melody generator writes a two-bar motif
// per section kind and develops it over the chords (chord tones on strong beats, small steps between,
// a cadence at the end of each phrase); harmony, bass and drums follow fixed patterns of the chosen
// style. The same section letter brings back the same melody, so the tunes have something to
// remember. The last bar comes home to the tonic, so a piece loops without a seam.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <vector>

#include "Midi.h"

namespace music {

struct Instrument {
    int program = -1;   // General MIDI program 0..127; -1: not used
    QString style;      // what it plays (per role, see Compose)
    int volume = 100;   // controller 7
    int pan = 64;       // controller 10
};

struct Piece {
    QString name;
    uint64_t seed = 1;
    int tempo = 100;       // beats per minute
    int beatsPerBar = 4;   // 3 or 4
    int tonic = 62;        // MIDI note of the key's tonic in the melody's octave
    QString mode;          // major, minor, dorian, mixolydian, lydian, phrygian
    bool pentatonic = false;  // the melody keeps to the five-note scale of the mode
    bool sevenths = false;    // chords with their seventh
    QStringList form;                              // section letters in order
    std::map<QString, std::vector<int>> chords;    // letter -> scale degree (1..7) of each bar
    QString rhythm;        // melody rhythm: calm, flowing or busy
    int reverb = 50;       // controller 91 on every channel
    Instrument melody, counter, harmony, bass;
    QString drums;         // none, light, brush, taiko, waltz, shaker
};

struct Score {
    std::vector<midi::Track> tracks;
    uint32_t endTick = 0;
};

// Writes the piece. Throws std::runtime_error naming the piece when its description cannot be
// played (unknown mode or style, a form letter without chords, a last bar that is not the tonic).
Score Compose(const Piece& piece);

}  // namespace music
