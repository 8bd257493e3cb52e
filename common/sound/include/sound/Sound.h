// Sound effects (LuWave) and music (LuMidi) on SDL2_mixer, and the application layer that opens the
// audio device. With no audio device everything stays silent and answers as if played.
//
// ".tgw" effects are RIFF WAV files. ".rmi" tunes are RIFF MIDI files: the Standard MIDI File inside
// their "data" chunk is played through FluidSynth with the General MIDI soundfont.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/LuString.h"
#include "common/WinApp.h"

namespace SOUND {
// Opens the audio device once (later calls, until CloseAudio, answer the first result). False when
// there is none; the library then stays silent and answers as if everything played.
bool OpenAudio();
// Stops everything and closes the device. Loaded effects and tunes stay loaded and play again after
// the next OpenAudio.
void CloseAudio();
// True when there is a device, whether the mixer runs now or Idle has closed it.
bool AudioOpen();
// Called now and then (about once a second) by the application's main loop, on the thread that plays
// the sounds, with the loop's millisecond clock. Once no effect has played and no tune has played or
// been paused for two seconds of that clock, the mixer closes, and with it SDL's audio thread, which
// would otherwise wake some 20 times a second for nothing. The next effect or tune opens it again.
// Once no tune has played or been paused for two seconds, the synthesizer and the soundfont it holds
// are freed, even while effects keep the mixer open; the next tune loads them again.
// Answers the milliseconds after which it next has such work (the loop should call again by then), 0
// when it has none until the next sound or tune.
uint32_t Idle(uint32_t nowMs);
// True while the mixer runs: not without a device, nor while Idle has it closed.
bool MixerRunning();
// True when tunes can be played (an audio device and a soundfont).
bool SupportsMusic();
// Extracts the Standard MIDI File from a RIFF RMID file's "data" chunk; a plain "MThd" file is
// answered as it is. False for anything else or a chunk that runs past the end.
bool UnwrapRmi(std::string_view file, std::string& midi);

// Why the last Create, LoadSong or Play failed: "<file>: <reason>" (empty before the first failure).
const LuString& LastError();
// Receives every such failure text as well. Without a handler the texts go to standard error.
using ErrorHandler = std::function<void(const LuString&)>;
void SetErrorHandler(ErrorHandler handler);
}  // namespace SOUND

class LuWave {
public:
    LuWave();
    ~LuWave();
    LuWave(const LuWave&) = delete;
    LuWave& operator=(const LuWave&) = delete;

    // Loads the effect; nonzero on success. A missing or unreadable file answers 0 and changes nothing.
    int Create(std::string_view path);
    // Starts the effect on a free channel (the oldest one playing when none is free), unless effects
    // are disabled or its file name is ignored; those cases, and a missing audio device, answer
    // nonzero as if it played. 0 only when nothing is loaded or the mixer refuses. Every caller
    // passes 0, 0, 0.
    int Play(int a = 0, int b = 0, int c = 0);
    bool IsLoaded() const;
    const LuString& FileName() const { return name_; }

    static void Enable(bool on);
    static bool IsEnabled();
    // The window that owns the sound output. Kept for the callers' sake: SDL needs none.
    static void RegisterWindow(void* window);
    // File names (without folder) of effects that must stay silent; compared in upper case.
    static void SetIgnoreList(const std::vector<LuString>& names);
    // Stops every effect and releases the mixer's effect channels.
    static void Uninit();

private:
    struct Chunk;
    std::unique_ptr<Chunk> chunk_;
    LuString name_;   // file name without folder, upper case
};

class LuMidi {
public:
    LuMidi();
    ~LuMidi();
    LuMidi(const LuMidi&) = delete;
    LuMidi& operator=(const LuMidi&) = delete;

    // Prepares music output; false when no tune can be played.
    bool Init();
    // Loads a ".rmi" (or plain ".mid") tune; nonzero on success. Failure changes nothing.
    int LoadSong(std::string_view path);
    // Plays the loaded tune from its start, looping for ever when `loop` is nonzero; it replaces
    // whatever tune was playing. While music is disabled the tune is only remembered: Enable starts
    // a remembered looping tune. The game passes 1, 0, 0, 0.
    int Play(int loop = 1, int a = 0, int b = 0, int c = 0);
    bool IsLoaded() const;

    static void Enable();
    // Stops the music at once; see Play.
    static void Disable();
    static bool IsEnabled();
    static void StopAll();
    static void PauseAll(bool paused);
    // 0..100; applies at once to what is playing.
    static void SetDefaultVolume(int volume);
    static int DefaultVolume();

private:
    struct Music;
    std::unique_ptr<Music> music_;
};

class LuSoundEnabledApp : public LuWinApp {
public:
    // Opens the audio device (the game goes on silent when there is none), then LuWinApp::Init.
    bool Init() override;
    // Stops all sound and closes the device, then LuWinApp::Uninit.
    void Uninit() override;
};
