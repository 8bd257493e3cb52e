// Composition rules.
// Index:
//   Scales        modes, the pentatonic subset, chord tones of a scale degree
//   Motif         rhythm vocabulary and the seeded melody of a section letter
//   Melody        motifs over the chords, phrase cadences, the final bar; the counter line
//   Accompaniment harmony styles, bass styles, drum patterns
//   Compose       the tracks with their set-up controllers
#include "Composer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "Rng.h"

namespace music {
namespace {

using midi::kTicksPerBeat;
constexpr uint32_t kEighth = kTicksPerBeat / 2;

[[noreturn]] void Fail(const Piece& p, const QString& why) {
    throw std::runtime_error(QString("music.ini: [%1] %2").arg(p.name, why).toStdString());
}

// ---- scales ----

std::vector<int> ModeSteps(const Piece& p) {
    static const std::map<QString, std::vector<int>> modes = {
        {"major", {0, 2, 4, 5, 7, 9, 11}},  {"minor", {0, 2, 3, 5, 7, 8, 10}},
        {"dorian", {0, 2, 3, 5, 7, 9, 10}}, {"mixolydian", {0, 2, 4, 5, 7, 9, 10}},
        {"lydian", {0, 2, 4, 6, 7, 9, 11}}, {"phrygian", {0, 1, 3, 5, 7, 8, 10}},
    };
    auto it = modes.find(p.mode);
    if (it == modes.end()) Fail(p, "unknown mode " + p.mode);
    return it->second;
}

// The notes a melody may use: the mode, or its five-note subset (dropping the two degrees that make
// semitones: 4 and 7 in a major-like mode, 2 and 6 in a minor-like one).
std::vector<int> MelodySteps(const Piece& p, const std::vector<int>& mode) {
    if (!p.pentatonic) return mode;
    const bool majorThird = mode[2] == 4;
    const std::vector<int> keep = majorThird ? std::vector<int>{0, 1, 2, 4, 5} : std::vector<int>{0, 2, 3, 4, 6};
    std::vector<int> out;
    for (int k : keep) out.push_back(mode[k]);
    return out;
}

// A note of a scale given as steps within the octave, counted in scale steps from the tonic.
int ScaleNote(int tonic, const std::vector<int>& steps, int index) {
    const int n = static_cast<int>(steps.size());
    const int octave = index >= 0 ? index / n : -((-index + n - 1) / n);
    return tonic + 12 * octave + steps[index - octave * n];
}

// Pitch classes (0..11, relative to the tonic) of the chord on scale degree 1..7.
std::vector<int> ChordClasses(const std::vector<int>& mode, int degree, bool seventh) {
    std::vector<int> out;
    for (int k = 0; k < (seventh ? 4 : 3); ++k) out.push_back(mode[(degree - 1 + 2 * k) % 7]);
    return out;
}

bool InChord(const std::vector<int>& classes, int tonic, int note) {
    const int pc = ((note - tonic) % 12 + 12) % 12;
    return std::find(classes.begin(), classes.end(), pc) != classes.end();
}

// ---- motif ----

struct Motif {
    std::vector<int> rhythm[2];      // note lengths in eighths, per bar
    std::vector<bool> rest[2];
    std::vector<int> steps[2];       // melodic movement in scale steps before each note
};

const std::vector<std::vector<int>>& Rhythms(const Piece& p) {
    static const std::map<QString, std::vector<std::vector<int>>> four = {
        {"calm", {{4, 4}, {6, 2}, {2, 2, 4}, {4, 2, 2}, {3, 1, 4}, {8}}},
        {"flowing", {{2, 2, 2, 2}, {3, 1, 2, 2}, {2, 2, 4}, {2, 1, 1, 4}, {4, 2, 2}, {3, 1, 4}}},
        {"busy", {{1, 1, 2, 2, 2}, {2, 1, 1, 2, 2}, {1, 1, 1, 1, 4}, {3, 1, 2, 1, 1}, {2, 2, 1, 1, 2}}},
    };
    static const std::map<QString, std::vector<std::vector<int>>> three = {
        {"calm", {{4, 2}, {6}, {2, 2, 2}, {3, 1, 2}}},
        {"flowing", {{2, 2, 2}, {3, 1, 2}, {2, 1, 1, 2}, {4, 2}}},
        {"busy", {{1, 1, 2, 2}, {2, 1, 1, 2}, {1, 1, 1, 1, 2}, {2, 2, 1, 1}}},
    };
    const auto& table = p.beatsPerBar == 3 ? three : four;
    auto it = table.find(p.rhythm);
    if (it == table.end()) Fail(p, "unknown melody rhythm " + p.rhythm);
    return it->second;
}

Motif MakeMotif(const Piece& p, Rng& rng) {
    const auto& rhythms = Rhythms(p);
    Motif m;
    for (int bar = 0; bar < 2; ++bar) {
        // The second bar of a motif ends on a note held at least a quarter: it closes the idea.
        std::vector<int> r;
        do {
            r = rhythms[rng.Int(0, static_cast<int>(rhythms.size()) - 1)];
        } while (bar == 1 && r.back() < 2);
        m.rhythm[bar] = r;
        for (size_t i = 0; i < r.size(); ++i) {
            m.rest[bar].push_back(i > 0 && i + 1 < r.size() && rng.Unit() < 0.1);
            static const int moves[] = {-3, -2, -1, -1, -1, 0, 1, 1, 1, 2, 2, 3};
            m.steps[bar].push_back(moves[rng.Int(0, 11)]);
        }
    }
    return m;
}

// ---- melody ----

struct Note {
    uint32_t tick;
    int key;
    uint32_t length;
    int velocity;
};

class Melody {
public:
    Melody(const Piece& p, const std::vector<int>& mode)
        : p_(p), steps_(MelodySteps(p, mode)), n_(static_cast<int>(steps_.size())) {
        low_ = -2;
        high_ = n_ + n_ / 2 + 1;
    }

