// The module against the show that plays it: the positions the timeline switches
// at, the time each part's pictures need, notes that end, a quiet end, and the
// loudness of each stretch, rendered with the music library as the show plays it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <libopenmpt/libopenmpt.hpp>
#include <numbers>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "effects/parts.h"
#include "show/frame.h"
#include "tools/gendata/music.h"
#include "tools/gendata/picture_set.h"
#include "tools/gendata/xm_writer.h"

namespace {

constexpr int kRate = 44100;  // the show's mixing rate
constexpr int kLastOrder = 44;
constexpr double kFramesPerSecond = 60;  // the show draws one frame per 1/60 s of music

using Position = std::pair<int, int>;  // order, row

// Where the show's timeline switches from one part to the next, and where it ends.
constexpr Position kTimelinePositions[] = {{0, 1},  {5, 0},  {8, 0},  {11, 0}, {12, 0}, {15, 0},
                                           {20, 0}, {22, 0}, {25, 0}, {30, 0}, {32, 0}, {35, 0},
                                           {36, 0}, {37, 0}, {39, 0}, {44, 0}, {44, 1}};

const std::vector<uint8_t>& ModuleBytes() {
  static const std::vector<uint8_t> bytes = xm::Encode(ComposeMusic());
  return bytes;
}

// As the show's player sets it up: no dither, so every run renders the same samples.
void QuietDither(openmpt::module& mod) { mod.ctl_set_integer("dither", 0); }

double PlayerSecondsAt(Position p) {
  static openmpt::module mod(ModuleBytes());
  return mod.set_position_order_row(p.first, p.second);
}

// The song from its start to (44, 1), as the show hears it, with the position of
// every block of samples.
struct Rendering {
  std::vector<float> left, right;
  std::vector<Position> positionOfBlock;
  static constexpr size_t kBlock = 256;
};

const Rendering& Rendered() {
  static const Rendering rendering = [] {
    Rendering r;
    openmpt::module mod(ModuleBytes());
    QuietDither(mod);
    std::vector<float> left(Rendering::kBlock), right(Rendering::kBlock);
    const Position end{kLastOrder, 1};
    for (;;) {
      const Position at{mod.get_current_order(), mod.get_current_row()};
      if (at >= end || at.first < 0) break;
      const size_t got = mod.read(kRate, Rendering::kBlock, left.data(), right.data());
      if (got == 0) break;
      r.positionOfBlock.push_back(at);
      r.left.insert(r.left.end(), left.begin(), left.begin() + long(got));
      r.right.insert(r.right.end(), right.begin(), right.begin() + long(got));
    }
    return r;
  }();
  return rendering;
}

// ITU-R BS.1770 loudness: both channels through the K filter (a high shelf and a
// high pass), mean square over a window, -0.691 + 10 log10 of the sum.
class KWeighted {
 public:
  explicit KWeighted(double rate) {
    const double shelfK = std::tan(std::numbers::pi * 1681.974450955533 / rate), shelfQ = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0), vb = std::pow(vh, 0.4996667741545416);
    const double shelfA0 = 1.0 + shelfK / shelfQ + shelfK * shelfK;
    shelf_ = {(vh + vb * shelfK / shelfQ + shelfK * shelfK) / shelfA0, 2.0 * (shelfK * shelfK - vh) / shelfA0,
              (vh - vb * shelfK / shelfQ + shelfK * shelfK) / shelfA0, 2.0 * (shelfK * shelfK - 1.0) / shelfA0,
              (1.0 - shelfK / shelfQ + shelfK * shelfK) / shelfA0};
    const double passK = std::tan(std::numbers::pi * 38.13547087602444 / rate), passQ = 0.5003270373238773;
    const double passA0 = 1.0 + passK / passQ + passK * passK;
    pass_ = {1.0, -2.0, 1.0, 2.0 * (passK * passK - 1.0) / passA0, (1.0 - passK / passQ + passK * passK) / passA0};
  }
  // Squares of the filtered samples of one channel.
  std::vector<double> Squares(const std::vector<float>& in) const {
    std::vector<double> out(in.size());
    Biquad a{shelf_}, b{pass_};
    for (size_t i = 0; i < in.size(); ++i) {
      const double y = b.Step(a.Step(in[i]));
      out[i] = y * y;
    }
    return out;
  }

 private:
  struct Coefficients {
    double b0, b1, b2, a1, a2;
  };
  struct Biquad {
    Coefficients c;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Step(double x) {
      const double y = c.b0 * x + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2;
      x2 = x1, x1 = x, y2 = y1, y1 = y;
      return y;
    }
  };
  Coefficients shelf_{}, pass_{};
};

