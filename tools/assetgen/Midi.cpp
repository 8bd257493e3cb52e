// Writes Standard MIDI files.
#include "Midi.h"

#include <algorithm>
#include <stdexcept>

namespace midi {
namespace {

// Writes the low `bytes` bytes of v, most significant first, and drops any higher bytes; for
// example, v = 480 with bytes = 2 gives 0x01 0xE0.
void PutBe(QByteArray& b, uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) b.append(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Always writes four bytes, least significant first, which is the byte order of RIFF size fields.
void PutLe(QByteArray& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.append(static_cast<char>((v >> (8 * i)) & 0xff));
}

// MIDI variable-length quantity: seven bits per byte, with the high bit set on every byte but the
// last. The groups are collected lowest first and then emitted in reverse. For example, 480
// (0x1E0) stores 0x60 and then 0x83, and is written as 0x83 0x60. Five slots hold 35 bits, enough
// for any 32-bit value.
void PutVarLen(QByteArray& b, uint32_t v) {
    uint8_t bytes[5];
    int n = 0;
    bytes[n++] = v & 0x7f;
    while (v >>= 7) bytes[n++] = static_cast<uint8_t>(0x80 | (v & 0x7f));
    while (n > 0) b.append(static_cast<char>(bytes[--n]));
}

// Meta event without its delta time, which the caller writes: 0xFF, the type, the data length as a
// variable-length quantity, then the data.
QByteArray Meta(int type, const QByteArray& data) {
    QByteArray b;
    b.append(static_cast<char>(0xff));
    b.append(static_cast<char>(type));
    PutVarLen(b, static_cast<uint32_t>(data.size()));
    b.append(data);
    return b;
}

// Wraps a track body in an "MTrk" header with its 4-byte big-endian length.
QByteArray TrackChunk(const QByteArray& body) {
    QByteArray b("MTrk");
    PutBe(b, static_cast<uint32_t>(body.size()), 4);
    b.append(body);
    return b;
}

}  // namespace

// Order 1 puts program changes after note-offs (0) and before note-ons (2) at the same tick. The
// program is masked to 7 bits, so 128 becomes 0.
void Track::Program(uint32_t tick, int program) {
    events_.push_back({tick, 1, {static_cast<uint8_t>(0xc0 | channel_), static_cast<uint8_t>(program & 0x7f)}});
}

// The controller number is masked to 7 bits, while the value is clamped: 200 becomes 127 and -5
// becomes 0.
void Track::Control(uint32_t tick, int controller, int value) {
    events_.push_back({tick, 1,
                       {static_cast<uint8_t>(0xb0 | channel_), static_cast<uint8_t>(controller & 0x7f),
                        static_cast<uint8_t>(std::clamp(value, 0, 127))}});
}

void Track::Note(uint32_t tick, int key, int velocity, uint32_t length) {
    // The key is checked before the zero-length test, so an out-of-range key throws even for an
    // empty note.
    if (key < 0 || key > 127) throw std::logic_error("note " + std::to_string(key) + " outside the MIDI range");
    if (length == 0) return;
    const uint8_t k = static_cast<uint8_t>(key);
    // Velocity is clamped to at least 1 because MIDI reads a note-on with velocity 0 as a
    // note-off.
    events_.push_back({tick, 2, {static_cast<uint8_t>(0x90 | channel_), k, static_cast<uint8_t>(std::clamp(velocity, 1, 127))}});
    // The note-off gets order 0, so when a note ends at the tick where another starts, the off is
    // written first. Its release velocity is 0.
    events_.push_back({tick + length, 0, {static_cast<uint8_t>(0x80 | channel_), k, 0}});
}

// Includes note-off ticks; returns 0 for a track with no events.
uint32_t Track::LastTick() const {
    uint32_t last = 0;
    for (const Event& e : events_) last = std::max(last, e.tick);
    return last;
}

QByteArray Track::Chunk(uint32_t end) const {
    std::vector<Event> sorted = events_;
    // The stable sort keeps insertion order among events that share both tick and order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    QByteArray body;
    // Delta time 0 for the track name meta event.
    body.append('\0');
    body.append(Meta(0x03, name_.toLatin1()));
    uint32_t now = 0;
    for (const Event& e : sorted) {
        // The events are sorted, so each delta is the non-negative gap from the previous event.
        PutVarLen(body, e.tick - now);
        now = e.tick;
        for (uint8_t byte : e.bytes) body.append(static_cast<char>(byte));
    }
    // If `end` is earlier than the last event, the delta is 0 and the end of track sits at the
    // last event. For example, end 1920 with now 2000 gives 0.
    PutVarLen(body, std::max(end, now) - now);
    body.append(Meta(0x2f, {}));
    return TrackChunk(body);
}

// Header chunk: length 6, then format, track count and ticks per quarter note. The count includes
// the extra conductor track written before the given ones.
QByteArray Smf(const QString& title, int bpm, int beatsPerBar, const std::vector<Track>& tracks, uint32_t endTick) {
    QByteArray file("MThd");
    PutBe(file, 6, 4);
    PutBe(file, 1, 2);  // format 1
    PutBe(file, static_cast<uint32_t>(tracks.size() + 1), 2);
    PutBe(file, kTicksPerBeat, 2);

    QByteArray conductor;
    // Each lone zero byte in the conductor is the delta time 0 of the meta event that follows.
    conductor.append('\0');
    conductor.append(Meta(0x03, title.toLatin1()));
    conductor.append('\0');
    QByteArray tempo;
    // Tempo is given in microseconds per quarter note, in three bytes; 120 bpm gives 500000.
    PutBe(tempo, static_cast<uint32_t>(60000000 / bpm), 3);
    conductor.append(Meta(0x51, tempo));
    conductor.append('\0');
    QByteArray meter;
    // Time signature: numerator, denominator as a power of two, 24 MIDI clocks per metronome
    // click, and 8 thirty-second notes per quarter.
    meter.append(static_cast<char>(beatsPerBar));
    meter.append(static_cast<char>(2));  // the beat is a quarter note
    meter.append(static_cast<char>(24));
    meter.append(static_cast<char>(8));
    conductor.append(Meta(0x58, meter));
    // The conductor's end of track falls at endTick, written as one delta from tick 0.
    PutVarLen(conductor, endTick);
    conductor.append(Meta(0x2f, {}));
    file.append(TrackChunk(conductor));
    for (const Track& t : tracks) file.append(t.Chunk(endTick));
    return file;
}

// An odd-sized SMF gets a pad byte to keep the chunk even. The pad is not counted in the data size
// but is counted in the RIFF size. For example, a 101-byte SMF gives a 110-byte data chunk and a
// RIFF size of 114 (4 for "RMID").
QByteArray Rmi(const QByteArray& smf) {
    QByteArray data("data");
    PutLe(data, static_cast<uint32_t>(smf.size()));
    data.append(smf);
    if (smf.size() % 2) data.append('\0');
    QByteArray file("RIFF");
    PutLe(file, static_cast<uint32_t>(4 + data.size()));
    file.append("RMID");
    file.append(data);
    return file;
}

}  // namespace midi
