/*
 * Reduces a true-colour bitmap to an indexed picture of at most 255 colours, with black alone at
 * index 0. It counts each non-black colour, merging them into 6-bit-per-channel buckets when there
 * are too many, and sorts the list so results never follow hash order. A short list becomes the
 * palette as it is. A longer one is split into boxes by MedianCut, whose weighted means seed a few
 * k-means rounds that use the same weighted Distance as Nearest.
 */
#include "tools/gendata/picture_quantise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace art {

namespace {

// Palette slots left after black. MedianCut stops at this many boxes, so indices run from 1 to 255
// and fit a uint8_t.
constexpr int kColours = 255;          // index 0 is black, reserved
constexpr int kRefinementRounds = 4;
// Above this many distinct colours the palette is chosen from 6-bit-per-channel
// buckets (their weighted means), which keeps a big gradient-rich picture fast.
constexpr size_t kMaxExactEntries = 16384;
// Perceptual weights of red, green and blue in the colour distance.
constexpr std::array<int64_t, 3> kWeight = {3, 4, 2};

// One distinct colour, or a bucket's rounded mean, with the number of pixels it stands for. The
// count is always at least 1.
struct Entry {
  std::array<int, 3> rgb;
  uint32_t count;
};

// A total order, so sorting never depends on where the hash map put things.
bool EntryOrder(const Entry& a, const Entry& b) { return a.rgb != b.rgb ? a.rgb < b.rgb : a.count < b.count; }

std::array<int, 3> Channels(uint32_t c) {
  return {static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>(c & 0xFF)};
}

// Weighted squared distance. A red difference of 10 costs 300, green costs 400 and blue 200. The
// largest possible sum, 9 × 255², stays far inside int64_t.
int64_t Distance(const std::array<int, 3>& a, const std::array<int, 3>& b) {
  int64_t sum = 0;
  for (int i = 0; i < 3; ++i) sum += kWeight[i] * (a[i] - b[i]) * (a[i] - b[i]);
  return sum;
}

// A box of the median cut. It holds the entries [begin, end), the axis with the widest weighted
// spread, that spread, and the box's total pixel count.
struct Cut {
  size_t begin, end;  // into the entry list
  int axis;
  int range;
  uint64_t weight;
};

Cut Measure(std::vector<Entry>& entries, size_t begin, size_t end) {
  std::array<int, 3> low{255, 255, 255}, high{0, 0, 0};
  uint64_t weight = 0;
  for (size_t i = begin; i < end; ++i) {
    for (int c = 0; c < 3; ++c) {
      low[c] = std::min(low[c], entries[i].rgb[c]);
      high[c] = std::max(high[c], entries[i].rgb[c]);
    }
    weight += entries[i].count;
  }
  Cut cut{begin, end, 0, 0, weight};
  for (int c = 0; c < 3; ++c) {
    // Spreads are scaled by the channel weights, so a red spread of 100 (300) loses to a green
    // spread of 80 (320). On a tie the lower channel is kept.
    const int range = (high[c] - low[c]) * static_cast<int>(kWeight[c]);
    if (range > cut.range) {
      cut.range = range;
      cut.axis = c;
    }
  }
  return cut;
}

std::vector<std::array<int, 3>> MedianCut(std::vector<Entry>& entries) {
  std::vector<Cut> cuts{Measure(entries, 0, entries.size())};
  while (static_cast<int>(cuts.size()) < kColours) {
    // Split the box where the most pixels see the widest spread.
    size_t best = cuts.size();
    double bestScore = 0;
    for (size_t i = 0; i < cuts.size(); ++i) {
      // A single-entry box cannot split. A box whose entries all share one point has range 0 and
      // so score 0, so it is never chosen either.
      if (cuts[i].end - cuts[i].begin < 2) continue;
      const double score = static_cast<double>(cuts[i].range) * std::sqrt(static_cast<double>(cuts[i].weight));
      if (score > bestScore) {
        bestScore = score;
        best = i;
      }
    }
    if (best == cuts.size()) break;
    const Cut cut = cuts[best];
    const int axis = cut.axis;
    std::sort(entries.begin() + static_cast<std::ptrdiff_t>(cut.begin),
              entries.begin() + static_cast<std::ptrdiff_t>(cut.end), [axis](const Entry& a, const Entry& b) {
                return a.rgb[axis] != b.rgb[axis] ? a.rgb[axis] < b.rgb[axis] : EntryOrder(a, b);
              });
    uint64_t seen = 0;
    size_t middle = cut.begin + 1;
    // Splits after the first entry where the running count reaches half the weight. Stopping at
    // end - 1 keeps both halves non-empty. For example, counts 5, 1, 1, 3 (weight 10) split after
    // the first entry.
    for (size_t i = cut.begin; i < cut.end - 1; ++i) {
      seen += entries[i].count;
      middle = i + 1;
      if (seen * 2 >= cut.weight) break;
    }
    cuts[best] = Measure(entries, cut.begin, middle);
    cuts.push_back(Measure(entries, middle, cut.end));
  }
  std::vector<std::array<int, 3>> colours;
  for (const Cut& cut : cuts) {
    std::array<uint64_t, 3> sum{};
    for (size_t i = cut.begin; i < cut.end; ++i) {
      for (int c = 0; c < 3; ++c) sum[c] += static_cast<uint64_t>(entries[i].rgb[c]) * entries[i].count;
    }
    std::array<int, 3> mean{};
    // Weighted mean, rounded to nearest. The weight is never zero, because every box holds at
    // least one entry.
    for (int c = 0; c < 3; ++c) mean[c] = static_cast<int>((sum[c] + cut.weight / 2) / cut.weight);
    colours.push_back(mean);
  }
  return colours;
}

// Finds the closest colour by Distance. On a tie the lower index wins.
size_t Nearest(const std::vector<std::array<int, 3>>& colours, const std::array<int, 3>& rgb) {
  size_t best = 0;
  int64_t bestDistance = INT64_MAX;
  for (size_t i = 0; i < colours.size(); ++i) {
    const int64_t d = Distance(colours[i], rgb);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

}  // namespace

IndexedPicture QuantiseTo256(const Bitmap& picture) {
  std::unordered_map<uint32_t, uint32_t> histogram;
  for (uint32_t p : picture.pixels) {
    if (p != 0) ++histogram[p & 0xFFFFFF];
  }
  std::vector<Entry> entries;
  if (histogram.size() <= kMaxExactEntries) {
    for (const auto& [colour, count] : histogram) entries.push_back({Channels(colour), count});
  } else {
    std::unordered_map<uint32_t, std::array<uint64_t, 4>> buckets;  // red, green, blue sums, count
    for (const auto& [colour, count] : histogram) {
      // Keeps the top 6 bits of each channel, which gives at most 262144 buckets. The means are
      // still taken from the full 8-bit values.
      auto& b = buckets[(colour >> 2) & 0x3F3F3F];
      const std::array<int, 3> rgb = Channels(colour);
      for (int c = 0; c < 3; ++c) b[c] += static_cast<uint64_t>(rgb[c]) * count;
      b[3] += count;
    }
    for (const auto& [key, b] : buckets) {
      std::array<int, 3> mean{};
      for (int c = 0; c < 3; ++c) mean[c] = static_cast<int>((b[c] + b[3] / 2) / b[3]);
      entries.push_back({mean, static_cast<uint32_t>(b[3])});
    }
  }
  // The hash map's order is not fixed; the cut must not depend on it.
  std::sort(entries.begin(), entries.end(), EntryOrder);

  std::vector<std::array<int, 3>> colours;
  if (static_cast<int>(entries.size()) <= kColours) {
    for (const Entry& e : entries) colours.push_back(e.rgb);
  } else {
    colours = MedianCut(entries);
    // MedianCut reordered the boxes along their axes, so this restores the EntryOrder order.
    std::sort(entries.begin(), entries.end(), EntryOrder);
    for (int round = 0; round < kRefinementRounds; ++round) {
      std::vector<std::array<uint64_t, 4>> sums(colours.size());  // red, green, blue, count
      for (const Entry& e : entries) {
        auto& s = sums[Nearest(colours, e.rgb)];
        for (int c = 0; c < 3; ++c) s[c] += static_cast<uint64_t>(e.rgb[c]) * e.count;
        s[3] += e.count;
      }
      for (size_t i = 0; i < colours.size(); ++i) {
        // A colour that no entry is nearest to keeps its previous value instead of dividing by
        // zero.
        if (sums[i][3] == 0) continue;
        for (int c = 0; c < 3; ++c) colours[i][c] = static_cast<int>((sums[i][c] + sums[i][3] / 2) / sums[i][3]);
      }
    }
  }
  // Black is index 0; a refined colour that drifted to black is nudged off it.
  for (auto& c : colours) {
    // Nearest searches only these colours and never index 0. Moving an exact black colour to blue
    // 1 therefore leaves index 0 to black pixels alone.
    if (c[0] == 0 && c[1] == 0 && c[2] == 0) c[2] = 1;
  }

  IndexedPicture out(picture.width, picture.height);
  for (size_t i = 0; i < colours.size(); ++i) {
    out.palette[i + 1] = (static_cast<uint32_t>(colours[i][0]) << 16) |
                         (static_cast<uint32_t>(colours[i][1]) << 8) | static_cast<uint32_t>(colours[i][2]);
  }
  std::unordered_map<uint32_t, uint8_t> chosen;
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    const uint32_t p = picture.pixels[i] & 0xFFFFFF;
    if (p == 0) continue;
    auto found = chosen.find(p);
    if (found == chosen.end()) {
      // Each distinct colour is searched once. Later pixels of that colour reuse the cached index,
      // stored as the palette position plus one.
      found = chosen.emplace(p, static_cast<uint8_t>(Nearest(colours, Channels(p)) + 1)).first;
    }
    out.indices[i] = found->second;
  }
  return out;
}

}  // namespace art