// Running sums of the K-weighted power of both channels, for loudness over any span.
class LoudnessMeter {
 public:
  explicit LoudnessMeter(const Rendering& r) : sum_(r.left.size() + 1, 0.0) {
    const KWeighted k(kRate);
    const std::vector<double> left = k.Squares(r.left), right = k.Squares(r.right);
    for (size_t i = 0; i < left.size(); ++i) sum_[i + 1] = sum_[i] + left[i] + right[i];
  }
  size_t Frames() const { return sum_.size() - 1; }
  double Lufs(size_t first, size_t end) const {
    return -0.691 + 10.0 * std::log10((sum_[end] - sum_[first]) / double(end - first) + 1e-20);
  }
  // The loudest momentary (400 ms) loudness of any window inside [first, end),
  // stepped by 100 ms as meters show it.
  double LoudestMomentary(size_t first, size_t end) const {
    const size_t window = kRate * 2 / 5, hop = kRate / 10;
    double loudest = -100;
    for (size_t at = first; at + window <= std::min(end, Frames()); at += hop)
      loudest = std::max(loudest, Lufs(at, at + window));
    return loudest;
  }
  // The spread of short-term (3 s) loudness, 10th to 95th percentile, after the
  // absolute (-70 LUFS) and relative (-20 LU) gates.
  double LoudnessRange() const {
    const size_t window = 3 * kRate, hop = kRate / 10;
    std::vector<double> shortTerm;
    for (size_t at = 0; at + window <= Frames(); at += hop)
      if (const double l = Lufs(at, at + window); l > -70.0) shortTerm.push_back(l);
    double power = 0;
    for (double l : shortTerm) power += std::pow(10.0, l / 10.0);
    const double gate = 10.0 * std::log10(power / double(shortTerm.size())) - 20.0;
    std::erase_if(shortTerm, [&](double l) { return l < gate; });
    std::sort(shortTerm.begin(), shortTerm.end());
    auto percentile = [&](double p) { return shortTerm[size_t(p * double(shortTerm.size() - 1) + 0.5)]; };
    return percentile(0.95) - percentile(0.10);
  }

 private:
  std::vector<double> sum_;
};

TEST(MusicFit, EveryTimelinePositionIsReachedInOrder) {
  const Rendering& r = Rendered();
  const std::set<Position> reached(r.positionOfBlock.begin(), r.positionOfBlock.end());
  double previous = -1;
  for (const Position& p : kTimelinePositions) {
    SCOPED_TRACE(testing::Message() << "(" << p.first << ", " << p.second << ")");
    if (p != Position{kLastOrder, 1}) {
      EXPECT_TRUE(reached.count(p));
    }
    const double at = PlayerSecondsAt(p);
    EXPECT_GT(at, previous);
    previous = at;
  }
  EXPECT_EQ(r.positionOfBlock.back(), (Position{kLastOrder, 0}));  // rendered up to (44, 1)
  // The player's clock agrees with the tempo map the score was written to (within
  // the 0.1 % it loses by counting ticks in whole samples).
  for (int order = 0; order <= kLastOrder; ++order)
    EXPECT_NEAR(PlayerSecondsAt({order, 0}), SecondsAt(order), 1e-3 * SecondsAt(order) + 1e-3) << order;
}

// What each part needs of the music's clock, from the part's own timer: the
// seconds of picture it has, and the slack allowed after it before its row ends.
TEST(MusicFit, EveryPartsPicturesLastItsRow) {
  using namespace part_clock;
  auto span = [](Position from, Position to) { return PlayerSecondsAt(to) - PlayerSecondsAt(from); };
  auto bar = [](int order) { return 32 * RowSeconds(order); };
  struct Need {
    const char* part;
    Position from, to;
    double pictureSeconds;  // from the part's first frame
    double slackSeconds;    // picture end to row end, at most
  };
  const Need needs[] = {
      {"intro panorama at rest", {0, 1}, {5, 0}, kIntroPanoramaStop / kIntroUnitsPerSecond, 1.0},
      {"last credit", {15, 0}, {20, 0}, kCreditsGone / kCreditsUnitsPerSecond, bar(19)},
      {"ground scene's falling column", {32, 0}, {35, 0}, (kGroundTextStart + kFrameHeight) / kGroundUnitsPerSecond,
       0.25},
      {"finale's scene", {39, 0}, {44, 0}, kFinaleSceneGone / kFinaleUnitsPerSecond, bar(43)},
  };
  for (const Need& n : needs) {
    SCOPED_TRACE(n.part);
    const double row = span(n.from, n.to);
    EXPECT_GE(row, n.pictureSeconds - 1.0 / 60);
    EXPECT_LE(row - n.pictureSeconds, n.slackSeconds);
  }
  // The fastest of the text columns must not run out of its picture within a row.
  const double columnHeight = art::MakeScroll5().height;
  const double columnRise = kFastColumnSpeed * kColumnsUnitsPerSecond;  // pixels per second
  for (auto [from, to] : {std::pair{Position{5, 0}, Position{8, 0}}, {{25, 0}, {30, 0}}, {{36, 0}, {37, 0}}})
    EXPECT_LT(span(from, to), (columnHeight - kFrameHeight) / columnRise);
  // The twist's text restarts on the first 60 Hz frame whose e passes the loop's
  // length: each of its orders holds one loop, give or take a frame.
  const double loopFrames = std::floor(kTwistLoopLength * kFramesPerSecond / kTwistUnitsPerSecond) + 1;
  for (int order : {20, 21})
    EXPECT_NEAR(span({order, 0}, {order + 1, 0}), loopFrames / kFramesPerSecond, 1.0 / kFramesPerSecond) << order;
}

