// Broken files end the program with a message naming the file and what is wrong;
// none may crash, hang, read outside the file or allocate without bound.
#include <limits>
#include <random>

#include "scene_fixture.h"
#include "scenefile/chunk_ids.h"

namespace {

using Build = std::function<void(ChunkWriter&)>;

// main / editor / object block "obj" / mesh, with `inside` written into the mesh.
std::vector<uint8_t> Mesh(const Build& inside) {
  // Opens main, editor, object block and mesh in that order and leaves them open for `inside`; the
  // loop that follows closes whatever is still open, including chunks a case leaves open.
  ChunkWriter w;
  w.Open(tds::kMain);
  w.Open(tds::kEditor);
  w.Open(tds::kObjectBlock);
  w.Name("obj");
  w.Open(tds::kTriangularMesh);
  inside(w);
  while (w.OpenChunks() > 0) w.Close();
  return w.Bytes();
}

// `count` is what the list claims and `stored` is how many xyz triples follow; Vertices(w, 3, 2)
// writes count 3 but only 6 floats.
void Vertices(ChunkWriter& w, uint16_t count, uint16_t stored, float value = 1) {
  w.Open(tds::kVertexList);
  w.U16(count);
  for (int i = 0; i < stored * 3; ++i) w.F32(value);
  w.Close();
}

// The values are written raw after the count, four per face in every call here, so Faces(w, 2, {0,
// 1, 2, 0}) claims two faces but supplies one.
void Faces(ChunkWriter& w, uint16_t count, std::vector<uint16_t> values) {
  w.Open(tds::kFaceList);
  w.U16(count);
  for (uint16_t v : values) w.U16(v);
  w.Close();
}

// main / keyframer / mesh node of "obj", with `inside` written into the node.
std::vector<uint8_t> InNode(const Build& inside) {
  // The cube gives the editor section an object named "obj", the name the node header below uses.
  TdsObject obj = MakeCube("obj");
  return FileWithKeyframer({obj}, [&](ChunkWriter& w) {
    w.Open(tds::kMeshNode);
    WriteNodeHeader(w, "obj", -1);
    inside(w);
    w.Close();
  });
}

// Writes a 16-bit value, two 32-bit values and then the key count, 14 bytes in all, with every
// field zero except the count.
void TrackHeader(ChunkWriter& w, uint32_t keyCount) {
  w.U16(0);
  w.U32(0);
  w.U32(0);
  w.U32(keyCount);
}

std::vector<uint8_t> Bytes(std::initializer_list<uint8_t> bytes) { return bytes; }

// Keeps only the first `keep` bytes of a copy, which cuts a file short.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t keep) {
  bytes.resize(keep);
  return bytes;
}

// A valid file holding a cube with two-key position and rotation tracks and one light; the damage
// test mutates copies of it and the "cut inside the mesh" case keeps its first third.
std::vector<uint8_t> GoodScene() {
  TdsScene scene;
  scene.objects.push_back(MakeCube("box"));
  scene.objects[0].positionTrack.keys = {{0, {0, 0, 0}, 0x9}, {10, {1, 2, 3}}};
  scene.objects[0].rotationTrack.keys = {{0, 0.5f, {0, 1, 0}}, {10, 0.5f, {1, 0, 0}}};
  scene.lights.push_back(MakeLight("Omni01", {1, 2, 3}));
  return EncodeTdsScene(scene);
}

// `name` labels the case in the trace, and `what` is the text expected inside the message's
// parentheses.
struct BadFile {
  const char* name;
  std::vector<uint8_t> bytes;
  const char* what;
};

