// The bytes of a saved game in memory: little-endian numbers, one byte per flag, tile records in their
// disk layout. A saved game is built whole before the file is replaced, and read whole and checked
// before anything of it is applied, so neither a failed save nor a failed load leaves a half-done job.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "board/Tile.h"

namespace BOARD {

class SaveWriter {
public:
    void PutInt32(int32_t value);
    void PutUint32(uint32_t value);
    void PutByte(uint8_t value);
    void PutTile(const ROVIZ_TILE& tile);

    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// Reads over bytes it does not own; they must outlive the reader. Every read takes exactly its item
// or, when fewer bytes are left, takes nothing and answers false.
class SaveReader {
public:
    explicit SaveReader(std::string_view bytes) : bytes_(bytes) {}

    bool ReadInt32(int32_t& value);
    bool ReadUint32(uint32_t& value);
    bool ReadByte(uint8_t& value);
    bool ReadTile(ROVIZ_TILE& tile);

    size_t Offset() const { return offset_; }
    size_t Remaining() const { return bytes_.size() - offset_; }
    // Gives up the rest of the bytes, as a read that came up short at the end of a file does.
    void SkipToEnd() { offset_ = bytes_.size(); }

private:
    std::string_view bytes_;
    size_t offset_ = 0;
};

}  // namespace BOARD
