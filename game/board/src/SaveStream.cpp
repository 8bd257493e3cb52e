// Saved-game bytes in memory.
#include "board/SaveStream.h"

namespace BOARD {

void SaveWriter::PutInt32(int32_t value) { PutUint32(static_cast<uint32_t>(value)); }

void SaveWriter::PutUint32(uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<char>(value >> shift & 0xFF));
}

void SaveWriter::PutByte(uint8_t value) { bytes_.push_back(static_cast<char>(value)); }

void SaveWriter::PutTile(const ROVIZ_TILE& tile) {
    uint8_t record[kTileRecordSize];
    StoreTile(tile, record);
    bytes_.append(reinterpret_cast<const char*>(record), kTileRecordSize);
}

bool SaveReader::ReadUint32(uint32_t& value) {
    if (Remaining() < 4) return false;
    value = 0;
    for (int k = 0; k < 4; ++k) {
        value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[offset_ + k])) << (8 * k);
    }
    offset_ += 4;
    return true;
}

bool SaveReader::ReadInt32(int32_t& value) {
    uint32_t raw = 0;
    if (!ReadUint32(raw)) return false;
    value = static_cast<int32_t>(raw);
    return true;
}

bool SaveReader::ReadByte(uint8_t& value) {
    if (Remaining() < 1) return false;
    value = static_cast<uint8_t>(bytes_[offset_++]);
    return true;
}

bool SaveReader::ReadTile(ROVIZ_TILE& tile) {
    if (Remaining() < static_cast<size_t>(kTileRecordSize)) return false;
    uint8_t record[kTileRecordSize];
    for (int k = 0; k < kTileRecordSize; ++k) record[k] = static_cast<uint8_t>(bytes_[offset_ + k]);
    offset_ += kTileRecordSize;
    tile = LoadTile(record);
    return true;
}

}  // namespace BOARD
