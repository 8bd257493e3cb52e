// The sound effects ("Sounds\*.tgw"): one recipe per effect, short and distinct. Board sounds are
// wooden clicks and small bells; tools each have a gesture of their own (a glide, a swish, a zap);
// the end of a game is a phrase; every game announces itself with a short motif of its own.
// Levels: the effects peak at 0.7 of full scale, the button sounds lower, so that nothing clips when
// two of them overlap in the mixer.
#include <QString>

#include <cmath>
#include <functional>

#include "Generators.h"
#include "Synth.h"

namespace {

using synth::Bell;
using synth::Hiss;
using synth::Mixer;
using synth::Tone;
using synth::Wave;

double Hz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

constexpr double kPeak = 0.7;

// ---- board ----

synth::Buffer TileSelected() {
    // A light wooden tock.
    Mixer m(11);
    m.Click(0, 0.8, 1800);
    m.Add(0, Tone{.hz = Hz(81), .toHz = Hz(76), .seconds = 0.09, .gain = 0.5, .attack = 0.001, .decay = 0.025});
    return m.Finish(0.55);
}

synth::Buffer TileMatched() {
    // Two bright bells a fifth apart, the second a little later.
    Mixer m(12);
    m.Click(0, 0.5, 2200);
    m.Add(0.0, Bell{.hz = Hz(88), .ratio = 3.5, .index = 2.2, .seconds = 0.5, .gain = 0.5, .decay = 0.16});
    m.Add(0.07, Bell{.hz = Hz(95), .ratio = 3.5, .index = 2.0, .seconds = 0.5, .gain = 0.45, .decay = 0.18});
    return m.Finish(kPeak);
}

synth::Buffer NoMoreMatches() {
    // Two hollow knocks falling a minor third: "uh-oh".
    Mixer m(13);
    m.Add(0.0, Tone{.wave = Wave::Triangle, .hz = Hz(62), .seconds = 0.22, .gain = 0.6, .attack = 0.004, .decay = 0.09});
    m.Add(0.2, Tone{.wave = Wave::Triangle, .hz = Hz(59), .toHz = Hz(58), .seconds = 0.4, .gain = 0.6, .attack = 0.004, .decay = 0.16});
    m.Add(0.0, Bell{.hz = Hz(74), .ratio = 1.41, .index = 1.5, .seconds = 0.25, .gain = 0.2, .decay = 0.08});
    m.Add(0.2, Bell{.hz = Hz(71), .ratio = 1.41, .index = 1.5, .seconds = 0.4, .gain = 0.2, .decay = 0.12});
    return m.Finish(kPeak);
}

synth::Buffer Error() {
    // A short low double buzz.
    Mixer m(14);
    for (double at : {0.0, 0.13}) {
        m.Add(at, Tone{.wave = Wave::Square, .hz = 155, .seconds = 0.1, .gain = 0.5, .attack = 0.003, .release = 0.02,
                       .lowpassHz = 900});
        m.Add(at, Tone{.wave = Wave::Saw, .hz = 158, .seconds = 0.1, .gain = 0.3, .attack = 0.003, .release = 0.02,
                       .lowpassHz = 700});
    }
    return m.Finish(0.6);
}

synth::Buffer LowTimerWarning() {
    // A clock's tick with a thin warning beep on top: it plays once a second.
    Mixer m(15);
    m.Click(0, 0.7, 3000);
    m.Add(0.01, Tone{.wave = Wave::Square, .hz = Hz(93), .seconds = 0.12, .gain = 0.3, .attack = 0.002, .decay = 0.05,
                     .lowpassHz = 3000});
    return m.Finish(0.6);
}

synth::Buffer ButtonClick() {
    Mixer m(16);
    m.Click(0, 0.8, 3200);
    m.Add(0, Tone{.hz = Hz(84), .seconds = 0.04, .gain = 0.3, .attack = 0.001, .decay = 0.01});
    return m.Finish(0.45);
}

synth::Buffer ButtonMouseover() {
    // Barely there: the pointer passes over buttons all the time.
    Mixer m(17);
    m.Add(0, Tone{.hz = Hz(96), .toHz = Hz(100), .seconds = 0.05, .gain = 0.4, .attack = 0.002, .decay = 0.015});
    return m.Finish(0.22);
}

// ---- end of a game ----

synth::Buffer PlayerWins() {
    // A rising major arpeggio on bells over a plucked chord, ending on a ringing octave.
    Mixer m(18);
    const int notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        m.Add(i * 0.12, Bell{.hz = Hz(notes[i]), .ratio = 2.0, .index = 1.8, .seconds = 1.2, .gain = 0.35, .decay = 0.35});
        m.Pluck(i * 0.12, Hz(notes[i] - 12), 1.0, 0.3, 0.2);
    }
    for (int n : {72, 76, 79, 84, 88}) {
        m.Add(0.5, Bell{.hz = Hz(n), .ratio = 2.0, .index = 1.2, .seconds = 1.4, .gain = 0.18, .decay = 0.6});
    }
    m.Add(0.5, Tone{.wave = Wave::Triangle, .hz = Hz(48), .seconds = 1.3, .gain = 0.35, .attack = 0.01, .decay = 0.6});
    m.Echo(0.18, 0.25, 2);
    return m.Finish(kPeak);
}

