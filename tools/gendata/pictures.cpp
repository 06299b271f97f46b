/*
 * Builds every picture in kPictures, in table order, and writes each one as gfx/NAME.pcx under the
 * data directory. Keyed pictures first have their faint fringe cut to black. True-colour kinds
 * then go straight to the three-plane encoder, while all the rest are quantised to 256 colours and
 * encoded as indexed.
 */
#include <cstdio>
#include <functional>
#include <string>

#include "base/fatal.h"
#include "base/file_bytes.h"
#include "bitmap/pcx_writer.h"
#include "tools/gendata/gendata.h"
#include "tools/gendata/picture_canvas.h"
#include "tools/gendata/picture_quantise.h"
#include "tools/gendata/picture_set.h"

namespace {

// Picks the encoder and decides whether the fringe cut runs.
enum class Kind {
  kIndexed,     // 256 colours: pictures copied, added or subtracted
  kKeyed,       // 256 colours, black is transparent: the faintest fringe becomes black
  kTrueColour,  // three planes: environment maps and the warp textures
};

// Below this brightest channel a keyed picture's glow is cut to exact black.
constexpr int kKeyedFringeLevel = 16;

struct PictureFile {
  const char* name;
  Kind kind;
  // Called once per entry by WritePictures. The lambdas bind the credit role.
  std::function<Bitmap()> make;
};

// Each name becomes a file name, so "scroll1" is written to gfx/scroll1.pcx.
const PictureFile kPictures[] = {
    {"zigzag", Kind::kIndexed, art::MakeZigzag},
    {"collapse", Kind::kIndexed, art::MakeCollapse},
    {"ammount", Kind::kKeyed, art::MakeAmmount},
    {"pilz1", Kind::kKeyed, art::MakePilz},
    {"tiv", Kind::kKeyed, art::MakeTiv},
    {"freak", Kind::kKeyed, art::MakeFreak},
    {"bridge", Kind::kIndexed, art::MakeBridge},
    {"house", Kind::kIndexed, art::MakeHouse},
    {"quelb", Kind::kIndexed, art::MakeQuelb},
    {"numbers", Kind::kIndexed, art::MakeNumbers},
    {"numbers2", Kind::kKeyed, art::MakeNumbersOverlay},
    {"credvk1", Kind::kKeyed, [] { return art::MakeCreditTitle(art::Role::kGraphics); }},
    {"credvk2", Kind::kIndexed, [] { return art::MakeCreditLines(art::Role::kGraphics); }},
    {"credjol1", Kind::kKeyed, [] { return art::MakeCreditTitle(art::Role::kMusic); }},
    {"credjol2", Kind::kIndexed, [] { return art::MakeCreditLines(art::Role::kMusic); }},
    {"credubo1", Kind::kKeyed, [] { return art::MakeCreditTitle(art::Role::kCode); }},
    {"credubo2", Kind::kIndexed, [] { return art::MakeCreditLines(art::Role::kCode); }},
    {"envmap", Kind::kTrueColour, art::MakeEnvChrome},
    {"envmap2", Kind::kTrueColour, art::MakeEnvGold},
    {"envmap3", Kind::kTrueColour, art::MakeEnvGlass},
    {"scroll1", Kind::kIndexed, art::MakeScroll1},
    {"scroll2", Kind::kIndexed, art::MakeScroll2},
    {"scroll3", Kind::kIndexed, art::MakeScroll3},
    {"scroll4", Kind::kIndexed, art::MakeScroll4},
    {"scroll5", Kind::kIndexed, art::MakeScroll5},
    {"part1", Kind::kIndexed, art::MakeWarmSpark},
    {"part2", Kind::kIndexed, art::MakeColdSpark},
    {"texture1", Kind::kTrueColour, art::MakeTexture},
};

}  // namespace

void WritePictures(const std::filesystem::path& dataDir) {
  for (const PictureFile& picture : kPictures) {
    Bitmap pixels = picture.make();
    // The cut runs before quantising, so the pixels it turns to exact black are the ones
    // QuantiseTo256 skips and leaves black at index 0.
    if (picture.kind == Kind::kKeyed) art::CutToBlack(pixels, kKeyedFringeLevel);
    // Only kTrueColour skips quantising. kKeyed and kIndexed share the indexed encoder and differ
    // only by the cut above.
    const std::vector<uint8_t> bytes = picture.kind == Kind::kTrueColour
                                           ? EncodePcxTrueColour(pixels)
                                           : EncodePcxIndexed(art::QuantiseTo256(pixels));
    const std::filesystem::path path = dataDir / "gfx" / (std::string(picture.name) + ".pcx");
    // A failed write is reported through Fatal with the full path.
    if (!WriteFileBytes(path, bytes)) Fatal(" gendata: cannot write " + path.string());
  }
}
