/*
 * Wraps a libopenmpt module built from XM bytes in memory. Create keeps the module only when the
 * library reads it, reports type "xm" and the file is complete, then applies the default setup.
 * Configure sets rate, channels and render parameters; Render, Position and SeekTo work on that
 * module, each inside a DefaultRoundingScope.
 */
#include "platform/module/music_module.h"

#include <libopenmpt/libopenmpt.h>

#include <cmath>
#include <cstring>
#include <string_view>

#include "base/rounding_mode.h"
#include "platform/module/xm_extent.h"

namespace {

constexpr int32_t kLoopForever = -1;
constexpr int kNearestNeighbour = 1;  // interpolation filter taps when interpolation is off
constexpr double kMillibelPerDecade = 2000.0;  // amplitude gain in millibel = 2000 log10
constexpr int32_t kMuteMillibel = -100000;       // amplification 0: far below hearing

}  // namespace

int ModuleRenderer::Create(std::span<const uint8_t> bytes, std::unique_ptr<ModuleRenderer>& out) {
  DefaultRoundingScope rounding;
  openmpt_module* module =
      openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr,
                                         openmpt_error_func_ignore, nullptr, nullptr, nullptr, nullptr);
  if (!module) return kMusicNotAModule;
  const char* type = openmpt_module_get_metadata(module, "type");
  const bool isXm = type && std::string_view(type) == "xm";
  // The library's string is freed here; a null type counts as not XM.
  openmpt_free_string(type);
  if (!isXm) {
    openmpt_module_destroy(module);
    return kMusicNotXm;
  }
  // The music library would play a cut-off file as if the missing part were silence.
  if (!XmFileIsComplete(bytes)) {
    openmpt_module_destroy(module);
    return kMusicNotAModule;
  }
  // out is set only on success; every failure return leaves it as it was.
  out.reset(new ModuleRenderer(module));
  out->Configure(MusicSetup{});
  return kMusicLoaded;
}

ModuleRenderer::~ModuleRenderer() {
  DefaultRoundingScope rounding;
  openmpt_module_destroy(module_);
}

void ModuleRenderer::Configure(const MusicSetup& setup) {
  DefaultRoundingScope rounding;
  rate_ = setup.mixingRate > 0 ? setup.mixingRate : MusicSetup{}.mixingRate;
  channels_ = setup.stereo ? 2 : 1;
  openmpt_module_set_repeat_count(module_, kLoopForever);
  openmpt_module_ctl_set_integer(module_, "dither", 0);
  // A filter length of 0 lets the library use its default interpolation; 1 tap is nearest
  // neighbour.
  openmpt_module_set_render_param(module_, OPENMPT_MODULE_RENDER_INTERPOLATIONFILTER_LENGTH,
                                  setup.interpolation ? 0 : kNearestNeighbour);
  // Amplification is a percentage of unity: 100 gives 2000*log10(1) = 0 mB, 200 gives about 602
  // mB, 50 about -602 mB; 0 or below mutes.
  const int32_t gain = setup.amplification > 0
                           ? int32_t(std::lround(kMillibelPerDecade * std::log10(setup.amplification / 100.0)))
                           : kMuteMillibel;
  openmpt_module_set_render_param(module_, OPENMPT_MODULE_RENDER_MASTERGAIN_MILLIBEL, gain);
  openmpt_module_set_render_param(module_, OPENMPT_MODULE_RENDER_STEREOSEPARATION_PERCENT,
                                  setup.panning < 0 ? 0 : setup.panning);
}

void ModuleRenderer::Render(int16_t* out, size_t frames) {
  DefaultRoundingScope rounding;
  size_t done = 0;
  // The library may return fewer frames than asked, so reads repeat at the interleaved offset
  // until the count is met or it returns 0; the rest is then zero-filled so all frames are
  // written.
  while (done < frames) {
    int16_t* at = out + done * channels_;
    const size_t got = channels_ == 2
                           ? openmpt_module_read_interleaved_stereo(module_, rate_, frames - done, at)
                           : openmpt_module_read_mono(module_, rate_, frames - done, at);
    if (got == 0) break;
    done += got;
  }
  std::memset(out + done * channels_, 0, (frames - done) * channels_ * sizeof(int16_t));
}

uint32_t ModuleRenderer::Position() const {
  DefaultRoundingScope rounding;
  return PackMusicPosition(uint32_t(openmpt_module_get_current_order(module_)),
                           uint32_t(openmpt_module_get_current_row(module_)));
}

double ModuleRenderer::DurationSeconds() const {
  DefaultRoundingScope rounding;
  return openmpt_module_get_duration_seconds(module_);
}

std::optional<double> ModuleRenderer::SeekTo(uint32_t order, uint32_t row) {
  DefaultRoundingScope rounding;
  // Order, pattern and row are checked first, so a bad position gives nothing; otherwise the
  // result is the library's time in seconds at the new position.
  if (order >= uint32_t(openmpt_module_get_num_orders(module_))) return std::nullopt;
  // Order list entries past the patterns are the format's skip and end markers.
  const int32_t pattern = openmpt_module_get_order_pattern(module_, int32_t(order));
  if (pattern < 0 || pattern >= openmpt_module_get_num_patterns(module_)) return std::nullopt;
  if (row >= uint32_t(openmpt_module_get_pattern_num_rows(module_, pattern))) return std::nullopt;
  return openmpt_module_set_position_order_row(module_, int32_t(order), int32_t(row));
}
