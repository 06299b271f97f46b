// part_probes.h - pictures and scenes that show where a part drew them.
//
//   scroll4 = std::make_unique<Bitmap>(RowRuler(50, 1000));
//   RunAt(TwistScenePart, 160, 400);
//   EXPECT_EQ(TopFromAdded(At(0, 230), 0), -400);
//
// Complements the column rulers of part_fixture.h for pictures that move up and down.
#pragma once

#include <cstdint>

#include "bitmap/bitmap.h"
#include "scenefile/scene.h"

// A picture whose every pixel holds its own row + 1 (green and blue bytes).
Bitmap RowRuler(int width, int height);

// Where the top edge of a row ruler lies, from the frame pixel it left in `frameRow`:
// added onto black, or subtracted from white.
int TopFromAdded(uint32_t pixel, int frameRow);
int TopFromSubtracted(uint32_t pixel, int frameRow);

// A picture of one colour.
Bitmap Plain(int width, int height, uint32_t colour);

// EmptyScene() with one object: a triangle facing the camera at depth 100, about 40
// pixels across around the frame's centre (rows 100 to 140), wound both ways so one
// face survives back-face removal whichever winding the renderer keeps.
Scene TriangleScene();
