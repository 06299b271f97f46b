// test_scene.h - small scenes built in memory for the renderer's tests.
//
// The camera sits at `eye` looking at `target` (one key each, so it never moves) and
// every object is still (one key per track) unless a test adds keys.
//
//   Scene scene = CameraScene();
//   AddObject(scene, {{{0, 10, 100}, {-10, 0, 100}, {10, 0, 100}}}, 0x00FF0000);
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "scenefile/scene.h"

Scene CameraScene(VECTOR eye = {0, 0, 0}, VECTOR target = {0, 0, 1});

// One object made of separate triangles (three vertices each, in the given order);
// every vertex gets `normal`. Returns the object's index.
uint32_t AddObject(Scene& scene, const std::vector<std::array<VECTOR, 3>>& triangles, uint32_t colour = kNoColour,
                   VECTOR normal = {0, 0, -1});

// A closed mesh: vertices shared between faces, normals from ComputeNormals.
uint32_t AddMesh(Scene& scene, const std::vector<VECTOR>& vertices, const std::vector<std::array<uint32_t, 3>>& faces,
                 const MATRIX& rotation = MATRIX(), VECTOR position = {});

// A sphere of `rings` x `segments` quads split in two, wound outwards, centred on
// the object's origin.
uint32_t AddSphere(Scene& scene, float radius, int rings, int segments, const MATRIX& rotation, VECTOR position);

// 256x256 texels: the index itself, so a pixel tells which texel landed on it.
std::vector<uint32_t> IndexMap();
// 256x256 texels: a smooth colour ramp with a checker, for pictures.
std::vector<uint32_t> PatternMap();
