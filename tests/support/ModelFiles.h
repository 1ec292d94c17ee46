#pragma once
// Model files for the scene tests: a temporary data folder mounted in a fresh file system, a
// renderer on the scripted device (so meshes get buffers) and a writer that builds a model file in
// memory with the model builder's writer and stores it in the folder.
#include "files/FileSystemX86.h"
#include "scene/ModelRefusal.h"
#include "scene/ResourceManager.h"
#include "scene/resources/AnimationResource.h"
#include "scene/resources/BoneResource.h"
#include "support/DebugLogCapture.h"
#include "support/ScriptedRenderer.h"
#include "support/TempFolder.h"
#include "tools/model/DemoModels.h"
#include "tools/model/ModelWriter.h"
#include "tools/texture/TextureWriter.h"

#include <functional>
#include <string>
#include <vector>

class cModelFolder {
public:
    cModelFolder() {
        auto* fileSystem = new cFileSystemX86; // owned by the singleton registry
        fileSystem->Mount(cString(folder.Path().c_str()), cString("."), 0, true, -1);
        folder.Write("demo.shfx", "-- shader\n");
        folder.Write("soldier.shfx", "-- shader\n");
        const std::vector<uint8_t> error = texturewriter::TgaBytes(texturewriter::MakePattern("error", 4, 4));
        folder.Write("error.tga", std::string(error.begin(), error.end()));
        // As the application's start-up does.
        GetResourceManager()->RegisterFactory(GetAnimationResourceFactory());
        GetResourceManager()->RegisterFactory(GetBoneResourceFactory());
    }

    // Builds a model file with the writer and stores it under name.
    void Write(const std::string& name, const std::function<void(cModelWriter&)>& build, uint32_t version = 1) {
        folder.Write(name, Build(build, version));
    }
    static std::string Build(const std::function<void(cModelWriter&)>& build, uint32_t version = 1) {
        cRefPtr<cByteSink> sink;
        sink.Attach(new cByteSink);
        cModelWriter writer(sink.Get(), version);
        build(writer);
        writer.Finish();
        return std::string(sink->bytes.begin(), sink->bytes.end());
    }

    cTempFolder folder;
    cScriptedRenderer renderer;
};

// A mesh of n vertices on "pf43nf43uf42.mvfm" (a fan of triangles) with one subset over them.
inline sModelMesh FanMesh(uint16_t vertices) {
    sShapeBuilder shapes;
    for (uint16_t i = 0; i < vertices; ++i)
        shapes.Vertex({static_cast<float>(i), static_cast<float>(i % 2), 0}, {0, 0, 1}, 0, 0);
    sModelMesh mesh;
    for (uint16_t i = 0; i + 2 < vertices; ++i)
        mesh.indices.insert(mesh.indices.end(), {0, static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + 2)});
    mesh.streams.push_back(shapes.Stream());
    sModelSubset subset;
    subset.vertexCount = vertices;
    subset.primitiveCount = static_cast<uint32_t>(mesh.indices.size() / 3);
    mesh.subsets.push_back(subset);
    return mesh;
}
