// The game's sound files as the audio tests read them: the effects the game names, PCM samples of a
// RIFF WAVE file, and the events of a RIFF-wrapped Standard MIDI file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audiotest {

// Every ".tgw" file the game loads from "Sounds\", without the extension.
const std::vector<std::string>& EffectNames();
// "intro" and "playing1" ... "playing7".
const std::vector<std::string>& TuneNames();

std::string SoundsDir();

struct Wave {
    std::string problem;  // why the file is not a WAVE the game plays, or empty
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;  // interleaved
};
Wave ReadWave(const std::string& path);

struct Note {
    int channel, key, velocity;
    uint32_t on, off;  // ticks
};

struct Tune {
    std::string problem;  // why the file is not a tune the game plays, or empty
    int format = -1, tracks = 0, division = 0;
    std::vector<std::pair<uint32_t, uint32_t>> tempos;  // tick, microseconds per quarter
    int beatsPerBar = 4, beatUnit = 4;
    uint32_t end = 0;                 // the last end of track
    std::vector<Note> notes;          // note-ons paired with their note-offs
    std::vector<std::string> hanging;  // notes still sounding at the end of their track
    int programs[16];                 // program at tick 0 per channel, -1 when none
    bool volumeSet[16];
    double Seconds(uint32_t tick) const;
};
Tune ReadTune(const std::string& path);

}  // namespace audiotest
