// display_memory.h - the console for offline rendering: frames go to memory.
//
// Every open succeeds (any known format, any size); the picture is converted to the
// chosen depth exactly as the window would show it and kept at 320x240, whatever the
// size asked for. Each presented frame is handed to the consumer, if one is set:
//
//   MemoryDisplay console(argc, argv);
//   console.SetFrameConsumer([&](const uint32_t* pixels, int w, int h) { encoder.Add(pixels, w, h); });
//   ... console.Present(); WritePng("frame.png", console.PresentedFrame(), kSurfaceWidth, kSurfaceHeight);
#pragma once

#include <cstdint>
#include <functional>

#include "platform/display.h"

class MemoryDisplay final : public DisplayConsole {
 public:
  using FrameConsumer = std::function<void(const uint32_t* pixels, int width, int height)>;

  explicit MemoryDisplay(int argc = 0, const char* const* argv = nullptr);
  ~MemoryDisplay() override;

  // Called once per Present with the converted frame, valid until the next Present.
  void SetFrameConsumer(FrameConsumer consumer) { consumer_ = std::move(consumer); }

  // The last presented frame (kSurfacePixels of 0x00RRGGBB); nullptr before the first.
  const uint32_t* PresentedFrame() const { return presented_; }
  int64_t PresentCount() const { return presentCount_; }

 protected:
  bool OpenOutput(int width, int height, bool scaled) override;
  void CloseOutput() override;
  void ShowFrame(const uint32_t* shown) override;

 private:
  FrameConsumer consumer_;
  const uint32_t* presented_ = nullptr;
  int64_t presentCount_ = 0;
};
