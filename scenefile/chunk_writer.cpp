/*
 * Appends little-endian fields to bytes_. Open writes a header with a zero length and pushes its
 * offset on open_, and Close pops the innermost offset and patches in the length of everything
 * written since.
 */
#include "scenefile/chunk_writer.h"

#include <cstring>

namespace {

void PutLittleEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) {
    bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
  }
}

}  // namespace

void ChunkWriter::Open(uint16_t id) {
  open_.push_back(bytes_.size());
  U16(id);
  U32(0);
}

void ChunkWriter::Close() {
  if (open_.empty()) {
    return;
  }
  const size_t start = open_.back();
  open_.pop_back();
  // The length counts the header, so Open(kVersion), U32(3), Close() gives 6 + 4 = 10; Close with
  // nothing open does nothing.
  PutLittleEndian(bytes_, start + 2, static_cast<uint32_t>(bytes_.size() - start), 4);
}

void ChunkWriter::U8(uint8_t value) { bytes_.push_back(value); }

void ChunkWriter::U16(uint16_t value) {
  bytes_.resize(bytes_.size() + 2);
  PutLittleEndian(bytes_, bytes_.size() - 2, value, 2);
}

void ChunkWriter::U32(uint32_t value) {
  bytes_.resize(bytes_.size() + 4);
  PutLittleEndian(bytes_, bytes_.size() - 4, value, 4);
}

void ChunkWriter::F32(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  U32(bits);
}

void ChunkWriter::Name(std::string_view text) {
  bytes_.insert(bytes_.end(), text.begin(), text.end());
  bytes_.push_back(0);
}

void ChunkWriter::Raw(uint16_t id, uint32_t length) {
  U16(id);
  U32(length);
}