std::vector<BadFile> BadFiles() {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<uint8_t> good = GoodScene();
  return {
      {"empty", {}, "not a 3ds scene file"},
      {"another kind of file", Bytes({'B', 'M', 6, 0, 0, 0, 0, 0}), "not a 3ds scene file"},
      {"cut inside the mesh", Cut(good, good.size() / 3), "chunk 0x4D4D runs past the end of the file"},
      {"ends inside a chunk header", Bytes({0x4D, 0x4D, 9, 0, 0, 0, 0x3D, 0x3D, 0}),
       "the file ends inside a chunk header"},
      {"header cut by its parent's end",
       [] {
         // The editor header claims 9 bytes, its 6-byte header plus 3, and those 3 bytes hold only
         // a 16-bit id and one byte of a child header.
         ChunkWriter w;
         w.Open(tds::kMain);
         w.Raw(tds::kEditor, 9);
         w.U16(tds::kObjectBlock);
         w.U8(0);
         w.Close();
         // The bytes after main keep the file going, so the cut header ends at its parent's end
         // and not at the file's end.
         w.U32(0);  // the file goes on
         return w.Bytes();
       }(),
       "a chunk header runs past the end of its parent"},
      {"chunk length 0", Mesh([](ChunkWriter& w) { w.Raw(0x1234, 0); }), "chunk 0x1234 is shorter than its header"},
      {"chunk length 5", Mesh([](ChunkWriter& w) { w.Raw(tds::kVertexList, 5); }),
       "chunk 0x4110 is shorter than its header"},
      {"chunk longer than its parent",
       [] {
         ChunkWriter w;
         w.Open(tds::kMain);
         w.Open(tds::kEditor);
         // 14 bytes cover the object block's 6-byte header, the two-byte name "a" and the mesh's
         // 6-byte header, so the mesh's claimed 100 runs past the object block, while the 100 zero
         // bytes keep it inside the file.
         w.Raw(tds::kObjectBlock, 14);
         w.Name("a");
         w.Raw(tds::kTriangularMesh, 100);
         w.Close();
         for (int i = 0; i < 100; ++i) w.U8(0);
         w.Close();
         return w.Bytes();
       }(),
       "chunk 0x4100 runs past the end of its parent"},
      {"length past the end of the file", Bytes({0x4D, 0x4D, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}),
       "chunk 0x4D4D runs past the end of the file"},
      {"object name without its zero",
       [] {
         ChunkWriter w;
         w.Open(tds::kMain);
         w.Open(tds::kEditor);
         w.Open(tds::kObjectBlock);
         // The name's bytes stop at the chunk's end without a terminating zero.
         w.U8('a');
         w.U8('b');
         while (w.OpenChunks() > 0) w.Close();
         return w.Bytes();
       }(),
       "a name runs past the end of its chunk"},
      {"object name of 256 characters",
       [] {
         TdsScene scene;
         // 256 characters is one over the limit the message names.
         scene.objects.push_back(MakeCube(std::string(256, 'a')));
         return EncodeTdsScene(scene);
       }(),
       "a name is longer than 255 characters"},
      {"node name of 300 characters",
       FileWithKeyframer({}, [](ChunkWriter& w) { WriteNodeHeader(w, std::string(300, 'n'), -1); }),
       "a name is longer than 255 characters"},
      {"vertex count past the list", Mesh([](ChunkWriter& w) { Vertices(w, 3, 2); }),
       "a list runs past the end of its chunk"},
      {"vertex list ends inside its count", Mesh([](ChunkWriter& w) {
         w.Open(tds::kVertexList);
         // One byte where the 16-bit count needs two.
         w.U8(1);
         w.Close();
       }),
       "data runs past the end of its chunk"},
      {"face count past the list",
       Mesh([](ChunkWriter& w) {
         Vertices(w, 3, 3);
         Faces(w, 2, {0, 1, 2, 0});
       }),
       "a list runs past the end of its chunk"},
      {"face index equal to the vertex count",
       Mesh([](ChunkWriter& w) {
         Vertices(w, 3, 3);
         // With three vertices the valid indices are 0 to 2, so an index equal to the count is the
         // first one out of range.
         Faces(w, 1, {0, 1, 3, 0});
       }),
       "a face index beyond its object's vertices"},
      {"face list before the vertex list",
       Mesh([](ChunkWriter& w) {
         // No vertices are known yet, so every index is beyond them.
         Faces(w, 1, {0, 1, 2, 0});
         Vertices(w, 3, 3);
       }),
       "a face index beyond its object's vertices"},
      {"vertex list after the faces",
       Mesh([](ChunkWriter& w) {
         Vertices(w, 3, 3);
         Faces(w, 1, {0, 1, 2, 0});
         // A second vertex list arrives after the face list has been read.
         Vertices(w, 3, 3);
       }),
       "a vertex list after its object's faces"},
      {"face index into the object before",
       [] {
         ChunkWriter w;
         w.Open(tds::kMain);
         w.Open(tds::kEditor);
         WriteMeshObjectBlock(w, MakeCube("first"));
         w.Open(tds::kObjectBlock);
         w.Name("second");
         w.Open(tds::kTriangularMesh);
         Vertices(w, 3, 3);
         // Index 7 would fit the scene's vertices counted together with the first object's, but it
         // must still fail against the second object's own three.
         Faces(w, 1, {0, 1, 7, 0});
         while (w.OpenChunks() > 0) w.Close();
         return w.Bytes();
       }(),
       "a face index beyond its object's vertices"},
      {"vertex list outside an object block",
       [] {
         ChunkWriter w;
         w.Open(tds::kMain);
         w.Open(tds::kEditor);
         // A vertex list directly in the editor, with no object block around it.
         Vertices(w, 3, 3);
         while (w.OpenChunks() > 0) w.Close();
         return w.Bytes();
       }(),
       "mesh data outside an object block"},
      {"mesh outside an object block",
       [] {
         ChunkWriter w;
         w.Open(tds::kMain);
         w.Open(tds::kEditor);
         w.Open(tds::kTriangularMesh);
         Vertices(w, 3, 3);
         while (w.OpenChunks() > 0) w.Close();
         return w.Bytes();
       }(),
       "mesh data outside an object block"},
      {"local coordinates outside a mesh",
       [] {
         ChunkWriter w;
         w.Open(tds::kMain);
         w.Open(tds::kEditor);
         w.Open(tds::kObjectBlock);
         w.Name("obj");
         w.Open(tds::kLocalCoordinates);
         // Twelve floats of local coordinates in an object block with no mesh chunk.
         for (int i = 0; i < 12; ++i) w.F32(0);
         while (w.OpenChunks() > 0) w.Close();
         return w.Bytes();
       }(),
       "mesh data outside an object block"},
      {"object block in the keyframer",
       FileWithKeyframer({}, [](ChunkWriter& w) { WriteMeshObjectBlock(w, MakeCube("late")); }),
       "an object block outside the editor section"},
      {"vertex coordinate NaN", Mesh([nan](ChunkWriter& w) { Vertices(w, 1, 1, nan); }),
       "a coordinate is not a finite number"},
      {"camera at infinity",
       [] {
         ChunkWriter w;
         w.Open(tds::kMain);
         w.Open(tds::kCamera);
         // Eight floats, all infinite, so the data is complete and only the finiteness check can
         // reject it.
         for (int i = 0; i < 8; ++i) w.F32(std::numeric_limits<float>::infinity());
         while (w.OpenChunks() > 0) w.Close();
         return w.Bytes();
       }(),
       "a coordinate is not a finite number"},
      {"camera chunk cut short",
       [] {
         ChunkWriter w;
         w.Open(tds::kMain);
         w.Open(tds::kCamera);
         // Seven floats, one fewer than the previous case, so the data ends before the chunk gives
         // what the reader expects.
         for (int i = 0; i < 7; ++i) w.F32(0);
         while (w.OpenChunks() > 0) w.Close();
         return w.Bytes();
       }(),
       "data runs past the end of its chunk"},
      {"track key count 0xFFFFFFFF", InNode([](ChunkWriter& w) {
         w.Open(tds::kPositionTrack);
         // The count must be checked against the chunk's size before it is used, or it would ask
         // for billions of keys.
         TrackHeader(w, 0xFFFFFFFF);
         w.Close();
       }),
       "a track's keys run past the end of its chunk"},
      {"dropped track key count 0xFFFFFFFF", InNode([](ChunkWriter& w) {
         w.Open(tds::kMorphTrack);
         // The same check applies to a track whose keys are not kept.
         TrackHeader(w, 0xFFFFFFFF);
         w.Close();
       }),
       "a track's keys run past the end of its chunk"},
      {"spline floats past the track", InNode([](ChunkWriter& w) {
         w.Open(tds::kPositionTrack);
         TrackHeader(w, 1);
         w.U32(0);
         // One key: frame 0, a flags value of 0x1F, and only four floats, which is not enough for
         // everything that key needs read.
         w.U16(0x1F);
         for (int i = 0; i < 4; ++i) w.F32(0);
         w.Close();
       }),
       "data runs past the end of its chunk"},
      {"track header cut short", InNode([](ChunkWriter& w) {
         w.Open(tds::kRotationTrack);
         w.U16(0);
         // The header stops after 6 of its 14 bytes.
         w.U32(0);
         w.Close();
       }),
       "data runs past the end of its chunk"},
      {"rotation angle infinite", InNode([inf](ChunkWriter& w) {
         w.Open(tds::kRotationTrack);
         TrackHeader(w, 1);
         w.U32(0);
         w.U16(0);
         // The first float is the key's angle; infinity there is rejected like a non-finite
         // coordinate.
         for (float f : {inf, 0.f, 1.f, 0.f}) w.F32(f);
         w.Close();
       }),
       "a coordinate is not a finite number"},
      {"segment cut short",
       FileWithKeyframer({}, [](ChunkWriter& w) {
         w.Open(tds::kSegment);
         // The segment holds only 4 bytes.
         w.U32(0);
         w.Close();
       }),
       "data runs past the end of its chunk"},
      {"material list past its chunk",
       Mesh([](ChunkWriter& w) {
         Vertices(w, 3, 3);
         w.Open(tds::kFaceList);
         w.U16(0);
         w.Open(tds::kFaceMaterial);
         w.Name("mat");
         // The nested material chunk names "mat" and claims 1000 entries but holds none.
         w.U16(1000);
         w.Close();
         w.Close();
       }),
       "data runs past the end of its chunk"},
      {"chunks nested 40 deep",
       [] {
         ChunkWriter w;
         // Forty main chunks, each inside the last.
         for (int i = 0; i < 40; ++i) w.Open(tds::kMain);
         while (w.OpenChunks() > 0) w.Close();
         return w.Bytes();
       }(),
       "chunks nested too deeply"},
  };
}

