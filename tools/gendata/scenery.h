// scenery.h - the night landscape the show's pictures share: sky, stars, moon, water.
//
// Paint back to front: sky, moon, ridges and buildings (shape.h), lights, then
// ReflectInWater mirrors everything above the waterline into the lake below it.
//
//   Canvas view(320, 240);
//   PaintNightSky(view, 150, 11);
//   AddMoon(view, {240, 50}, 14);
//   FillBelowRidge(view, MountainRidge(320, 150, 60, 90, 3), FarRock(150));
//   ReflectInWater(view, 150, 5);
#pragma once

#include <cstdint>

#include "tools/gendata/picture_canvas.h"
#include "tools/gendata/shape.h"

namespace art {

// Sky gradient down to the horizon row, thin clouds and stars thinning towards it.
void PaintNightSky(Canvas& canvas, float horizon, uint32_t seed, float starDensity = 1.0f);

// A pale moon with a cold halo.
void AddMoon(Canvas& canvas, Vec2 centre, float radius);

// Rock colour for a ridge: `light` 0 for the nearest, black-violet ridges, 1 for the
// far misty ones; snow catches the moon on the crests of the far ones.
Shader RidgeShader(const Ridge& ridge, float light, uint32_t seed);

// A lit window: warm core, soft glow around it.
void AddWindow(Canvas& canvas, Vec2 topLeft, Vec2 size, float glow = 1.0f);

// A small house seen from afar: dark walls, a snowy roof, `litWindows` (0..3) lit.
void AddHouse(Canvas& canvas, Vec2 baseCentre, float width, float height, int litWindows);

// Everything below `waterline` becomes the rippled, darkened mirror of what is above.
void ReflectInWater(Canvas& canvas, float waterline, uint32_t seed);

}  // namespace art
