#include "environment/sky/CloudSphereFile.h"

#include "core/DebugLog.h"
#include "files/ChunkNode.h"
#include "files/ChunkReader.h"
#include "files/FileSystem.h"
#include "files/MemoryFile.h"

#include <cmath>

namespace {

constexpr int64_t kSphereBytes = 16;

bool ReadCloudSystem(cChunkNode& chunk, sCloudSpheres& out) {
    const uint32_t count = chunk.ReadUInt();
    // The count comes from the file: it must fit in what the chunk holds before anything is
    // reserved or read.
    if (!chunk.HasRemaining(static_cast<int64_t>(count) * kSphereBytes)) {
        DebugPrintf("CloudSystem chunk promises %u spheres in %lld bytes\n", count,
                    static_cast<long long>(chunk.Remaining()));
        return false;
    }
    bool sound = true;
    float largest = 0.0f;
    out.spheres.reserve(out.spheres.size() + count);
    for (uint32_t i = 0; i < count; ++i) {
        sCloudSphere sphere;
        sphere.x = chunk.ReadFloat();
        sphere.y = chunk.ReadFloat();
        sphere.z = chunk.ReadFloat();
        sphere.radius = chunk.ReadFloat();
        if (!std::isfinite(sphere.x) || !std::isfinite(sphere.y) || !std::isfinite(sphere.z) ||
            !std::isfinite(sphere.radius)) {
            sound = false;
            continue;
        }
        if (i == 0 || sphere.radius > largest) largest = sphere.radius;
        out.spheres.push_back(sphere);
    }
    out.largestRadius = largest;
    return sound;
}

} // namespace

eCloudSphereRead ReadCloudSpheres(cFile* file, sCloudSpheres& out) {
    if (!file) return eCloudSphereRead::kNoFile;
    cChunkReader reader(file);
    cRefPtr<cChunkNode> root = reader.OpenRoot();
    if (!root) return eCloudSphereRead::kNoFile;
    bool sound = true;
    while (root->HasRemaining(8)) {
        cRefPtr<cChunkNode> resource = root->OpenChild();
        if (!resource) break;
        if (resource->Name().EqualsNoCase("Resource")) {
            while (resource->HasRemaining(8)) {
                cRefPtr<cChunkNode> chunk = resource->OpenChild();
                if (!chunk) break;
                if (chunk->Name().EqualsNoCase("CloudSystem") && !ReadCloudSystem(*chunk, out)) sound = false;
                chunk->Close();
            }
        }
        resource->Close();
    }
    return sound ? eCloudSphereRead::kOk : eCloudSphereRead::kDamaged;
}

eCloudSphereRead LoadCloudSpheres(const cString& name, sCloudSpheres& out) {
    cFileSystem* files = GetFileSystem();
    if (!files) return eCloudSphereRead::kNoFile;
    cRefPtr<cFile> disk;
    disk.Attach(files->OpenFile(name, cFileArchive::kModeRead));
    if (!disk) return eCloudSphereRead::kNoFile;
    cRefPtr<cFile> file;
    file.Attach(LoadToMemoryFile(disk.Get()));
    return ReadCloudSpheres(file.Get(), out);
}
