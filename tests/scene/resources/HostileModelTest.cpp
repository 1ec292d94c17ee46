// Model files are untrusted: each broken layout refuses the whole file with its reason, and
// nothing of it is cached.
#include "scene/ModelRefusal.h"
#include "scene/ResourceManager.h"
#include "support/ModelFiles.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Build = std::function<void(cModelWriter&)>;

// The resource chunk around one mesh body written by body.
Build InMesh(const std::function<void(cModelWriter&)>& body) {
    return [body](cModelWriter& w) {
        w.Begin("Resource");
        w.Begin("Mesh");
        w.U32(0);
        body(w);
        w.End();
        w.End();
    };
}

void Stream(cModelWriter& w, uint32_t count, const char* format = "pf43.mvfm", uint32_t bytes = 0) {
    w.Begin("VertexStream");
    w.U32(count);
    w.Str(format);
    for (uint32_t i = 0; i < (bytes ? bytes : count * 12); ++i)
        w.Raw("\0", 1);
    w.End();
}

void Indices(cModelWriter& w, std::vector<uint16_t> indices, uint32_t format = 101, uint32_t count = 0) {
    w.Begin("Indices");
    w.U32(count ? count : static_cast<uint32_t>(indices.size()));
    w.U32(format);
    w.Raw(indices.data(), indices.size() * 2);
    w.End();
}

// A subset header: triangle list of primitives from index 0, then children written by more.
void Subset(cModelWriter& w, uint32_t vertices, uint32_t primitives,
            const std::function<void(cModelWriter&)>& more = {}) {
    w.Begin("Subset");
    for (uint32_t value : {5u, 0u, vertices, 0u, primitives})
        w.U32(value);
    w.Str("demo.mshd");
    if (more) more(w);
    w.End();
}

void Item(cModelWriter& w, int32_t parent, std::vector<int32_t> resources = {}) {
    w.Begin("Item");
    w.Begin("Parent");
    w.I32(parent);
    w.End();
    for (int32_t resource : resources) {
        w.Begin("Resource");
        w.I32(resource);
        w.End();
    }
    w.End();
}

} // namespace