synth::Buffer PlayerLoses() {
    // A slow falling minor line on a soft reed, ending low.
    Mixer m(19);
    const int notes[] = {69, 67, 65, 64};
    for (int i = 0; i < 4; ++i) {
        double len = i == 3 ? 0.8 : 0.3;
        m.Add(i * 0.28, Tone{.wave = Wave::Saw, .hz = Hz(notes[i]), .seconds = len, .gain = 0.35, .attack = 0.03,
                             .decay = i == 3 ? 0.5 : 0, .release = 0.08, .vibratoHz = 5, .vibratoDepth = 0.12,
                             .lowpassHz = 1200});
    }
    m.Add(0.84, Tone{.wave = Wave::Triangle, .hz = Hz(40), .seconds = 0.9, .gain = 0.4, .attack = 0.02, .decay = 0.5});
    return m.Finish(0.65);
}

// ---- tools ----

synth::Buffer ToolHint() {
    // A soft "look here": two quick high notes, the second lower.
    Mixer m(21);
    m.Add(0.0, Tone{.wave = Wave::Triangle, .hz = Hz(91), .seconds = 0.18, .gain = 0.5, .attack = 0.003, .decay = 0.07});
    m.Add(0.12, Tone{.wave = Wave::Triangle, .hz = Hz(86), .seconds = 0.3, .gain = 0.5, .attack = 0.003, .decay = 0.12});
    m.Echo(0.11, 0.3, 2);
    return m.Finish(0.6);
}

synth::Buffer ToolShuffle() {
    // Tiles rattling: a swish of noise with a handful of clacks.
    Mixer m(22);
    m.Add(0, Hiss{.hz = 900, .toHz = 3000, .q = 0.9, .seconds = 0.55, .gain = 0.35, .attack = 0.15, .release = 0.2});
    const double at[] = {0.04, 0.1, 0.13, 0.21, 0.26, 0.33, 0.37, 0.45};
    const double hz[] = {1900, 2400, 1700, 2100, 2600, 1800, 2300, 2000};
    for (int i = 0; i < 8; ++i) m.Click(at[i], 0.5 + 0.05 * (i % 3), hz[i]);
    return m.Finish(kPeak);
}

synth::Buffer ToolFlip() {
    // A quick turn: a whoosh with a tone that goes up and comes back.
    Mixer m(23);
    m.Add(0, Hiss{.hz = 1200, .toHz = 4000, .q = 1.5, .seconds = 0.18, .gain = 0.4, .attack = 0.05, .release = 0.08});
    m.Add(0, Tone{.wave = Wave::Triangle, .hz = Hz(67), .toHz = Hz(79), .seconds = 0.12, .gain = 0.4, .attack = 0.01});
    m.Add(0.12, Tone{.wave = Wave::Triangle, .hz = Hz(79), .toHz = Hz(72), .seconds = 0.14, .gain = 0.4, .decay = 0.06});
    m.Click(0.2, 0.5, 1500);
    return m.Finish(0.65);
}

synth::Buffer ToolEasyPick() {
    // A rising whistle that lands on a bell: "found it".
    Mixer m(24);
    m.Add(0, Tone{.hz = Hz(72), .toHz = Hz(91), .seconds = 0.22, .gain = 0.4, .attack = 0.02, .release = 0.03,
                  .vibratoHz = 9, .vibratoDepth = 0.2});
    m.Add(0.2, Bell{.hz = Hz(91), .ratio = 2.76, .index = 1.6, .seconds = 0.5, .gain = 0.4, .decay = 0.15});
    return m.Finish(0.65);
}

synth::Buffer ToolClone() {
    // The same bloop twice, the copy through an echo.
    Mixer m(25);
    for (double at : {0.0, 0.16}) {
        m.Add(at, Tone{.hz = Hz(64), .toHz = Hz(76), .seconds = 0.12, .gain = 0.5, .attack = 0.004, .decay = 0.06});
        m.Add(at, Tone{.wave = Wave::Triangle, .hz = Hz(76), .toHz = Hz(88), .seconds = 0.12, .gain = 0.25, .decay = 0.05});
    }
    m.Echo(0.08, 0.3, 2);
    return m.Finish(0.65);
}

