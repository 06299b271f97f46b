// chunk_writer.h - builds .3ds chunk trees in memory, little-endian.
//
// Open a chunk, write its own data, open and close its sub-chunks, close it: the
// length in its header is filled in when it closes. Raw() writes a header with any
// length at all, which is how tests build broken files.
//
//   ChunkWriter w;
//   w.Open(tds::kMain);
//   w.Open(tds::kVersion); w.U32(3); w.Close();
//   w.Close();
//   WriteFileBytes("x.3ds", w.Bytes());   // base/file_bytes.h
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

class ChunkWriter {
 public:
  void Open(uint16_t id);
  void Close();  // closes the innermost open chunk

  void U8(uint8_t value);
  void U16(uint16_t value);
  void U32(uint32_t value);
  void F32(float value);
  void Name(std::string_view text);  // the characters, then a zero byte
  void Raw(uint16_t id, uint32_t length);  // a header that nothing will fix up

  int OpenChunks() const { return static_cast<int>(open_.size()); }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  std::vector<size_t> open_;  // header offsets of the chunks not yet closed
};

