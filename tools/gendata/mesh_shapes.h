// mesh_shapes.h - the shape makers behind the show's scenes.
//
// A Mesh is a closed (unless stated) triangle mesh in the model's axes (y up), faces
// wound counter-clockwise as seen from outside, vertices shared between faces. Makers
// build a shape about the origin; Moved/Rotated place it; Append gathers shapes into
// one object. Scene files store the other handedness: the scene writer swaps y and z,
// and the exporter turns every face round.
//
//   Mesh ring = MakeTorus(50.f, 14.f, 48, 24);
//   Append(group, Moved(Rotated(ring, {1, 0, 0}, 0.5f), {0, 80, 0}));
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "math3d/vector.h"

namespace scenegen {

struct Triangle {
  uint32_t a = 0;
  uint32_t b = 0;
  uint32_t c = 0;
};

struct Mesh {
  std::vector<VECTOR> vertices;
  std::vector<Triangle> faces;
};

// Editing (mesh_edit.cpp).
void Append(Mesh& into, const Mesh& part);
Mesh Moved(Mesh mesh, const VECTOR& offset);
Mesh Scaled(Mesh mesh, const VECTOR& factors);
// Turns counter-clockwise about the axis (right-handed), through the origin.
Mesh Rotated(Mesh mesh, const VECTOR& axis, float angle);
VECTOR RotatedPoint(const VECTOR& p, const VECTOR& axis, float angle);
VECTOR Centre(const Mesh& mesh);  // middle of the bounding box
float Reach(const Mesh& mesh);    // largest distance of a vertex from the origin
// Turns every face round if the closed mesh encloses a negative volume, so makers can
// build rings and fans in whichever order is natural.
void OrientOutward(Mesh& mesh);
double EnclosedVolume(const Mesh& mesh);  // signed: positive when wound outward

// Geodesic spheres (mesh_geodesic.cpp): an icosahedron whose faces are split in four
// `levels` times and pushed onto the sphere; 20 * 4^levels faces.
Mesh MakeGeodesicSphere(float radius, int levels);

// A box with rounded edges and corners (mesh_rounded_box.cpp): a cube of cells per
// side, each face a cells x cells grid, bent round an inner box; 12 * cells^2 faces.
Mesh MakeRoundedBox(const VECTOR& halfSize, float edgeRadius, int cells);

// A superellipsoid (mesh_superellipsoid.cpp): |x/a|^n + |y/b|^n + |z/c|^n = 1 for the
// half sizes (a, b, c). n = 2 is an ellipsoid; larger n swells towards a box while every
// face stays curved, which keeps environment maps moving across it. Built on the same
// cube grid as MakeRoundedBox, so 12 * cells^2 faces.
Mesh MakeSuperellipsoid(const VECTOR& halfSize, float exponent, int cells);

// A plain box of 12 faces, clean for wireframe (mesh_rounded_box.cpp).
Mesh MakeBox(const VECTOR& halfSize);

// Tubes swept round closed curves (mesh_tube.cpp); 2 * segments * sides faces.
Mesh MakeTorus(float majorRadius, float tubeRadius, int segments, int sides);
// A (p, q) torus knot lying about the xz plane.
Mesh MakeTorusKnot(int p, int q, float majorRadius, float minorRadius, float tubeRadius, int segments,
                   int sides);

// A surface of revolution about the y axis (mesh_lathe.cpp). The profile runs from
// bottom to top as (radius, height) points; a point of radius 0 becomes one pole
// vertex, so a profile that starts and ends on the axis gives a closed solid.
struct ProfilePoint {
  float radius = 0;
  float height = 0;
};
Mesh MakeLathe(const std::vector<ProfilePoint>& profile, int sides, float turn = 0);

// A prism (mesh_prism.cpp): a convex outline in the xy plane, counter-clockwise,
// extruded from z = -halfDepth to +halfDepth and closed by fans at both ends.
struct OutlinePoint {
  float x = 0;
  float y = 0;
};
Mesh MakePrism(const std::vector<OutlinePoint>& outline, float halfDepth);

// An open height field over the xz plane (mesh_terrain.cpp), cellsX x cellsZ cells of
// `cell` units centred on the origin, facing up; 2 * cellsX * cellsZ faces.
using HeightFunction = std::function<float(float x, float z)>;
Mesh MakeHeightField(int cellsX, int cellsZ, float cell, const HeightFunction& height);

}  // namespace scenegen
