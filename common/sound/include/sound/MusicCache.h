// The music cache: each looping tune rendered once by the synthesizer, with the soundfont and settings
// it plays with, into a FLAC file in CacheDir(), which the mixer then streams for a fraction of the
// synthesizer's work. Lossless, so what is heard is what the synthesizer plays.
//
// A file is made in the background the first time a tune plays (the tune plays through the synthesizer
// meanwhile and changes over to the file, at the same place, once it is there). It holds the key of
// what it was rendered from (the tune's contents, the soundfont's identity, the synthesizer's settings,
// the sample rate); a file whose key differs is stale and made again. A file that does not decode
// completely to the checksum it carries is never played: the tune plays through the synthesizer and the
// file is made again. When no file can be written the tune plays through the synthesizer, as always.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace SOUND::cache {

// On by default. Off, every tune plays through the synthesizer (the benchmarks compare the two); a tune
// playing from its file goes on until it is played again.
void Enable(bool on);
bool Enabled();

// The key of a rendering of the Standard MIDI File `midi` with the soundfont at `soundFont` at `rate`
// frames a second: empty when the soundfont cannot be found.
std::string Key(std::string_view midi, const std::string& soundFont, int rate);

// The file a tune's rendering is kept in; `tunePath` names the tune (the file it was loaded from).
std::string FileFor(std::string_view tunePath);

// Checks a cache file through to its end: FLAC, 16-bit stereo at `rate`, carrying `key`, and decoding
// to every frame its header announces with the checksum it carries. Empty when it may be played, else
// the reason. `frames` receives the length of the tune when given.
std::string Check(const std::string& path, const std::string& key, int rate, int64_t* frames = nullptr);

// True while the tune playing comes from its cache file.
bool Streaming();

// A tune started from its cache file plays on an audio device of its own, with longer buffers than the
// mixer's (SDL's audio thread wakes less often), and the mixer closes while no effect sounds. This is
// SDL's name of that device, for the tunes started from now on; empty (the default) for the system's
// default device. SDL's disk driver writes to the file named: without a name it would write both
// devices to one file, so there the tune plays through the mixer.
void SetDevice(std::string name);

}  // namespace SOUND::cache
