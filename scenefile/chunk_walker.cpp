/*
 * Reads a .3ds file's bytes held in the global sceneReader. WalkChunks steps through the chunks up
 * to an end offset, looks each id up in the active table, pushes it on openIds and runs the row's
 * handler. The handler reads its chunk's own data through the Read, Take and Skip calls here,
 * which are bounded by sceneReader.chunkEnd. Every failure goes to FileError. nodeKind is set by
 * the keyframer handlers and is not reset by a load.
 */
#include <cmath>
#include <cstdio>

#include "base/fatal.h"
#include "scenefile/chunk_ids.h"
#include "scenefile/tds_reader.h"

SceneReader sceneReader;
uint32_t nodeKind = 0;

namespace {

// Assembles size bytes from `at`, lowest byte first, with no bounds check of its own; for example
// the bytes 0x4D, 0x4D with size 2 give 0x4D4D.
uint32_t PeekLittleEndian(size_t at, int size) {
  uint32_t value = 0;
  for (int i = 0; i < size; ++i) {
    value |= static_cast<uint32_t>(sceneReader.bytes[at + i]) << (8 * i);
  }
  return value;
}

uint32_t ReadLittleEndian(int size) {
  // The check is against the handled chunk's end, not the file's, so a field cannot spill into the
  // next chunk.
  if (BytesLeft() < static_cast<uint64_t>(size)) {
    FileError("data runs past the end of its chunk");
  }
  const uint32_t value = PeekLittleEndian(sceneReader.position, size);
  sceneReader.position += size;
  return value;
}

const ChunkRow* FindRow(uint16_t id) {
  // The table ends at a row whose id is 0, and the first matching row wins.
  for (const ChunkRow* row = sceneReader.table; row->id != 0; ++row) {
    if (row->id == id) {
      return row;
    }
  }
  return nullptr;
}

std::string ChunkText(uint16_t id) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", id);
  return text;
}

}  // namespace

void FileError(std::string_view what) {
  Fatal(" file format error " + sceneReader.path + " (" + std::string(what) + ")");
}

uint16_t EnclosingChunk(int levels) {
  // openIds[depth - 1] is the chunk whose handler is running, because WalkChunks pushes before
  // calling it; with main, editor, object block and mesh open, EnclosingChunk(1) gives the object
  // block and EnclosingChunk(4) gives 0.
  const int index = sceneReader.depth - 1 - levels;
  return index >= 0 ? sceneReader.openIds[index] : 0;
}

// Handlers read their chunk's own data and return at its first sub-chunk. The
// sub-chunks are then walked inside the chunk's bounds with the same table, so every
// chunk with a row is handled in file order whatever its depth, and no chunk can
// claim bytes outside its parent.
void WalkChunks(size_t end) {
  while (sceneReader.position < end) {
    const size_t start = sceneReader.position;
    // This is checked before peeking, so the six header bytes lie inside the bounds.
    if (end - start < tds::kChunkHeaderSize) {
      FileError(end == sceneReader.bytes.size() ? "the file ends inside a chunk header"
                                           : "a chunk header runs past the end of its parent");
    }
    const uint16_t id = static_cast<uint16_t>(PeekLittleEndian(start, 2));
    const uint32_t length = PeekLittleEndian(start + 2, 4);
    // The length counts the header, so anything under 6 would put the next chunk's start inside or
    // before this header.
    if (length < tds::kChunkHeaderSize) {
      FileError("chunk " + ChunkText(id) + " is shorter than its header");
    }
    if (length > end - start) {
      FileError("chunk " + ChunkText(id) + (end == sceneReader.bytes.size()
                                                ? " runs past the end of the file"
                                                : " runs past the end of its parent"));
    }
    const size_t chunkEnd = start + length;
    const ChunkRow* row = FindRow(id);
    // A chunk with no row is skipped whole, its sub-chunks included.
    if (!row) {
      sceneReader.position = chunkEnd;
      continue;
    }
    // The check comes before the push, so openIds never holds more than kMaxChunkDepth entries.
    if (sceneReader.depth == kMaxChunkDepth) {
      FileError("chunks nested too deeply");
    }
    sceneReader.openIds[sceneReader.depth++] = id;
    sceneReader.position = start + tds::kChunkHeaderSize;
    // chunkEnd is set only for a handled chunk; a row without a handler is only descended into.
    if (row->handler) {
      sceneReader.chunkEnd = chunkEnd;
      row->handler();
    }
    // Sub-chunks start wherever the handler stopped reading, and the chunk is popped once they are
    // walked.
    WalkChunks(chunkEnd);
    --sceneReader.depth;
  }
}

uint64_t BytesLeft() { return sceneReader.chunkEnd - sceneReader.position; }

uint16_t ReadU16() { return static_cast<uint16_t>(ReadLittleEndian(2)); }

uint32_t ReadU32() { return ReadLittleEndian(4); }

float ReadFloat() { return FloatFromBits(ReadLittleEndian(4)); }

float ReadFiniteFloat() {
  const float value = ReadFloat();
  if (!std::isfinite(value)) {
    FileError("a coordinate is not a finite number");
  }
  return value;
}

VECTOR ReadPoint() { return DecodePoint(Take(kPointBytes)); }

VECTOR DecodePoint(const uint8_t* p) {
  const float x = LoadFloat(p);
  const float y = LoadFloat(p + 4);
  const float z = LoadFloat(p + 8);
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
    FileError("a coordinate is not a finite number");
  }
  // Swaps the file's y and z into the model's y-up axes.
  return {x, z, y};
}

std::string ReadName() {
  std::string name;
  for (;;) {
    if (BytesLeft() == 0) {
      FileError("a name runs past the end of its chunk");
    }
    const char c = static_cast<char>(sceneReader.bytes[sceneReader.position++]);
    if (c == 0) {
      return name;
    }
    if (name.size() == kNameBufferSize - 1) {
      FileError("a name is longer than 255 characters");
    }
    name.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
}

const uint8_t* Take(uint64_t count) {
  const uint8_t* data = sceneReader.bytes.data() + sceneReader.position;
  Skip(count);
  return data;
}

void Skip(uint64_t count) {
  if (BytesLeft() < count) {
    FileError("data runs past the end of its chunk");
  }
  sceneReader.position += count;
}