TEST(HostileModelTest, EachBrokenLayoutRefusesTheFileWithItsReason) {
    const struct {
        const char* what;
        Build build;
        const char* reason;
    } cases[] = {
        {"vertices beyond the chunk", InMesh([](cModelWriter& w) { Stream(w, 1000, "pf43.mvfm", 12); }),
         "\"VertexStream\" counts 1000 vertices beyond its chunk"},
        {"indices beyond the chunk", InMesh([](cModelWriter& w) {
             Indices(w, {0, 1, 2}, 101, 0x7fffffff);
         }),
         "\"Indices\" counts 2147483647 indices beyond its chunk"},
        {"index format", InMesh([](cModelWriter& w) {
             Indices(w, {0, 1}, 103);
         }),
         "\"Indices\" has index format 103"},
        {"vertex format", InMesh([](cModelWriter& w) { Stream(w, 1, "zq9.mvfm", 4); }),
         "\"VertexStream\" names the unknown vertex format \"zq9.mvfm\""},
        {"table before a stream", InMesh([](cModelWriter& w) {
             w.Begin("CompressedVertexFormatData");
             w.End();
         }),
         "\"CompressedVertexFormatData\" comes before any vertex stream"},
        {"short table", InMesh([](cModelWriter& w) {
             Stream(w, 1);
             w.Begin("CompressedVertexFormatData");
             w.F32(1);
             w.End();
         }),
         "\"CompressedVertexFormatData\" is short of 1 entries"},
        {"seven streams", InMesh([](cModelWriter& w) {
             for (int i = 0; i < 7; ++i)
                 Stream(w, 1);
         }),
         "mesh holds more than 6 vertex streams"},
        {"five subset streams", InMesh([](cModelWriter& w) {
             Stream(w, 3);
             Subset(w, 3, 0, [](cModelWriter& s) {
                 for (int i = 0; i < 5; ++i) {
                     s.Begin("VertexStreamIndex");
                     s.U32(0);
                     s.End();
                 }
             });
         }),
         "subset holds more than 4 streams"},
        {"five LOD ranges", InMesh([](cModelWriter& w) {
             w.Begin("LODPhases");
             w.U32(5);
             for (int i = 0; i < 20; ++i)
                 w.U32(0);
             w.End();
         }),
         "\"LODPhases\" holds more than 4 ranges"},
        {"stream index", InMesh([](cModelWriter& w) {
             Stream(w, 3);
             Subset(w, 3, 0, [](cModelWriter& s) {
                 s.Begin("VertexStreamIndex");
                 s.U32(1);
                 s.End();
             });
         }),
         "\"VertexStreamIndex\" 1 lies beyond the 1 streams"},
        {"texture slot", InMesh([](cModelWriter& w) {
             Subset(w, 0, 0, [](cModelWriter& s) {
                 s.Begin("Texture");
                 s.Str("a.tga");
                 s.U32(9);
                 s.End();
             });
         }),
         "\"Texture\" \"a.tga\" names slot 9"},
        {"trailing bytes", InMesh([](cModelWriter& w) {
             w.Begin("LODValue");
             w.F32(1);
             w.F32(2);
             w.End();
         }),
         "\"LODValue\" has 4 trailing bytes"},
        {"subset past the indices", InMesh([](cModelWriter& w) {
             Stream(w, 3);
             Indices(w, {0, 1, 2});
             Subset(w, 3, 2);
         }),
         "subset range lies outside the buffers"},
        {"subset past the vertices", InMesh([](cModelWriter& w) {
             Stream(w, 3);
             Indices(w, {0, 1, 2});
             Subset(w, 4, 1);
         }),
         "subset range lies outside the buffers"},
        {"index past the vertices", InMesh([](cModelWriter& w) {
             Stream(w, 3);
             Indices(w, {0, 1, 3});
         }),
         "index 3 lies past the 3 vertices"},
        {"resource index",
         [](cModelWriter& w) {
             w.Begin("Hierarchy");
             Item(w, -1, {0});
             w.End();
         },
         "item 0 names resource 0 of 0"},
        {"parent not earlier",
         [](cModelWriter& w) {
             w.Begin("Hierarchy");
             Item(w, -1);
             Item(w, 1);
             w.End();
         },
         "item 1 names parent 1, which is not an earlier item"},
        {"deep hierarchy",
         [](cModelWriter& w) {
             w.Begin("Hierarchy");
             Item(w, -1);
             for (int i = 1; i < 300; ++i)
                 Item(w, i - 1);
             w.End();
         },
         "item 257 lies deeper than 256 levels"},
        {"decreasing key times",
         [](cModelWriter& w) {
             w.Begin("Resource");
             w.Animation({{"open", {{"Position.X", 1, 1, {{3, 0, 1.0f}, {3, 1, 0.5f}}}}}});
             w.End();
         },
         "\"ChannelAnimation\" \"Position.X\" has decreasing key times"},
        {"matrices beyond the chunk",
         [](cModelWriter& w) {
             w.Begin("Resource");
             w.Begin("SkinedMeshAnimation");
             w.I32(1);
             w.F32(1);
             w.Str("wave");
             w.I32(1000);
             w.End();
             w.End();
         },
         "\"SkinedMeshAnimation\" track \"wave\" counts 1000 matrices beyond its chunk"},
        {"malformed chunk",
         [](cModelWriter& w) {
             w.Begin("Resource");
             w.U32(40);
             w.Raw("Mesh", 4);
             w.End();
         },
         "\"Resource\" holds a malformed chunk"},
        {"short bone",
         [](cModelWriter& w) {
             w.Begin("Resource");
             w.Begin("Bone");
             w.Str("b");
             w.F32(1);
             w.End();
             w.End();
         },
         "\"Bone\" ends before its fields"},
    };
    for (const auto& c : cases) {
        cModelFolder files;
        cDebugLogCapture log;
        files.Write("models/bad.mmod", c.build);
        EXPECT_EQ(GetResourceManager()->LoadResource("models/bad.mmod"), nullptr) << c.what;
        EXPECT_EQ(GetResourceManager()->Find("models/bad.mmod"), nullptr) << c.what;
        EXPECT_TRUE(log.Has(std::string("ERROR: model file models/bad.mmod refused: ") + c.reason))
            << c.what << ": " << (log.Lines().empty() ? "" : log.Lines().back());
        EXPECT_FALSE(IsModelRefused()) << "the next load starts clean";
    }
}
