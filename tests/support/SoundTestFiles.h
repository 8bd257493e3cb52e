// Sound files the tests build themselves: a sine wave as RIFF WAVE, a short tune as a Standard MIDI
// File and its RIFF RMID wrapper, and the chunk helpers to break them on purpose.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace soundtest {

// A little-endian RIFF chunk: id, size, data and the pad byte after odd-sized data.
std::string RiffChunk(std::string_view id, std::string_view data);
// "RIFF" <size> <form> followed by the chunks as given.
std::string RiffFile(std::string_view form, std::string_view chunks);

// 16-bit mono PCM sine at 22050 Hz.
std::string SineWav(int hz, int milliseconds, int amplitude = 12000);

// A format 0 Standard MIDI File (96 ticks per quarter, 120 beats per minute) playing the notes one
// after the other, each for `ticks`, with the given General MIDI program.
std::string Smf(std::initializer_list<int> notes, int ticks = 96, int program = 0);
// The SMF in a RIFF RMID file, after an INFO list and an odd-sized display chunk.
std::string Rmi(std::string_view smf);

// The folder for the files of this test run: $SORVALY_TEST_TMP, else gtest's temporary folder.
std::string TempDir();
// Writes the bytes to TempDir()/name and returns the full path.
std::string WriteTempFile(std::string_view name, std::string_view bytes);

}  // namespace soundtest