    int Key(int index) const { return ScaleNote(p_.tonic, steps_, index); }

    // The nearest index to `from` that sounds a note of the chord (from itself when it does).
    int ChordTone(int from, const std::vector<int>& classes) const {
        for (int d = 0; d <= n_; ++d) {
            for (int s : {from - d, from + d}) {
                if (s >= low_ && s <= high_ && InChord(classes, p_.tonic, Key(s))) return s;
            }
        }
        return std::clamp(from, low_, high_);
    }

    int Keep(int index) const {
        if (index > high_) return 2 * high_ - index;
        if (index < low_) return 2 * low_ - index;
        return index;
    }

    // One bar of a motif from `index` over the chord; answers the index it ends on.
    int Bar(uint32_t start, const Motif& m, int bar, const std::vector<int>& classes, int index, bool accent,
            std::vector<Note>& out, Rng& rng) const {
        uint32_t t = start;
        for (size_t i = 0; i < m.rhythm[bar].size(); ++i) {
            index = Keep(index + m.steps[bar][i]);
            if (i == 0) index = ChordTone(index, classes);
            const uint32_t len = static_cast<uint32_t>(m.rhythm[bar][i]) * kEighth;
            if (!m.rest[bar][i]) {
                int vel = 84 + rng.Int(-6, 6) + (i == 0 && accent ? 8 : 0);
                out.push_back({t, Key(index), len * 15 / 16, vel});
            }
            t += len;
        }
        return index;
    }

