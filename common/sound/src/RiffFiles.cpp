// Reading the containers of the sound files: RIFF chunk lists (WAVE effects, RMID tunes) and the chunk
// structure of Standard MIDI Files. Every offset is checked against the size before it is used.
#include "SoundDetail.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "sound/Sound.h"

namespace SOUND::detail {
namespace {

uint32_t ReadLe32(std::string_view s, size_t at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data() + at);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint32_t ReadBe32(std::string_view s, size_t at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data() + at);
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

uint16_t ReadBe16(std::string_view s, size_t at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(s.data() + at);
    return uint16_t(p[0] << 8 | p[1]);
}

bool HasTag(std::string_view s, size_t at, const char* tag)
{
    return s.size() >= at + 4 && std::memcmp(s.data() + at, tag, 4) == 0;
}

// Walks the chunks of a RIFF file of the given form type ("WAVE", "RMID"). The walk is bounded by the
// file itself rather than the RIFF size field, which writers are known to get wrong; a chunk whose
// data runs past the end of the file is refused. Chunks of odd size are followed by a pad byte, which
// the last chunk of a file may lack.
class RiffReader {
public:
    RiffReader(std::string_view file, const char* form) : file_(file)
    {
        if (file.size() < 12 || !HasTag(file, 0, "RIFF") || !HasTag(file, 8, form))
            error_ = std::string("not a RIFF ") + form + " file";
    }

    const std::string& Error() const { return error_; }

    // The next chunk; false at the end of the file or on an error (then Error() says which).
    bool Next(std::string_view& id, std::string_view& data)
    {
        if (!error_.empty() || at_ >= file_.size())
            return false;
        if (file_.size() - at_ < 8) {
            error_ = "chunk header cut short at the end of the file";
            return false;
        }
        const uint32_t size = ReadLe32(file_, at_ + 4);
        if (size > file_.size() - at_ - 8) {
            error_ = "chunk runs past the end of the file";
            return false;
        }
        id = file_.substr(at_, 4);
        data = file_.substr(at_ + 8, size);
        at_ += 8 + Padded(size);
        return true;
    }

private:
    static size_t Padded(uint32_t size) { return size_t(size) + (size & 1); }

    std::string_view file_;
    size_t at_ = 12;
    std::string error_;
};

}  // namespace

std::string CheckWave(std::string_view file)
{
    RiffReader riff(file, "WAVE");
    std::string_view id, data;
    bool haveFormat = false;
    while (riff.Next(id, data)) {
        if (id == "fmt ") {
            if (data.size() < 16)
                return "\"fmt \" chunk shorter than 16 bytes";
            haveFormat = true;
        } else if (id == "data") {
            return haveFormat ? "" : "\"data\" chunk before any \"fmt \" chunk";
        }
    }
    if (!riff.Error().empty())
        return riff.Error();
    return haveFormat ? "no \"data\" chunk" : "no \"fmt \" chunk";
}

std::string UnwrapRmi(std::string_view file, std::string& midi)
{
    if (HasTag(file, 0, "MThd")) {
        midi.assign(file);
        return {};
    }
    RiffReader riff(file, "RMID");
    std::string_view id, data;
    while (riff.Next(id, data)) {
        if (id == "data") {
            if (!HasTag(data, 0, "MThd"))
                return "\"data\" chunk holds no Standard MIDI File";
            midi.assign(data);
            return {};
        }
    }
    return riff.Error().empty() ? "no \"data\" chunk" : riff.Error();
}

std::string CheckSmf(std::string_view midi)
{
    if (!HasTag(midi, 0, "MThd") || midi.size() < 14)
        return "MIDI header cut short";
    const uint32_t headerSize = ReadBe32(midi, 4);
    if (headerSize < 6 || headerSize > midi.size() - 8)
        return "MIDI header of a bad size";
    const uint16_t format = ReadBe16(midi, 8);
    const uint16_t tracks = ReadBe16(midi, 10);
    const uint16_t division = ReadBe16(midi, 12);
    if (format > 2)
        return "unknown MIDI file format";
    if (tracks == 0)
        return "MIDI file without tracks";
    if (division == 0)
        return "MIDI time division of 0";

    // Chunks other than "MTrk" are allowed by the format and skipped.
    size_t at = 8 + size_t(headerSize);
    unsigned found = 0;
    while (found < tracks) {
        if (midi.size() - at < 8)
            return "fewer tracks than the MIDI header announces";
        const uint32_t size = ReadBe32(midi, at + 4);
        if (size > midi.size() - at - 8)
            return "MIDI track runs past the end of the file";
        if (HasTag(midi, at, "MTrk"))
            ++found;
        at += 8 + size_t(size);
    }
    return {};
}

}  // namespace SOUND::detail

bool SOUND::UnwrapRmi(std::string_view file, std::string& midi)
{
    return detail::UnwrapRmi(file, midi).empty();
}
