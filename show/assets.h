// assets.h - everything the show loads at start-up, as program-wide globals.
//
// LoadAssets() fills them once, in the show's order, writing one progress line per
// group (" loading meshes ", " loading misc. stuff ", " loading gfx "); a file it
// cannot read ends the program with the loader's message. The part routines only
// read them (and move scene vertices, recolour objects, step tracks):
//
//   renderer->scene = scene2.get();
//   renderer->texture = envmap->pixels.data();
//   BlitAdd(*scroll2, x, 70, currentFrame);
#pragma once

#include <memory>

#include "bitmap/bitmap.h"
#include "scenefile/scene.h"

struct Renderer;

// Three files are loaded twice (scene2b, scene7b, scene8b), into independent copies,
// so one copy can be deformed while the other keeps the rest shape.
extern std::unique_ptr<Scene> scene1, scene2, scene2b, scene3, scene4, scene5, scene6, scene7, scene7b,
    scene8, scene8b, scene9;

extern std::unique_ptr<Bitmap> zigzag, collapse, ammount, pilz1, tiv, freak, bridge, house, quelb, numbers,
    numbers2, credvk1, credvk2, credjol1, credjol2, credubo1, credubo2, envmap, envmap2, envmap3, scroll1,
    scroll2, scroll3, scroll4, scroll5, part1, part2, texture1;

extern std::unique_ptr<Renderer> renderer;

void LoadAssets();
