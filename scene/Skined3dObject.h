#pragma once
// A drawable whose mesh is skinned to bones: one bone record per weight-map name of its mesh. The
// skinning matrices come from the current frame of a baked matrix animation when its animator is
// an optimized one, else from the bone nodes: bind matrix x bone world x inverse object world.
#include "core/math/Matrix4.h"
#include "core/pool/PoolAllocator.h"
#include "scene/3dObject.h"

#include <vector>

struct cMatrix34;

class cSkined3dObject : public c3dObject, public cPooledObject<cSkined3dObject, 32> {
    DECLARE_CLASS_INFO()

public:
    using cPooledObject<cSkined3dObject, 32>::operator new;
    using cPooledObject<cSkined3dObject, 32>::operator delete;

    struct Bone {
        cRefPtr<c3dNode> node;
        cVector3 position;
        // Heading, pitch, bank in radians.
        cVector3 rotation;
        float value = 0.0f;
        cMatrix4 bind;
    };

    explicit cSkined3dObject(const cString& name) : c3dObject(name) {}
    ~cSkined3dObject() override = default;

    // A plain node of the same name and nothing else: skinned objects are not copied.
    c3dNode* Clone(uint32_t flags, c3dNode* newParent) override;
    // Inside a group the object still picks its detail from its own size on screen.
    void Render(cRenderContext* context, float lodValue, float dissolveValue, int32_t clipCode) override;
    // Takes the baked frame of an optimized animator (none otherwise), then the node's animation.
    void Animate(int32_t groupIndex, float time, bool recurse) override;

    // New records are empty with identity bind matrices; removed ones release their nodes.
    void SetBoneCount(int32_t count) { bones.resize(static_cast<size_t>(count < 0 ? 0 : count)); }
    int32_t GetBoneCount() const { return static_cast<int32_t>(bones.size()); }
    // A record past the table is skipped.
    void SetBone(int32_t index, c3dNode* node, const cVector3& position, const cVector3& rotation, float value);
    const Bone* GetBone(int32_t index) const {
        return index >= 0 && index < GetBoneCount() ? &bones[static_cast<size_t>(index)] : nullptr;
    }
    // Seeds the bone animators' default poses and chains the bind matrices down the bone nodes.
    void ComputeBindMatrices();
    // The bone matrices of the current baked frame (bone count 3x4 matrices), or none.
    const float* GetCurrentFrame() const { return currentFrame; }
    // The skinning matrix of bone j from its node: bind x bone world x inverse object world.
    bool GetSkinMatrix(int32_t index, cMatrix4& out);

private:
    void ChainBind(c3dNode* boneNode, int32_t record);

    std::vector<Bone> bones;
    const float* currentFrame = nullptr;
};
