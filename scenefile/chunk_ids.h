// chunk_ids.h - the .3ds chunk ids this folder reads and writes.
//
// A .3ds file is a tree of chunks: a 16-bit id, a 32-bit length that counts the 6
// header bytes, the chunk's own data and all its sub-chunks, then the data and the
// sub-chunks. The reader and the writer share these names.
#pragma once

#include <cstdint>

namespace tds {

constexpr uint32_t kChunkHeaderSize = 6;

// Top level and editor.
constexpr uint16_t kMain = 0x4D4D;
constexpr uint16_t kVersion = 0x0002;
constexpr uint16_t kEditor = 0x3D3D;
constexpr uint16_t kMeshVersion = 0x3D3E;
constexpr uint16_t kMasterScale = 0x0100;
constexpr uint16_t kColorFloat = 0x0010;
constexpr uint16_t kColor24 = 0x0011;

// Materials (skipped by the reader).
constexpr uint16_t kMaterial = 0xAFFF;
constexpr uint16_t kMaterialName = 0xA000;
constexpr uint16_t kMaterialAmbient = 0xA010;
constexpr uint16_t kMaterialDiffuse = 0xA020;
constexpr uint16_t kMaterialSpecular = 0xA030;

// Objects.
constexpr uint16_t kObjectBlock = 0x4000;
constexpr uint16_t kTriangularMesh = 0x4100;
constexpr uint16_t kVertexList = 0x4110;
constexpr uint16_t kFaceList = 0x4120;
constexpr uint16_t kFaceMaterial = 0x4130;
constexpr uint16_t kMappingList = 0x4140;
constexpr uint16_t kSmoothingGroups = 0x4150;
constexpr uint16_t kLocalCoordinates = 0x4160;
constexpr uint16_t kLight = 0x4600;
constexpr uint16_t kSpotlight = 0x4610;
constexpr uint16_t kCamera = 0x4700;
constexpr uint16_t kCameraRanges = 0x4720;

// Keyframer.
constexpr uint16_t kKeyframer = 0xB000;
constexpr uint16_t kAmbientNode = 0xB001;
constexpr uint16_t kMeshNode = 0xB002;
constexpr uint16_t kCameraNode = 0xB003;
constexpr uint16_t kTargetNode = 0xB004;
constexpr uint16_t kOmniNode = 0xB005;
constexpr uint16_t kSpotTargetNode = 0xB006;
constexpr uint16_t kSpotNode = 0xB007;
constexpr uint16_t kSegment = 0xB008;
constexpr uint16_t kCurrentFrame = 0xB009;
constexpr uint16_t kKeyframerHeader = 0xB00A;
constexpr uint16_t kNodeHeader = 0xB010;
constexpr uint16_t kPivot = 0xB013;
constexpr uint16_t kPositionTrack = 0xB020;
constexpr uint16_t kRotationTrack = 0xB021;
constexpr uint16_t kScaleTrack = 0xB022;
constexpr uint16_t kFovTrack = 0xB023;
constexpr uint16_t kRollTrack = 0xB024;
constexpr uint16_t kColorTrack = 0xB025;
constexpr uint16_t kMorphTrack = 0xB026;
constexpr uint16_t kHotspotTrack = 0xB027;
constexpr uint16_t kFalloffTrack = 0xB028;
constexpr uint16_t kHideTrack = 0xB029;
constexpr uint16_t kNodeId = 0xB030;

// A key's spline flags announce one float for each of these bits that is set:
// tension, continuity, bias, ease to, ease from.
constexpr uint16_t kSplineFloatBits = 0x1F;
constexpr int kSplineFloatBitCount = 5;

// Bits 0-1 of a track's flags are its loop mode.
constexpr uint16_t kTrackLoopMask = 0x0003;

}  // namespace tds
