// The show's asset globals, for a test program that has no loader linked in. The
// tests fill only the ones a part reads, with small pictures and scenes of their own.
#include "render/render.h"
#include "show/assets.h"

std::unique_ptr<Scene> scene1, scene2, scene2b, scene3, scene4, scene5, scene6, scene7, scene7b, scene8, scene8b,
    scene9;

std::unique_ptr<Bitmap> zigzag, collapse, ammount, pilz1, tiv, freak, bridge, house, quelb, numbers, numbers2,
    credvk1, credvk2, credjol1, credjol2, credubo1, credubo2, envmap, envmap2, envmap3, scroll1, scroll2, scroll3,
    scroll4, scroll5, part1, part2, texture1;

std::unique_ptr<Renderer> renderer;
