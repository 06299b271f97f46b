/*
 * Builds one PNG contact sheet of the show's data. A background-filled bitmap first gets the named
 * PCX pictures in a 12-column grid, each labelled with its size and scaled into its box. It then
 * gets one row per scene, holding views rendered at three moments with the scene's fill call and,
 * for some scenes, as wireframes. The static_asserts tie the grid constants to the sheet size so
 * they cannot drift apart. WriteContactSheet sets the data root before anything loads, then draws
 * the pictures and the scenes and writes the file.
 */
#include "tools/showtool/contact_sheet.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/asset_path.h"
#include "base/fatal.h"
#include "bitmap/bitmap.h"
#include "platform/png_writer.h"
#include "render/render.h"
#include "tools/showtool/label_font.h"
#include "tools/showtool/scene_views.h"
#include "tools/showtool/thumbnail.h"

const char* const kSheetLayout =
    "The sheet is 2040 x 2952 pixels. Pictures come first, each under a label with its\n"
    "name and size, shrunk or grown by a whole factor to fit its box, 160 x 120 unless\n"
    "said otherwise:\n"
    "  row 1      scroll1 and scroll2 side by side, each in a box 6 columns wide\n"
    "  rows 2-4   scroll3, scroll4, scroll5 in boxes 3 rows tall, then, row by row,\n"
    "             zigzag bridge house collapse ammount quelb pilz1 tiv freak\n"
    "             numbers numbers2 credubo1 credubo2 credjol1 credjol2 credvk1 credvk2\n"
    "             texture1 envmap envmap2 envmap3 part1 part2\n"
    "Then one row per scene, scene1 to scene9, each view at full size, after 0, 1/3\n"
    "and 2/3 of the scene's frames: filled with the environment map the show uses\n"
    "(envmap; envmap2 for scene8; envmap3, added, for scene7), then, for the scenes\n"
    "the show draws as wireframes (3 to 6), the same moments as white outlines.\n";

