#pragma once
// The textured model around the camera. Its parts carry placeholder textures named with
// "skyboxdummy_a", "_b" or "_c"; each part shows the sky's texture of the same letter, with the
// four texel offsets and the texture size its shader needs for bilinear filtering by hand.
#include "core/RefCounted.h"
#include "core/String.h"

#include <cstdint>

class c3dNode;
class cModelInstance;
class cScene;
class cTexture;

class cSkybox : public cRefCounted {
public:
    static constexpr int32_t kSetCount = 3;

    // Instances "sky\skybox.mmod" in the scene and gives its parts the textures name + "_A.tga",
    // "_B.tga" and "_C.tga". A missing model or texture leaves what the loaders return for it.
    cSkybox(cScene* scene, const cString& name);
    ~cSkybox() override;

    // Turns the model about the vertical axis.
    void SetRotation(float degrees);
    // The next draw uses it: the materials read it by address.
    void SetLuminance(float value) { luminance = value; }
    float GetLuminance() const { return luminance; }

    const cString& GetName() const { return name; }
    c3dNode* GetRoot() const { return root; }
    // The set (0 "_A", 1 "_B", 2 "_C") a part's first texture name chooses.
    static int32_t SetIndexFor(const cString& textureName);

    struct sTextureSet {
        float offsets[4][4] = {};
        float size[4] = {};
        cTexture* texture = nullptr;
    };
    const sTextureSet& Set(int32_t index) const { return sets[index]; }

private:
    void BindParts();

    cString name;
    cScene* scene = nullptr;
    cModelInstance* instance = nullptr;
    c3dNode* root = nullptr;
    float luminance = 0.0f;
    sTextureSet sets[kSetCount];
};
