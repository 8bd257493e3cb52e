// Reading the game's sound files for the tests, byte by byte as stored.
#include "AudioFiles.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

namespace audiotest {
namespace {

std::vector<uint8_t> Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t Le(const std::vector<uint8_t>& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[at + i];
    return v;
}

uint32_t Be(const std::vector<uint8_t>& b, size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | b[at + i];
    return v;
}

bool Tag(const std::vector<uint8_t>& b, size_t at, const char* tag) {
    return at + 4 <= b.size() && std::string(b.begin() + at, b.begin() + at + 4) == tag;
}

Wave BadWave(const std::string& why) {
    Wave w;
    w.problem = why;
    return w;
}

}  // namespace

const std::vector<std::string>& EffectNames() {
    static const std::vector<std::string> names = {
        "Tile Matched", "Tile Selected", "Tool - Wildcard", "Tool - Hint", "Tool - Shuffle", "Tool - Clone", "Tool - Easy Pick",
        "Tool - Swap", "Tool - Flip", "Tool - Zapper", "Player Wins", "Player Loses", "No More Matches", "Low Timer Warning",
        "Error", "Button Click", "Button Mouseover", "Game - Classic", "Game - Wild Card", "Game - Tool", "Game - Memory",
        "Game - Zapper", "Game - Time Challenge", "Game - Flipper", "Game - Spares", "Game - Puzzle"};
    return names;
}

const std::vector<std::string>& TuneNames() {
    static const std::vector<std::string> names = {"intro", "playing1", "playing2", "playing3",
                                                   "playing4", "playing5", "playing6", "playing7"};
    return names;
}

std::string SoundsDir() { return std::string(std::getenv("SORVALY_DATA_DIR")) + "/Sounds/"; }

Wave ReadWave(const std::string& path) {
    Wave w;
    const std::vector<uint8_t> b = Slurp(path);
    if (b.size() < 12 || !Tag(b, 0, "RIFF") || !Tag(b, 8, "WAVE")) return BadWave("not a RIFF WAVE file");
    if (Le(b, 4, 4) + 8 != b.size()) return BadWave("the RIFF size does not match the file");
    bool fmt = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = Le(b, at + 4, 4);
        if (at + 8 + size > b.size()) return BadWave("a chunk runs past the end");
        if (Tag(b, at, "fmt ")) {
            w.format = static_cast<int>(Le(b, at + 8, 2));
            w.channels = static_cast<int>(Le(b, at + 10, 2));
            w.rate = static_cast<int>(Le(b, at + 12, 4));
            w.bits = static_cast<int>(Le(b, at + 22, 2));
            fmt = true;
        } else if (Tag(b, at, "data")) {
            if (!fmt) return BadWave("data before fmt");
            for (size_t i = 0; i + 1 < size; i += 2) w.samples.push_back(static_cast<int16_t>(Le(b, at + 8 + i, 2)));
        }
        at += 8 + size + (size & 1);
    }
    if (!fmt) w.problem = "no fmt chunk";
    return w;
}

double Tune::Seconds(uint32_t tick) const {
    double seconds = 0;
    uint32_t from = 0, tempo = 500000;
    for (const auto& [at, value] : tempos) {
        if (at >= tick) break;
        seconds += double(at - from) * tempo / division / 1e6;
        from = at;
        tempo = value;
    }
    return seconds + double(tick - from) * tempo / division / 1e6;
}

Tune ReadTune(const std::string& path) {
    Tune t;
    for (int c = 0; c < 16; ++c) t.programs[c] = -1, t.volumeSet[c] = false;
    const std::vector<uint8_t> file = Slurp(path);
    if (file.size() < 20 || !Tag(file, 0, "RIFF") || !Tag(file, 8, "RMID")) {
        t.problem = "not a RIFF RMID file";
        return t;
    }
    if (!Tag(file, 12, "data") || 20 + Le(file, 16, 4) > file.size()) {
        t.problem = "no data chunk right after the form";
        return t;
    }
    const std::vector<uint8_t> b(file.begin() + 20, file.begin() + 20 + Le(file, 16, 4));
    if (b.size() < 14 || !Tag(b, 0, "MThd") || Be(b, 4, 4) != 6) {
        t.problem = "the data chunk holds no Standard MIDI File";
        return t;
    }
    t.format = static_cast<int>(Be(b, 8, 2));
    t.tracks = static_cast<int>(Be(b, 10, 2));
    t.division = static_cast<int>(Be(b, 12, 2));
    size_t at = 14;
    for (int track = 0; track < t.tracks; ++track) {
        if (!Tag(b, at, "MTrk")) {
            t.problem = "track " + std::to_string(track) + " is missing";
            return t;
        }
        const size_t end = at + 8 + Be(b, at + 4, 4);
        if (end > b.size()) {
            t.problem = "track " + std::to_string(track) + " runs past the end";
            return t;
        }
        at += 8;
        uint32_t tick = 0;
        uint8_t status = 0;
        std::map<std::pair<int, int>, std::pair<uint32_t, int>> sounding;  // (channel, key) -> on, velocity
        bool ended = false;
        while (at < end && !ended) {
            uint32_t delta = 0;
            uint8_t byte;
            do {
                byte = b[at++];
                delta = (delta << 7) | (byte & 0x7f);
            } while (byte & 0x80);
            tick += delta;
            if (b[at] & 0x80) status = b[at++];
            const int channel = status & 0x0f;
            switch (status & 0xf0) {
            case 0x80:
            case 0x90: {
                const int key = b[at], velocity = b[at + 1];
                at += 2;
                const auto k = std::make_pair(channel, key);
                if ((status & 0xf0) == 0x90 && velocity > 0) {
                    if (sounding.count(k)) t.hanging.push_back("key " + std::to_string(key) + " struck again while sounding");
                    sounding[k] = {tick, velocity};
                } else if (sounding.count(k)) {
                    t.notes.push_back({channel, key, sounding[k].second, sounding[k].first, tick});
                    sounding.erase(k);
                }
                break;
            }
            case 0xb0:
                if (b[at] == 7 && tick == 0) t.volumeSet[channel] = true;
                at += 2;
                break;
            case 0xc0:
                if (tick == 0) t.programs[channel] = b[at];
                at += 1;
                break;
            case 0xa0:
            case 0xe0:
                at += 2;
                break;
            case 0xd0:
                at += 1;
                break;
            case 0xf0: {
                if (status != 0xff) {
                    t.problem = "system exclusive events are not expected";
                    return t;
                }
                const uint8_t type = b[at++];
                uint32_t length = 0;
                do {
                    byte = b[at++];
                    length = (length << 7) | (byte & 0x7f);
                } while (byte & 0x80);
                if (type == 0x51) t.tempos.emplace_back(tick, Be(b, at, 3));
                if (type == 0x58) {
                    t.beatsPerBar = b[at];
                    t.beatUnit = 1 << b[at + 1];
                }
                if (type == 0x2f) {
                    ended = true;
                    t.end = std::max(t.end, tick);
                }
                at += length;
                status = 0;
                break;
            }
            default:
                t.problem = "an unknown event in track " + std::to_string(track);
                return t;
            }
        }
        if (!ended) t.problem = "track " + std::to_string(track) + " has no end";
        for (const auto& [k, v] : sounding) {
            t.hanging.push_back("channel " + std::to_string(k.first) + " key " + std::to_string(k.second) + " from tick " +
                                std::to_string(v.first) + " never ends");
        }
        at = end;
    }
    return t;
}

}  // namespace audiotest
