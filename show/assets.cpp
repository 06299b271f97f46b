/*
 * Defines the show's asset globals and fills them in three stages: scenes, then the grid buffer,
 * renderer and scene preparation, then pictures. Each stage prints its label, a dot per item or
 * step, and " done." on the same line. An allocation failure while constructing or preparing an
 * asset becomes a Fatal message naming that asset. PrepareScene runs only after the renderer
 * exists, in the second stage.
 */
#include "show/assets.h"

#include <cstdio>
#include <new>
#include <string>

#include "base/fatal.h"
#include "render/render.h"
#include "show/console_text.h"
#include "show/grid_buffer.h"

// Filled by LoadScenes in kSceneLoads order.
std::unique_ptr<Scene> scene1, scene2, scene2b, scene3, scene4, scene5, scene6, scene7, scene7b, scene8,
    scene8b, scene9;

std::unique_ptr<Bitmap> zigzag, collapse, ammount, pilz1, tiv, freak, bridge, house, quelb, numbers, numbers2,
    credvk1, credvk2, credjol1, credjol2, credubo1, credubo2, envmap, envmap2, envmap3, scroll1, scroll2,
    scroll3, scroll4, scroll5, part1, part2, texture1;

std::unique_ptr<Renderer> renderer;

namespace {

// The grid warp mapper and the renderer read textures as 256 rows of 256 texels.
constexpr size_t kTextureTexels = 256 * 256;

// The same table drives both loading and preparation, so adding a scene means one new row here.
struct SceneLoad {
  std::unique_ptr<Scene>* global;
  const char* name;
};

// Twelve loads of nine files, in the show's order; the order matters because the
// keyframer's node kind carries over from one file to the next.
const SceneLoad kSceneLoads[] = {
    {&scene1, "data\\3ds\\scene1.3ds"},  {&scene2, "data\\3ds\\scene2.3ds"},  {&scene2b, "data\\3ds\\scene2.3ds"},
    {&scene3, "data\\3ds\\scene3.3ds"},  {&scene4, "data\\3ds\\scene4.3ds"},  {&scene5, "data\\3ds\\scene5.3ds"},
    {&scene6, "data\\3ds\\scene6.3ds"},  {&scene7, "data\\3ds\\scene7.3ds"},  {&scene7b, "data\\3ds\\scene7.3ds"},
    {&scene8, "data\\3ds\\scene8.3ds"},  {&scene8b, "data\\3ds\\scene8.3ds"}, {&scene9, "data\\3ds\\scene9.3ds"},
};

struct PictureLoad {
  std::unique_ptr<Bitmap>* global;
  const char* name;
  bool texture;  // read as a 256x256 map by the grid warp mapper or the renderer
};

// Five rows are textures (numbers, envmap, envmap2, envmap3, texture1); only these are
// size-checked.
const PictureLoad kPictureLoads[] = {
    {&zigzag, "data\\gfx\\zigzag.pcx", false},     {&collapse, "data\\gfx\\collapse.pcx", false},
    {&ammount, "data\\gfx\\ammount.pcx", false},   {&pilz1, "data\\gfx\\pilz1.pcx", false},
    {&tiv, "data\\gfx\\tiv.pcx", false},           {&freak, "data\\gfx\\freak.pcx", false},
    {&bridge, "data\\gfx\\bridge.pcx", false},     {&house, "data\\gfx\\house.pcx", false},
    {&quelb, "data\\gfx\\quelb.pcx", false},       {&numbers, "data\\gfx\\numbers.pcx", true},
    {&numbers2, "data\\gfx\\numbers2.pcx", false}, {&credvk1, "data\\gfx\\credvk1.pcx", false},
    {&credvk2, "data\\gfx\\credvk2.pcx", false},   {&credjol1, "data\\gfx\\credjol1.pcx", false},
    {&credjol2, "data\\gfx\\credjol2.pcx", false}, {&credubo1, "data\\gfx\\credubo1.pcx", false},
    {&credubo2, "data\\gfx\\credubo2.pcx", false}, {&envmap, "data\\gfx\\envmap.pcx", true},
    {&envmap2, "data\\gfx\\envmap2.pcx", true},    {&envmap3, "data\\gfx\\envmap3.pcx", true},
    {&scroll1, "data\\gfx\\scroll1.pcx", false},   {&scroll2, "data\\gfx\\scroll2.pcx", false},
    {&scroll3, "data\\gfx\\scroll3.pcx", false},   {&scroll4, "data\\gfx\\scroll4.pcx", false},
    {&scroll5, "data\\gfx\\scroll5.pcx", false},   {&part1, "data\\gfx\\part1.pcx", false},
    {&part2, "data\\gfx\\part2.pcx", false},       {&texture1, "data\\gfx\\texture1.pcx", true},
};

// The message is " not enough memory for " followed by what.
[[noreturn]] void FailOutOfMemory(std::string_view what) {
  std::string message = " not enough memory for ";
  message += what;
  Fatal(message);
}

// Constructs T from the arguments; running out of memory ends the show naming `what`.
template <typename T, typename... Arguments>
std::unique_ptr<T> MakeOrFail(std::string_view what, Arguments&&... arguments) {
  // Only std::bad_alloc is turned into a named message; any other exception passes out of the
  // call.
  try {
    return std::make_unique<T>(std::forward<Arguments>(arguments)...);
  } catch (const std::bad_alloc&) {
    FailOutOfMemory(what);
  }
}

void LoadScenes() {
  Write(" loading meshes ");
  for (const SceneLoad& load : kSceneLoads) {
    *load.global = MakeOrFail<Scene>(load.name, load.name);
    Write(".");
  }
  Write(" done.");
  EndLine();
}

void CreateGridAndRenderer() {
  Write(" loading misc. stuff ");
  AllocateGridBuffer();
  Write(".");
  // From here on the show runs rounding toward negative infinity.
  renderer = MakeOrFail<Renderer>("the renderer");
  // Repeated paths (scene2 and scene2b, for example) are prepared as separate copies.
  for (const SceneLoad& load : kSceneLoads) {
    try {
      // load.global points at the unique_ptr, so two dereferences reach the Scene.
      PrepareScene(**load.global);
    } catch (const std::bad_alloc&) {
      FailOutOfMemory(load.name);
    }
  }
  Write(".");
  Write(" done.");
  EndLine();
}

void LoadPictures() {
  Write(" loading gfx ");
  for (const PictureLoad& load : kPictureLoads) {
    *load.global = MakeOrFail<Bitmap>(load.name, std::string_view(load.name));
    // A 320x200 picture has 64000 pixels, fewer than 65536, and is rejected; a 256x256 one or any
    // larger passes.
    if (load.texture && (*load.global)->pixels.size() < kTextureTexels) {
      std::string message = "[";
      message += load.name;
      message += "]: too small to serve as a 256 x 256 texture";
      Fatal(message);
    }
    Write(".");
  }
  Write(" done.");
  EndLine();
}

}  // namespace

// Scenes, then grid and renderer with scene preparation, then pictures; each stage prints its own
// progress line.
void LoadAssets() {
  LoadScenes();
  CreateGridAndRenderer();
  LoadPictures();
}
