// The show allocates nothing per frame: every part, after its first frame, draws
// without touching the heap. Counted with a replaced global operator new while the
// scripted player (no music library) and the in-memory display drive the show.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "base/asset_path.h"
#include "platform/console_input.h"
#include "platform/music_player.h"
#include "platform/offline/display_memory.h"
#include "program/startup.h"
#include "program/timeline.h"
#include "show_data.h"

namespace {

// Total calls through the replaced operator new; array new forwards here too, and relaxed ordering
// is enough because only the running total is read.
std::atomic<long> allocations{0};

}  // namespace

// Replaces the global operator new for the whole test binary, so every heap allocation in the
// process is counted. A zero size asks malloc for one byte, so a null result always means failure
// and throws.
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
// Each delete form frees with free to match the malloc above; the sized forms ignore the size.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Script frames per timeline entry, spread over the entry's span whatever its length.
constexpr int kFramesPerRow = 48;
// The clock assumes 5 s per 64-row pattern: absolute row 320 (order 5, row 0) gives 320 * 5.0 / 64
// = 25 s.
constexpr double kSecondsPerPattern = 5.0;
constexpr int kRowsPerPattern = 64;

// Frames spread evenly over each part's whole span, the clock running with the music.
std::vector<ScriptedMusicFrame> VisitEveryPart() {
  std::vector<ScriptedMusicFrame> script;
  // The last timeline entry is not spread; a single frame at (44, 1) is appended after the loop
  // instead.
  for (int i = 0; i < kTimelineRows - 1; ++i) {
    const TimelineEntry& entry = Timeline[i];
    const int first = int(entry.startOrder) * kRowsPerPattern + int(entry.startRow);
    const int end = int(entry.endOrder) * kRowsPerPattern + int(entry.endRow);
    for (int frame = 0; frame < kFramesPerRow; ++frame) {
      // Integer interpolation across the span: first 320, end 336, frame 24 gives 320 + 16 * 24 /
      // 48 = 328. Spans shorter than 48 rows repeat rows.
      const int row = first + (end - first) * frame / kFramesPerRow;
      const double seconds = row * kSecondsPerPattern / kRowsPerPattern;
      script.push_back({uint32_t(row / kRowsPerPattern), uint32_t(row % kRowsPerPattern),
                        int32_t(seconds * kMusicClockOne)});
    }
  }
  script.push_back({44, 1, int32_t(44 * kSecondsPerPattern * kMusicClockOne)});
  return script;
}

TEST(FrameAllocation, NoPartAllocatesAfterItsFirstFrame) {
  SetDataRoot(GeneratedData());
  const std::vector<ScriptedMusicFrame> script = VisitEveryPart();
  std::vector<long> countAtPresent;
  std::vector<int> rowAtPresent;
  // Reserved before the run so push_back inside the frame consumer never grows the vectors and
  // adds to the count it is measuring.
  countAtPresent.reserve(script.size() + 1);
  rowAtPresent.reserve(script.size() + 1);

  ShowPlatform platform;
  platform.makePlayer = [&] { return MakeScriptedMusicPlayer(script); };
  platform.makeConsole = [](int argc, const char* const* argv) -> std::unique_ptr<DisplayConsole> {
    return std::make_unique<MemoryDisplay>(argc, argv);
  };
  platform.keyWaiting = [] { return false; };
  platform.readKey = [] { return kNoKey; };
  platform.onConsoleReady = [&](DisplayConsole& console) {
    // The cast holds because makeConsole above always builds a MemoryDisplay.
    static_cast<MemoryDisplay&>(console).SetFrameConsumer([&](const uint32_t*, int, int) {
      countAtPresent.push_back(allocations.load());
      rowAtPresent.push_back(ActiveTimelineRow(musicPosition));
    });
  };
  const char* arguments[] = {"show", "nosound"};
  testing::internal::CaptureStdout();
  ASSERT_EQ(RunProgram(2, arguments, platform), 0);
  testing::internal::GetCapturedStdout();

  ASSERT_EQ(countAtPresent.size(), script.size());
  // A zero total by the first present would mean the replacement never ran.
  ASSERT_GT(countAtPresent.front(), 0) << "the counting operator new is not in use";
  for (size_t frame = 1; frame < countAtPresent.size(); ++frame) {
    // A change of active timeline row marks a part's first frame, which may allocate; every other
    // frame must add nothing.
    const bool firstFrameOfItsPart = rowAtPresent[frame] != rowAtPresent[frame - 1];
    if (firstFrameOfItsPart) continue;
    EXPECT_EQ(countAtPresent[frame] - countAtPresent[frame - 1], 0)
        << "timeline row " << rowAtPresent[frame] << ", frame " << frame;
  }
}

}  // namespace