namespace {

constexpr uint32_t kBackground = 0x303030;
constexpr uint32_t kLabelColour = 0xD0D0D0;
constexpr int kMapSize = 256;  // the renderer reads environment maps as 256 x 256 texels

// Every cell starts with its label, then its picture or view, then a gap.
constexpr int kLabelTop = 2;
// The label starts 2 pixels down, and content begins 3 pixels below the label's full height.
constexpr int kContentTop = kLabelTop + kLabelHeight + 3;
constexpr int kRowGap = 9;

// The picture grid: 12 columns of boxes of 160 x 120 with 5 pixels either side.
constexpr int kPictureColumnWidth = 170;
constexpr int kPictureMargin = 5;
constexpr int kPictureBoxHeight = 120;
// Each picture row holds label space, a 120-pixel box and a gap.
constexpr int kPictureRowHeight = kContentTop + kPictureBoxHeight + kRowGap;
constexpr int kPictureRows = 4;

// The scene rows: up to six full-size views side by side.
constexpr int kSceneColumnWidth = 340;
constexpr int kSceneMargin = 10;
constexpr int kSceneRowHeight = kContentTop + kViewHeight + kRowGap;
// Scene rows begin directly below the four picture rows.
constexpr int kScenesTop = kPictureRows * kPictureRowHeight;
constexpr int kMoments = 3;

// 2040 = 12 × 170 = 6 × 340, so both the picture grid and six scene views fill the width exactly.
static_assert(kSheetWidth == 12 * kPictureColumnWidth && kSheetWidth == 6 * kSceneColumnWidth);
// The height must hold the four picture rows and exactly nine scene rows, one per kSceneRows
// entry.
static_assert(kSheetHeight == kScenesTop + 9 * kSceneRowHeight);

struct PictureCell {
  const char* name;
  int column, row, columns, rows;
};

constexpr int kGridColumn = 3;  // where the grid of small pictures starts
constexpr int kGridColumns = 9;
const char* const kGridPictures[] = {"zigzag",   "bridge",   "house",    "collapse", "ammount",  "quelb",
                                     "pilz1",    "tiv",      "freak",    "numbers",  "numbers2", "credubo1",
                                     "credubo2", "credjol1", "credjol2", "credvk1",  "credvk2",  "texture1",
                                     "envmap",   "envmap2",  "envmap3",  "part1",    "part2"};

// The five scroll pictures take fixed cells spanning several columns or rows; the rest flow
// through a 9-wide grid from column 3, row 1. Example: numbers, index 9, lands at column 3, row 2,
// and the 23 names fill rows 1 to 3.
std::vector<PictureCell> PictureCells() {
  std::vector<PictureCell> cells = {{"scroll1", 0, 0, 6, 1},
                                    {"scroll2", 6, 0, 6, 1},
                                    {"scroll3", 0, 1, 1, 3},
                                    {"scroll4", 1, 1, 1, 3},
                                    {"scroll5", 2, 1, 1, 3}};
  int index = 0;
  for (const char* name : kGridPictures) {
    cells.push_back({name, kGridColumn + index % kGridColumns, 1 + index / kGridColumns, 1, 1});
    ++index;
  }
  return cells;
}

// The three environment maps, loaded once for all scenes.
constexpr std::array<const char*, 3> kMapNames = {"envmap", "envmap2", "envmap3"};

struct SceneRow {
  const char* file;
  int map;  // index into kMapNames
  // The draw call for the filled views; filledName is only label text.
  DrawCall filled;
  const char* filledName;
  // Adds three wireframe views after the filled ones, filling the row's six columns.
  bool wireframe;
};

const SceneRow kSceneRows[] = {
    {"scene1", 0, DrawEnvMapped, "envmap", false},
    {"scene2", 0, DrawEnvMapped, "envmap", false},
    {"scene3", 0, DrawEnvMapped, "envmap", true},
    {"scene4", 0, DrawEnvMapped, "envmap", true},
    {"scene5", 0, DrawEnvMapped, "envmap", true},
    {"scene6", 0, DrawEnvMapped, "envmap", true},
    {"scene7", 2, DrawEnvMappedAdditive, "added envmap3", false},
    {"scene8", 1, DrawEnvMapped, "envmap2", false},
    {"scene9", 0, DrawEnvMapped, "envmap", false},
};

// Example: envmap becomes data\gfx\envmap.pcx.
std::string PictureName(const char* name) { return std::string("data\\gfx\\") + name + ".pcx"; }

void FillSheet(Bitmap& sheet, uint32_t colour) { std::fill(sheet.pixels.begin(), sheet.pixels.end(), colour); }

void DrawPictures(Bitmap& sheet) {
  for (const PictureCell& cell : PictureCells()) {
    const Bitmap picture(PictureName(cell.name));
    const int left = cell.column * kPictureColumnWidth + kPictureMargin;
    const int top = cell.row * kPictureRowHeight;
    const std::string label =
        std::string(cell.name) + " " + std::to_string(picture.width) + "x" + std::to_string(picture.height);
    DrawLabel(sheet, left, top + kLabelTop, label, kLabelColour);
    // Width is the cell's columns less the two margins; height is its rows less one label area and
    // one gap. That gives 160 × 120 for a single cell and 160 × (2 picture row heights + 120) for
    // the tall scroll cells.
    const SheetBox box{left, top + kContentTop, cell.columns * kPictureColumnWidth - 2 * kPictureMargin,
                       cell.rows * kPictureRowHeight - kContentTop - kRowGap};
    DrawThumbnail(picture, sheet, box);
  }
}

Bitmap EnvironmentMap(const char* name) {
  const std::string file = PictureName(name);
  Bitmap map(file);
  // The renderer reads maps as 256 × 256 texels, so any other size stops the tool, with the actual
  // size in the message.
  if (map.width != kMapSize || map.height != kMapSize) {
    Fatal("[" + file + "]: an environment map must be 256x256, this one is " + std::to_string(map.width) + "x" +
          std::to_string(map.height) + ".");
  }
  return map;
}

// Copies the view row by row without clipping, so the view must be kViewWidth × kViewHeight and
// column below 6.
void PlaceView(Bitmap& sheet, const Bitmap& view, int column, int top, const std::string& label) {
  const int left = column * kSceneColumnWidth + kSceneMargin;
  DrawLabel(sheet, left, top + kLabelTop, label, kLabelColour);
  for (int y = 0; y < kViewHeight; ++y) {
    const uint32_t* source = view.pixels.data() + size_t(y) * kViewWidth;
    std::copy(source, source + kViewWidth,
              sheet.pixels.data() + size_t(top + kContentTop + y) * kSheetWidth + size_t(left));
  }
}

// Gives 0/3, 1/3 and 2/3 for k = 0, 1, 2.
std::string MomentName(int k) { return std::to_string(k) + "/" + std::to_string(kMoments); }

void DrawScenes(Bitmap& sheet) {
  Renderer renderer;  // from here on the thread rounds down, as the show does
  std::vector<Bitmap> maps;
  // All three maps load and are size-checked before any scene is drawn; rows share them by index.
  for (const char* name : kMapNames) maps.push_back(EnvironmentMap(name));
  int top = kScenesTop;
  for (const SceneRow& row : kSceneRows) {
    const std::string name = std::string("data\\3ds\\") + row.file + ".3ds";
    const Bitmap& environment = maps[size_t(row.map)];
    int column = 0;
    // column keeps counting, so wireframe views follow the filled ones in the same row.
    const std::vector<Bitmap> filled = DrawSceneMoments(renderer, name, environment, row.filled, kMoments);
    for (int k = 0; k < kMoments; ++k) {
      PlaceView(sheet, filled[size_t(k)], column++, top,
                std::string(row.file) + " " + row.filledName + " " + MomentName(k));
    }
    if (row.wireframe) {
      const std::vector<Bitmap> outlines = DrawSceneMoments(renderer, name, environment, DrawWireframe, kMoments);
      for (int k = 0; k < kMoments; ++k) {
        PlaceView(sheet, outlines[size_t(k)], column++, top, std::string(row.file) + " wireframe " + MomentName(k));
      }
    }
    top += kSceneRowHeight;
  }
}

}  // namespace

bool WriteContactSheet(const std::filesystem::path& dataDir, const std::filesystem::path& out) {
  std::error_code error;
  // A missing folder stops the tool here instead of at the first picture load.
  if (!std::filesystem::is_directory(dataDir, error)) Fatal("[" + dataDir.string() + "]: data folder not found.");
  // Must come before both draw steps, which load files by data-relative names.
  SetDataRoot(dataDir);
  Bitmap sheet(kSheetWidth, kSheetHeight);
  FillSheet(sheet, kBackground);
  DrawPictures(sheet);
  DrawScenes(sheet);
  // The PNG write's result is the result of the whole sheet.
  return WritePng(out, sheet.pixels.data(), sheet.width, sheet.height);
}
