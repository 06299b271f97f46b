/*
 * Keeps presented frames in memory instead of a window: ShowFrame records the pointer, counts it,
 * and passes it to an optional consumer.
 */
#include "platform/offline/display_memory.h"

MemoryDisplay::MemoryDisplay(int argc, const char* const* argv) { OpenFromArguments(argc, argv); }

MemoryDisplay::~MemoryDisplay() = default;

bool MemoryDisplay::OpenOutput(int, int, bool) { return true; }

void MemoryDisplay::CloseOutput() { presented_ = nullptr; }

void MemoryDisplay::ShowFrame(const uint32_t* shown) {
  presented_ = shown;
  ++presentCount_;
  if (consumer_) {
    consumer_(shown, kSurfaceWidth, kSurfaceHeight);
  }
}