using BadInputTest = SceneFileTest;

TEST_F(BadInputTest, EachBrokenFileEndsWithAMessageNamingItAndWhatIsWrong) {
  for (const BadFile& bad : BadFiles()) {
    SCOPED_TRACE(bad.name);
    // The reader is reset before each load, as it is before every load in these tests.
    ResetSceneReader();
    // The message must be exactly " file format error ", then the memory file's name, then `what`
    // in parentheses.
    EXPECT_EQ(LoadError(bad.bytes), std::string(" file format error ") + kMemoryName + " (" + bad.what + ")");
  }
}

// Damaged copies of a good file: every one loads or ends with a message about the
// file, never anything else (run under AddressSanitizer to see stray reads).
TEST_F(BadInputTest, DamagedFilesLoadOrFailCleanly) {
  const std::vector<uint8_t> good = GoodScene();
  std::mt19937 random(1234);
  for (int round = 0; round < 3000; ++round) {
    std::vector<uint8_t> bytes = good;
    // Each round applies one to four damages to a fresh copy of the good file.
    const int damage = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < damage; ++i) {
      const size_t at = random() % bytes.size();
      switch (random() % 3) {
        // The three kinds of damage are flipping one bit, replacing a byte and truncating the
        // file.
        case 0: bytes[at] ^= static_cast<uint8_t>(1u << (random() % 8)); break;
        case 1: bytes[at] = static_cast<uint8_t>(random()); break;
        // Truncating keeps at least one byte, so random() % bytes.size() never divides by zero in
        // a later damage.
        default: bytes.resize(std::max<size_t>(at, 1)); break;
      }
    }
    ResetSceneReader();
    try {
      const Scene scene = Load(bytes);
      // A load that succeeds must still give faces whose indices are all below vertexCount.
      for (const FACE& face : scene.faces) {
        ASSERT_LT(std::max({face.a, face.b, face.c}), scene.vertexCount);
      }
    } catch (const FatalError& exit) {
      // rfind with a start of 0 is a starts-with test, so a FatalError with any other message
      // fails, and other exception types escape and fail the test.
      ASSERT_EQ(exit.message.rfind(std::string(" file format error ") + kMemoryName + " (", 0), 0u) << exit.message;
    }
  }
}

}  // namespace