// Sustained (looping) voices must be released: a held note longer than this is a
// drone under whatever the harmony does next. The longest the score holds is a
// pad chord through one order (4.9 s). The wind, a noise with no pitch to clash,
// may lie under the whole intro (23.1 s).
constexpr double kLongestHeldNote = 6.0;
constexpr double kLongestWind = 24.0;

TEST(MusicFit, EverySustainedNoteIsReleased) {
  const xm::Module song = ComposeMusic();
  std::vector<bool> loops(song.instruments.size() + 1, false);
  for (size_t i = 0; i < song.instruments.size(); ++i)
    loops[i + 1] = !song.instruments[i].samples.empty() && song.instruments[i].samples[0].loop != xm::Loop::kNone;
  struct Voice {
    uint8_t instrument = 0;
    bool sounding = false;
    double since = 0;
    Position from{};
  };
  std::vector<Voice> voices(size_t(song.channels));
  double seconds = 0, rowSeconds = song.speed * 2.5 / song.bpm;
  int speed = song.speed;
  auto check = [&](const Voice& v, int channel, Position to) {
    if (!v.sounding || !loops[v.instrument]) return;
    const double limit = song.instruments[v.instrument - 1].name == "wind" ? kLongestWind : kLongestHeldNote;
    EXPECT_LE(seconds - v.since, limit) << "channel " << channel << " instrument " << int(v.instrument) << " from ("
                                        << v.from.first << ", " << v.from.second << ") to (" << to.first << ", "
                                        << to.second << ")";
  };
  for (int order = 0; order <= kLastOrder; ++order) {
    const xm::Pattern& p = song.patterns[song.orders[size_t(order)]];
    for (int row = 0; row < p.rows; ++row) {
      for (int channel = 0; channel < p.channels; ++channel) {
        const xm::Cell& c = p.at(row, channel);
        if (c.effect == xm::kSetSpeed && c.param >= 0x20) rowSeconds = speed * 2.5 / c.param;
        if (c.effect == xm::kSetSpeed && c.param > 0 && c.param < 0x20) {
          rowSeconds *= double(c.param) / speed;
          speed = c.param;
        }
        Voice& v = voices[size_t(channel)];
        if (c.instrument) v.instrument = c.instrument;
        if (c.note == xm::kKeyOff) {
          check(v, channel, {order, row});
          v.sounding = false;
        } else if (c.note) {
          check(v, channel, {order, row});
          v = {v.instrument, true, seconds, {order, row}};
        }
      }
      seconds += rowSeconds;
    }
  }
  // Past the show's end nothing may still be waiting for its release.
  for (size_t channel = 0; channel < voices.size(); ++channel)
    EXPECT_FALSE(voices[channel].sounding && loops[voices[channel].instrument]) << "channel " << channel;
}

// The half second before (44, 1), where the show stops, is the end of the last chord's
// decay: quieter than this, in dBFS.
constexpr double kEndPeakDb = -45.0;

TEST(MusicFit, TheShowEndsInQuiet) {
  const Rendering& r = Rendered();
  const size_t window = kRate / 2;
  ASSERT_GT(r.left.size(), window);
  float peak = 0;
  for (size_t i = r.left.size() - window; i < r.left.size(); ++i)
    peak = std::max({peak, std::fabs(r.left[i]), std::fabs(r.right[i])});
  EXPECT_LT(20.0 * std::log10(peak + 1e-9), kEndPeakDb);
}