    // A closing bar: a step towards the chord, then a long chord tone (the root when `home`).
    int Cadence(uint32_t start, const std::vector<int>& classes, int index, bool home, bool final,
                std::vector<Note>& out, Rng& rng) const {
        const int bar = p_.beatsPerBar * 2;
        const std::vector<int> root = {classes[0]};
        const int target = ChordTone(index, home ? root : classes);
        if (final) {
            out.push_back({start, Key(target), static_cast<uint32_t>(bar) * kEighth - kEighth / 2, 88});
            return target;
        }
        const int lead = Keep(target + (index > target ? 1 : -1));
        const uint32_t first = 2 * kEighth;
        out.push_back({start, Key(lead), first * 15 / 16, 80 + rng.Int(-5, 5)});
        out.push_back({start + first, Key(target), static_cast<uint32_t>(bar) * kEighth - first - kEighth / 2,
                       86 + rng.Int(-4, 4)});
        return target;
    }

    int Start() const { return n_ / 2 + 1; }

private:
    const Piece& p_;
    std::vector<int> steps_;
    int n_;
    int low_, high_;
};

uint64_t LetterSeed(uint64_t seed, const QString& letter) {
    uint64_t h = seed * 0x9E3779B97F4A7C15ull;
    for (QChar c : letter) h = (h ^ c.unicode()) * 0x100000001B3ull;
    return h;
}

// ---- accompaniment ----

struct Bar {
    uint32_t start;
    int degree;
    int nextDegree;
    bool sectionEnd;
    bool final;
};

// The chord voiced close to the previous voicing, inside E3..G4.
std::vector<int> Voice(const std::vector<int>& classes, int tonic, const std::vector<int>& previous) {
    std::vector<int> notes;
    for (int pc : classes) {
        int note = 52 + ((tonic + pc - 52) % 12 + 12) % 12;  // lowest instance from E3
        if (!previous.empty()) {
            // Pick the octave nearest to the middle of the previous chord.
            int mid = 0;
            for (int v : previous) mid += v;
            mid /= static_cast<int>(previous.size());
            while (note + 12 <= 67 && std::abs(note + 12 - mid) < std::abs(note - mid)) note += 12;
        }
        notes.push_back(note);
    }
    std::sort(notes.begin(), notes.end());
    return notes;
}

void Harmony(const Piece& p, const std::vector<int>& mode, const std::vector<Bar>& bars, midi::Track& t, Rng& rng) {
    const uint32_t barLen = static_cast<uint32_t>(p.beatsPerBar) * kTicksPerBeat;
    std::vector<int> previous;
    for (const Bar& b : bars) {
        const std::vector<int> classes = ChordClasses(mode, b.degree, p.sevenths);
        const std::vector<int> chord = Voice(classes, p.tonic, previous);
        previous = chord;
        const QString& style = p.harmony.style;
        if (style == "pad") {
            for (int k : chord) t.Note(b.start, k, 52 + rng.Int(-3, 3), barLen);
        } else if (style == "arp") {
            std::vector<int> up = chord;
            up.push_back(chord[0] + 12);
            const int steps = p.beatsPerBar * 2;
            static const int pattern[] = {0, 1, 2, 3, 2, 1, 2, 3};
            for (int s = 0; s < steps; ++s) {
                int k = up[static_cast<size_t>(pattern[s % 8]) % up.size()];
                // Each note rings into the next, but not past the bar (the last bar ends the loop).
                const uint32_t at = b.start + s * kEighth;
                t.Note(at, k, (s % 2 ? 50 : 60) + rng.Int(-4, 4), std::min(kEighth * 3 / 2, b.start + barLen - at));
            }
        } else if (style == "comp") {
            // Chords off the beat: 2 and 4 (in three: 2 and 3), one pushed a half beat early.
            for (int beat = 1; beat < p.beatsPerBar; beat += (p.beatsPerBar == 4 ? 2 : 1)) {
                uint32_t at = b.start + beat * kTicksPerBeat;
                if (beat == 3 && rng.Unit() < 0.35) at -= kEighth;
                for (int k : chord) t.Note(at, k, 58 + rng.Int(-5, 5), kTicksPerBeat * 2 / 3);
            }
        } else if (style == "strum") {
            for (int beat = 0; beat < p.beatsPerBar; beat += 2) {
                const uint32_t len = (beat == 0 ? 2 : p.beatsPerBar - 2) * kTicksPerBeat;
                for (size_t i = 0; i < chord.size(); ++i) {
                    t.Note(b.start + beat * kTicksPerBeat + 18 * static_cast<uint32_t>(i), chord[i],
                           (beat == 0 ? 64 : 54) + rng.Int(-4, 4), len - 18 * static_cast<uint32_t>(i));
                }
            }
        } else if (style == "waltz") {
            for (int beat = 1; beat < p.beatsPerBar; ++beat) {
                for (int k : chord) t.Note(b.start + beat * kTicksPerBeat, k, 54 + rng.Int(-4, 4), kTicksPerBeat * 3 / 4);
            }
        } else {
            Fail(p, "unknown harmony style " + style);
        }
    }
}

void Bass(const Piece& p, const std::vector<int>& mode, const std::vector<Bar>& bars, midi::Track& t, Rng& rng) {
    const int low = 36;  // the bass's roots lie in C2..B2
    auto root = [&](int degree) { return low + (p.tonic + mode[degree - 1] - low) % 12; };
    const QString& style = p.bass.style;
    for (const Bar& b : bars) {
        const int r = root(b.degree);
        const std::vector<int> classes = ChordClasses(mode, b.degree, false);
        const int fifth = r + ((mode[(b.degree + 3) % 7] - mode[b.degree - 1]) % 12 + 12) % 12;
        const uint32_t beat = kTicksPerBeat;
        if (style == "root") {
            if (p.beatsPerBar == 3 || b.final) {
                t.Note(b.start, r, 80, beat * p.beatsPerBar - 40);
            } else {
                t.Note(b.start, r, 82, beat * 2 - 30);
                t.Note(b.start + 2 * beat, fifth, 72, beat * 2 - 30);
            }
        } else if (style == "pulse") {
            const int steps = p.beatsPerBar * 2;
            for (int s = 0; s < steps; ++s) {
                int k = (s == steps - 1 && !b.final) ? fifth : r;
                if (s == steps - 2 && !b.final && rng.Unit() < 0.5) k = r + 12;
                t.Note(b.start + s * kEighth, k, (s % 2 ? 66 : 78) + rng.Int(-4, 4), kEighth * 4 / 5);
            }
        } else if (style == "walk") {
            // Root, a chord tone, a passing note, then a step into the next bar's root.
            const int next = root(b.nextDegree);
            const int third = r + ((mode[(b.degree + 1) % 7] - mode[b.degree - 1]) % 12 + 12) % 12;
            std::vector<int> line = {r, rng.Unit() < 0.5 ? third : fifth};
            if (p.beatsPerBar == 4) line.push_back(fifth);
            line.push_back(next + (next > line.back() ? -1 : 1) * (rng.Unit() < 0.5 ? 1 : 2));
            if (b.final) line = std::vector<int>(static_cast<size_t>(p.beatsPerBar), r);
            for (int i = 0; i < p.beatsPerBar; ++i) t.Note(b.start + i * beat, line[i], 78 + rng.Int(-5, 5), beat - 30);
        } else {
            Fail(p, "unknown bass style " + style);
        }
    }
}

void Drums(const Piece& p, const std::vector<Bar>& bars, midi::Track& t, Rng& rng) {
    const int steps = p.beatsPerBar * 2;
    auto hit = [&](const Bar& b, int step, int key, int vel) {
        t.Note(b.start + static_cast<uint32_t>(step) * kEighth, key, vel + rng.Int(-5, 5), kEighth / 2);
    };
    for (const Bar& b : bars) {
        const bool fill = b.sectionEnd && !b.final;
        for (int s = 0; s < steps; ++s) {
            const bool beat = s % 2 == 0;
            if (p.drums == "light") {
                hit(b, s, 42, beat ? 48 : 34);
                if (s == 0 || s == 4) hit(b, s, 36, 70);
                if (s == 2 || s == 6) hit(b, s, 37, 52);
            } else if (p.drums == "brush") {
                // Ride on the beats with the skip before 2 and 4, pedal hat on 2 and 4, ghost notes.
                if (beat || s == 3 || s == 7) hit(b, s, 51, beat ? 46 : 34);
                if (s == 2 || s == 6) hit(b, s, 44, 44);
                if (!beat && rng.Unit() < 0.25) hit(b, s, 38, 24);
            } else if (p.drums == "taiko") {
                if (s == 0) hit(b, s, 36, 86);
                if (s == 3) hit(b, s, 41, 70);
                if (s == 4) hit(b, s, 45, 76);
                if (s == 6) hit(b, s, 43, 64);
                hit(b, s, 42, beat ? 36 : 26);
            } else if (p.drums == "waltz") {
                if (s == 0) hit(b, s, 36, 62);
                if (s == 2 || s == 4) hit(b, s, 42, 40);
            } else if (p.drums == "shaker") {
                hit(b, s, 70, beat ? 44 : 32);
                if (s == 0 || s == 5) hit(b, s, 36, 64);
                if (s == 3) hit(b, s, 64, 50);
                if (s == 6) hit(b, s, 63, 46);
            } else if (p.drums != "none") {
                Fail(p, "unknown drums " + p.drums);
            }
        }
        if (fill && p.drums != "none" && p.drums != "waltz") {
            const int toms[] = {50, 48, 47, 45};
            for (int i = 0; i < 3; ++i) hit(b, steps - 3 + i, toms[i], 60 + 6 * i);
        }
    }
}

void SetUp(midi::Track& t, const Instrument& in, int reverb) {
    if (t.Channel() != midi::kDrumChannel) {
        t.Control(0, 0, 0);  // bank select: General MIDI
        t.Program(0, in.program);
    }
    t.Control(0, 7, in.volume);
    t.Control(0, 10, in.pan);
    t.Control(0, 91, reverb);
    t.Control(0, 93, t.Channel() == midi::kDrumChannel ? 0 : 12);
}

}  // namespace

Score Compose(const Piece& p) {
    const std::vector<int> mode = ModeSteps(p);
    if (p.beatsPerBar != 3 && p.beatsPerBar != 4) Fail(p, "meter must be 3 or 4");
    if (p.form.isEmpty()) Fail(p, "no form");
    for (const QString& letter : p.form) {
        auto it = p.chords.find(letter);
        if (it == p.chords.end() || it->second.empty()) Fail(p, "section " + letter + " has no chords");
        for (int d : it->second) {
            if (d < 1 || d > 7) Fail(p, "section " + letter + ": scale degree outside 1..7");
        }
    }
    if (p.chords.at(p.form.last()).back() != 1) Fail(p, "the last bar must be the tonic chord, so that the piece loops");

    // The bars of the whole form.
    const uint32_t barLen = static_cast<uint32_t>(p.beatsPerBar) * kTicksPerBeat;
    std::vector<Bar> bars;
    for (int s = 0; s < p.form.size(); ++s) {
        const std::vector<int>& degrees = p.chords.at(p.form[s]);
        for (size_t i = 0; i < degrees.size(); ++i) {
            bars.push_back({static_cast<uint32_t>(bars.size()) * barLen, degrees[i], 1, i + 1 == degrees.size(), false});
        }
    }
    bars.back().final = true;
    for (size_t i = 0; i + 1 < bars.size(); ++i) bars[i].nextDegree = bars[i + 1].degree;
    bars.back().nextDegree = bars.front().degree;
    const uint32_t end = static_cast<uint32_t>(bars.size()) * barLen;

    Score score;
    Rng rng(p.seed);

    // Melody: per section, the letter's motif in two-bar groups; every second group ends a phrase.
    Melody melody(p, mode);
    std::vector<Note> tune;
    {
        std::map<QString, Motif> motifs;
        size_t bar = 0;
        int index = melody.Start();
        for (int s = 0; s < p.form.size(); ++s) {
            const QString& letter = p.form[s];
            if (!motifs.count(letter)) {
                Rng motifRng(LetterSeed(p.seed, letter));
                motifs[letter] = MakeMotif(p, motifRng);
            }
            const Motif& m = motifs[letter];
            const size_t count = p.chords.at(letter).size();
            const size_t first = bar;
            index = melody.Start() + (letter == "B" ? 1 : 0);
            for (size_t k = 0; k < count; ++k, ++bar) {
                const Bar& b = bars[bar];
                const std::vector<int> classes = ChordClasses(mode, b.degree, p.sevenths);
                const size_t inSection = bar - first;
                const bool phraseEnd = inSection % 4 == 3;
                if (phraseEnd) {
                    index = melody.Cadence(b.start, classes, index, inSection + 1 == count, b.final, tune, rng);
                } else {
                    index = melody.Bar(b.start, m, static_cast<int>(inSection % 2), classes, index, inSection % 2 == 0, tune, rng);
                }
            }
        }
    }
    midi::Track lead("Melody", 0);
    SetUp(lead, p.melody, p.reverb);
    for (const Note& n : tune) lead.Note(n.tick, n.key, n.velocity, std::min(n.length, end - n.tick));
    score.tracks.push_back(std::move(lead));

    // Counter line: long chord tones under the melody, from the second section on.
    if (p.counter.program >= 0) {
        midi::Track counter("Counter", 1);
        SetUp(counter, p.counter, p.reverb);
        int last = p.tonic - 5;
        const int half = p.beatsPerBar == 4 ? 2 : 3;
        size_t bar = 0;
        for (int s = 0; s < p.form.size(); ++s) {
            const size_t count = p.chords.at(p.form[s]).size();
            for (size_t k = 0; k < count; ++k, ++bar) {
                if (s == 0) continue;
                const Bar& b = bars[bar];
                const std::vector<int> classes = ChordClasses(mode, b.degree, false);
                for (int beat = 0; beat < p.beatsPerBar; beat += half) {
                    int best = last;
                    for (int d = 0; d < 12; ++d) {
                        if (InChord(classes, p.tonic, last - d)) { best = last - d; break; }
                        if (InChord(classes, p.tonic, last + d)) { best = last + d; break; }
                    }
                    best = std::clamp(best, p.tonic - 12, p.tonic + 2);
                    last = best;
                    const uint32_t len = static_cast<uint32_t>(std::min(half, p.beatsPerBar - beat)) * kTicksPerBeat;
                    counter.Note(b.start + beat * kTicksPerBeat, best, 60 + rng.Int(-4, 4), len - 20);
                }
            }
        }
        score.tracks.push_back(std::move(counter));
    }

    if (p.harmony.program >= 0) {
        midi::Track harmony("Harmony", 2);
        SetUp(harmony, p.harmony, p.reverb);
        Harmony(p, mode, bars, harmony, rng);
        score.tracks.push_back(std::move(harmony));
    }
    if (p.bass.program >= 0) {
        midi::Track bass("Bass", 3);
        SetUp(bass, p.bass, p.reverb / 2);
        Bass(p, mode, bars, bass, rng);
        score.tracks.push_back(std::move(bass));
    }
    if (p.drums != "none") {
        midi::Track drums("Drums", midi::kDrumChannel);
        SetUp(drums, Instrument{.program = 0, .style = {}, .volume = 90, .pan = 64}, p.reverb / 2);
        Drums(p, bars, drums, rng);
        score.tracks.push_back(std::move(drums));
    }
    score.endTick = end;
    return score;
}

}  // namespace music