synth::Buffer ToolSwap() {
    // Two glides crossing each other.
    Mixer m(26);
    m.Add(0, Tone{.wave = Wave::Triangle, .hz = Hz(67), .toHz = Hz(79), .seconds = 0.26, .gain = 0.4, .attack = 0.01,
                  .decay = 0.2});
    m.Add(0, Tone{.wave = Wave::Triangle, .hz = Hz(79), .toHz = Hz(67), .seconds = 0.26, .gain = 0.4, .attack = 0.01,
                  .decay = 0.2});
    m.Click(0.0, 0.4, 2000);
    m.Click(0.24, 0.4, 2400);
    return m.Finish(0.65);
}

synth::Buffer ToolZapper() {
    // An electric zap: a buzzing saw falling fast, crackles, and a burst of noise.
    Mixer m(27);
    m.Add(0, Tone{.wave = Wave::Saw, .hz = 1800, .toHz = 90, .seconds = 0.35, .gain = 0.45, .attack = 0.002,
                  .decay = 0.15, .vibratoHz = 60, .vibratoDepth = 1.5, .lowpassHz = 5000});
    m.Add(0, Hiss{.hz = 5000, .toHz = 800, .q = 0.7, .seconds = 0.4, .gain = 0.35, .attack = 0.002, .decay = 0.12});
    for (double at : {0.02, 0.06, 0.09, 0.15}) m.Click(at, 0.45, 4000);
    return m.Finish(kPeak);
}

synth::Buffer ToolWildcard() {
    // Sparkles: a fast run of high bells up a pentatonic scale, over a shimmer.
    Mixer m(28);
    const int notes[] = {84, 86, 88, 91, 93, 96};
    for (int i = 0; i < 6; ++i) {
        m.Add(i * 0.055, Bell{.hz = Hz(notes[i]), .ratio = 3.01, .index = 1.8, .seconds = 0.6, .gain = 0.3, .decay = 0.18});
    }
    m.Add(0, Hiss{.hz = 6000, .q = 2, .seconds = 0.6, .gain = 0.12, .attack = 0.1, .release = 0.3});
    m.Echo(0.09, 0.3, 2);
    return m.Finish(kPeak);
}

// ---- one motif per game, heard when it starts (and when the pointer finds it on the intro) ----

synth::Buffer GameClassic() {
    // A small gong and three plucked notes of the pentatonic scale.
    Mixer m(31);
    m.Add(0, Bell{.hz = Hz(45), .ratio = 1.4, .index = 3.5, .seconds = 1.2, .gain = 0.45, .decay = 0.5});
    const int notes[] = {69, 72, 74};
    for (int i = 0; i < 3; ++i) m.Pluck(0.15 + i * 0.16, Hz(notes[i]), 0.8, 0.45, 0.3);
    return m.Finish(kPeak);
}

synth::Buffer GameWildCard() {
    Mixer m(32);
    for (int i = 0; i < 8; ++i) {
        m.Add(i * 0.04, Bell{.hz = Hz(96 - (i % 2) * 5 + (i / 2)), .ratio = 3.01, .index = 1.4, .seconds = 0.4,
                             .gain = 0.22, .decay = 0.12});
    }
    for (int n : {72, 76, 79}) m.Add(0.3, Bell{.hz = Hz(n), .ratio = 2.0, .index = 1.0, .seconds = 0.9, .gain = 0.25, .decay = 0.35});
    return m.Finish(kPeak);
}

synth::Buffer GameTool() {
    // A ratchet being wound, then a chime.
    Mixer m(33);
    for (int i = 0; i < 6; ++i) m.Click(i * 0.06, 0.55, 1400 + i * 150);
    m.Add(0.38, Bell{.hz = Hz(79), .ratio = 2.76, .index = 1.5, .seconds = 0.6, .gain = 0.45, .decay = 0.2});
    m.Add(0.38, Bell{.hz = Hz(86), .ratio = 2.76, .index = 1.2, .seconds = 0.6, .gain = 0.3, .decay = 0.2});
    return m.Finish(kPeak);
}

synth::Buffer GameMemory() {
    // Three soft bells of a minor chord, far away in an echo.
    Mixer m(34);
    const int notes[] = {76, 79, 83};
    for (int i = 0; i < 3; ++i) {
        m.Add(i * 0.2, Bell{.hz = Hz(notes[i]), .ratio = 1.5, .index = 0.8, .seconds = 0.7, .gain = 0.4, .decay = 0.3});
    }
    m.Echo(0.23, 0.4, 3);
    return m.Finish(0.6);
}