// Integrated loudness (LUFS, ungated) and peak of each stretch: a quiet intro, the
// credits clearly below the driving stretches, the finale the loudest.
const LoudnessMeter& Meter() {
  static const LoudnessMeter meter(Rendered());
  return meter;
}

// The first sample of every order, and the rendering's end for the order after the last.
const std::vector<size_t>& FirstFrameOfOrders() {
  static const std::vector<size_t> firstFrame = [] {
    const Rendering& r = Rendered();
    std::vector<size_t> first(kLastOrder + 2, r.left.size());
    for (size_t block = r.positionOfBlock.size(); block-- > 0;)
      first[size_t(r.positionOfBlock[block].first)] = block * Rendering::kBlock;
    return first;
  }();
  return firstFrame;
}

TEST(MusicFit, LoudnessHasTheShapeOfTheShow) {
  struct Stretch {
    const char* name;
    int firstOrder, lastOrder;
    double lowest, highest;  // LUFS
  };
  const Stretch stretches[] = {
      {"intro", 0, 4, -30, -20},     {"warp scene", 5, 7, -22, -16},   {"number warp", 8, 10, -22, -16},
      {"lattice", 11, 11, -24, -17}, {"blob", 12, 14, -22, -16},       {"credits", 15, 19, -28, -21},
      {"twist", 20, 21, -22, -16},   {"collapse", 22, 24, -22, -16},   {"scroll scene", 25, 29, -22, -16},
      {"tunnel", 30, 31, -22, -16},  {"ground", 32, 34, -21, -15},     {"spiral", 35, 35, -23, -16},
      {"feedback", 36, 36, -24, -17}, {"build", 37, 37, -22, -16},      {"run-up", 38, 38, -22, -16},
      {"finale", 39, 42, -18, -13},
  };
  const Rendering& r = Rendered();
  const LoudnessMeter& meter = Meter();
  const std::vector<size_t>& firstFrame = FirstFrameOfOrders();
  double finale = 0, loudestElse = -100, credits = 0, driving = -100;
  for (const Stretch& s : stretches) {
    const size_t first = firstFrame[size_t(s.firstOrder)], end = firstFrame[size_t(s.lastOrder + 1)];
    float peak = 0;
    for (size_t i = first; i < end; ++i) peak = std::max({peak, std::fabs(r.left[i]), std::fabs(r.right[i])});
    const double lufs = meter.Lufs(first, end);
    std::printf("%-13s orders %2d-%2d  %6.2f s  %6.1f LUFS  peak %6.1f dBFS\n", s.name, s.firstOrder, s.lastOrder,
                double(end - first) / kRate, lufs, 20.0 * std::log10(peak));
    EXPECT_GE(lufs, s.lowest) << s.name;
    EXPECT_LE(lufs, s.highest) << s.name;
    EXPECT_LT(peak, 0.9f) << s.name << ": no clipping, and headroom for the player's mixing";
    if (std::string_view(s.name) == "finale") {
      finale = lufs;
    } else {
      loudestElse = std::max(loudestElse, lufs);
    }
    if (std::string_view(s.name) == "credits") credits = lufs;
    if (s.firstOrder >= 20 && s.lastOrder <= 34) driving = std::max(driving, lufs);
  }
  EXPECT_GT(finale, loudestElse + 0.5) << "the finale is the loudest stretch";
  EXPECT_LT(credits, driving - 4.0) << "the credits are clearly quieter";
  const double range = meter.LoudnessRange();
  std::printf("loudness range %.1f LU\n", range);
  EXPECT_GE(range, 6.0);
  EXPECT_LE(range, 10.0);
}


// The finale arrives on its first row: the loudest moment of its first bar stands
// clearly above the loudest moment of the run-up, however the run-up climbs.
constexpr double kArrivalLift = 2.0;  // LU, momentary loudness

TEST(MusicFit, TheFinaleArrivesAboveTheRunUp) {
  const LoudnessMeter& meter = Meter();
  const std::vector<size_t>& firstFrame = FirstFrameOfOrders();
  const size_t arrival = firstFrame[39];
  const size_t firstBar = arrival + size_t(32 * RowSeconds(39) * kRate);
  const double runUp = meter.LoudestMomentary(firstFrame[38], arrival);
  const double finale = meter.LoudestMomentary(arrival, firstBar);
  std::printf("momentary: run-up %.1f LUFS, finale's first bar %.1f LUFS, lift %.1f LU\n", runUp, finale,
              finale - runUp);
  EXPECT_GE(finale - runUp, kArrivalLift);
}

}  // namespace
