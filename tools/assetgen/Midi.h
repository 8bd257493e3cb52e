// Standard MIDI files for the music: tracks of timed events, written as a format 1 file and wrapped
// in the RIFF "RMID" form of the game's ".rmi" tunes.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace midi {

constexpr int kTicksPerBeat = 480;
constexpr int kDrumChannel = 9;

class Track {
public:
    Track(QString name, int channel) : name_(std::move(name)), channel_(channel) {}

    int Channel() const { return channel_; }
    void Program(uint32_t tick, int program);
    void Control(uint32_t tick, int controller, int value);
    // A note from `tick` for `length` ticks. Notes outside 0..127 are an error (std::logic_error).
    void Note(uint32_t tick, int key, int velocity, uint32_t length);

    // The track chunk ("MTrk") with its name and an end of track at `end` (or at the last event, if
    // later). Events at one tick keep the order note-offs, controllers and programs, note-ons.
    QByteArray Chunk(uint32_t end) const;
    uint32_t LastTick() const;

private:
    struct Event {
        uint32_t tick;
        int order;  // among events at the same tick
        std::vector<uint8_t> bytes;
    };
    QString name_;
    int channel_;
    std::vector<Event> events_;
};

// A format 1 file: a first track with the tempo (beats per minute), the meter (beats per bar, in
// quarter notes) and the title, then the given tracks; every track ends at `endTick`.
QByteArray Smf(const QString& title, int bpm, int beatsPerBar, const std::vector<Track>& tracks, uint32_t endTick);
// "RIFF" <size> "RMID" "data" <size> <smf>.
QByteArray Rmi(const QByteArray& smf);

}  // namespace midi