synth::Buffer GameZapper() {
    Mixer m(35);
    m.Add(0, Tone{.wave = Wave::Saw, .hz = 200, .toHz = 1600, .seconds = 0.3, .gain = 0.35, .attack = 0.01,
                  .release = 0.05, .vibratoHz = 40, .vibratoDepth = 0.8, .lowpassHz = 4000});
    m.Add(0.3, Hiss{.hz = 4500, .toHz = 900, .q = 0.8, .seconds = 0.35, .gain = 0.35, .decay = 0.12});
    m.Add(0.3, Tone{.wave = Wave::Square, .hz = Hz(84), .seconds = 0.3, .gain = 0.25, .decay = 0.1, .lowpassHz = 2500});
    for (double at : {0.31, 0.35, 0.42}) m.Click(at, 0.4, 3500);
    return m.Finish(kPeak);
}

synth::Buffer GameTimeChallenge() {
    // Tick, tock, tick, tock, and a bell.
    Mixer m(36);
    for (int i = 0; i < 4; ++i) m.Click(i * 0.16, 0.6, i % 2 ? 1700 : 2600);
    m.Add(0.66, Bell{.hz = Hz(84), .ratio = 2.0, .index = 2.5, .seconds = 0.7, .gain = 0.5, .decay = 0.25});
    return m.Finish(kPeak);
}

synth::Buffer GameFlipper() {
    // A cascade of quick flips going up.
    Mixer m(37);
    for (int i = 0; i < 4; ++i) {
        double at = i * 0.11;
        m.Add(at, Hiss{.hz = 1500.0 + i * 400, .toHz = 3500.0 + i * 400, .q = 2, .seconds = 0.09, .gain = 0.3, .attack = 0.03,
                       .release = 0.04});
        m.Add(at, Tone{.wave = Wave::Triangle, .hz = Hz(67 + i * 4), .toHz = Hz(72 + i * 4), .seconds = 0.1, .gain = 0.35,
                       .decay = 0.05});
    }
    m.Add(0.45, Bell{.hz = Hz(84), .ratio = 2.0, .index = 1.2, .seconds = 0.45, .gain = 0.35, .decay = 0.15});
    return m.Finish(0.65);
}

synth::Buffer GameSpares() {
    // A tile set down on the side twice, then a chime.
    Mixer m(38);
    m.Click(0.0, 0.7, 1500);
    m.Add(0.0, Tone{.hz = Hz(57), .seconds = 0.1, .gain = 0.4, .decay = 0.03});
    m.Click(0.2, 0.7, 1600);
    m.Add(0.2, Tone{.hz = Hz(62), .seconds = 0.1, .gain = 0.4, .decay = 0.03});
    m.Add(0.4, Bell{.hz = Hz(81), .ratio = 3.5, .index = 1.6, .seconds = 0.6, .gain = 0.4, .decay = 0.2});
    return m.Finish(kPeak);
}

synth::Buffer GamePuzzle() {
    // A thoughtful plucked phrase that pauses before its last note.
    Mixer m(39);
    const int notes[] = {62, 69, 67, 74};
    const double at[] = {0.0, 0.18, 0.36, 0.7};
    for (int i = 0; i < 4; ++i) m.Pluck(at[i], Hz(notes[i]), i == 3 ? 1.0 : 0.5, 0.5, 0.2);
    m.Echo(0.2, 0.25, 2);
    return m.Finish(kPeak);
}

}  // namespace

void GenerateSounds(Assets& a) {
    const struct {
        const char* name;
        std::function<synth::Buffer()> make;
    } effects[] = {
        {"Tile Matched", TileMatched},
        {"Tile Selected", TileSelected},
        {"Tool - Wildcard", ToolWildcard},
        {"Tool - Hint", ToolHint},
        {"Tool - Shuffle", ToolShuffle},
        {"Tool - Clone", ToolClone},
        {"Tool - Easy Pick", ToolEasyPick},
        {"Tool - Swap", ToolSwap},
        {"Tool - Flip", ToolFlip},
        {"Tool - Zapper", ToolZapper},
        {"Player Wins", PlayerWins},
        {"Player Loses", PlayerLoses},
        {"No More Matches", NoMoreMatches},
        {"Low Timer Warning", LowTimerWarning},
        {"Error", Error},
        {"Button Click", ButtonClick},
        {"Button Mouseover", ButtonMouseover},
        {"Game - Classic", GameClassic},
        {"Game - Wild Card", GameWildCard},
        {"Game - Tool", GameTool},
        {"Game - Memory", GameMemory},
        {"Game - Zapper", GameZapper},
        {"Game - Time Challenge", GameTimeChallenge},
        {"Game - Flipper", GameFlipper},
        {"Game - Spares", GameSpares},
        {"Game - Puzzle", GamePuzzle},
    };
    for (const auto& e : effects) a.output.Bytes(QString("Sounds/%1.tgw").arg(e.name), synth::Wav(e.make()));
}
