#include "scene/resources/OptimizedMatrixAnimation.h"

#include "files/ChunkNode.h"
#include "scene/ModelRefusal.h"
#include "scene/anim/AnimGroupTable.h"

#include <cmath>

bool cOptimizedMatrixAnimation::Read(cChunkNode& node) {
    boneCount = GetI32(node);
    if (boneCount < 0) return RefuseModel("\"SkinedMeshAnimation\" has %d bones", boneCount);
    while (node.Remaining() > 0) {
        Track track;
        track.duration = GetF32(node);
        track.name = GetStr(node);
        const int32_t count = GetI32(node);
        if (IsModelRefused()) return false;
        if (count < 0 || !HasRecords(node, static_cast<uint64_t>(count), kMatrixFloats * 4))
            return RefuseModel("\"SkinedMeshAnimation\" track \"%s\" counts %d matrices beyond its chunk",
                               track.name.CStr(), count);
        track.matrices.resize(static_cast<size_t>(count) * kMatrixFloats);
        for (float& value : track.matrices)
            value = GetF32(node);
        tracks.push_back(std::move(track));
    }
    return CheckChunkEnd(node, "SkinedMeshAnimation");
}

const float* cOptimizedMatrixAnimation::FindFrame(int32_t index, float time) const {
    if (index < 0 || static_cast<size_t>(index) >= tracks.size() || boneCount <= 0) return nullptr;
    const Track& track = tracks[static_cast<size_t>(index)];
    const int32_t frames = track.MatrixCount() / boneCount;
    if (frames < 1) return nullptr;
    float u = 0.0f;
    if (track.duration > 0.0f && time > 0.0f && std::isfinite(time)) u = std::fmod(time / track.duration, 1.0f);
    int32_t frame = static_cast<int32_t>(u * static_cast<float>(frames - 1));
    if (frame < 0 || frame >= frames) frame = 0;
    return &track.matrices[static_cast<size_t>(frame) * static_cast<size_t>(boneCount) * kMatrixFloats];
}

void cOptimizedMatrixAnimation::AddGroupNames(cAnimGroupTable& table) const {
    for (const Track& track : tracks)
        table.Add(track.name);
}

void cOptimizedMatrixAnimation::RegisterGroups(cAnimGroupTable& table) const {
    for (size_t i = 0; i < tracks.size(); ++i)
        table.SetLength(static_cast<int32_t>(i), tracks[i].duration);
}

namespace {

class cMatrixAnimationFactory : public cResourceFactory {
public:
    const char* GetTypeName() const override { return "SkinedMeshAnimation"; }
    cSceneResource* Create(cChunkNode& node) override {
        cRefPtr<cOptimizedMatrixAnimation> resource;
        resource.Attach(new cOptimizedMatrixAnimation());
        if (!resource->Read(node)) return nullptr;
        return resource.Detach();
    }
};

} // namespace

cResourceFactory* GetOptimizedMatrixAnimationFactory() {
    static cMatrixAnimationFactory factory;
    return &factory;
}
