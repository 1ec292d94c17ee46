#include "environment/sky/Skybox.h"

#include "core/math/Matrix4.h"
#include "platform/graphics/GraphicsDevice.h"
#include "render/Material.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "scene/ModelResource.h"
#include "scene/Scene.h"
#include "scene/SceneGeometryFactory.h"
#include "scene/resources/SceneGeometryResource.h"

#include <cmath>
#include <cstring>

namespace {

constexpr const char* kSuffixes[cSkybox::kSetCount] = {"_A.tga", "_B.tga", "_C.tga"};

bool Contains(const cString& text, const char* part) {
    std::string lower = text.CStr();
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find(part) != std::string::npos;
}

} // namespace

cSkybox::cSkybox(cScene* scene, const cString& name) : name(name) {
    SetRef(this->scene, scene);
    cRefPtr<cSceneGeometryResource> model;
    model.Attach(ToResource(cString("sky\\skybox.mmod")));
    if (model) instance = model->Instantiate(0);
    if (instance) root = instance->GetRoot();
    if (root && scene) root->SetScene(scene);

    cRenderer* renderer = cRenderer::Instance();
    for (int32_t k = 0; k < kSetCount; ++k) {
        sTextureSet& set = sets[k];
        if (renderer) set.texture = renderer->GetTexture(name.Concat(cString(kSuffixes[k])));
        float w = 0.0f, h = 0.0f;
        if (set.texture && set.texture->GetDeviceTexture()) {
            const auto& desc = set.texture->GetDeviceTexture()->GetDesc();
            w = static_cast<float>(desc.Width);
            h = static_cast<float>(desc.Height);
        }
        // A texture without a size keeps its offsets at 0 rather than dividing by it.
        const float du = w > 0.0f ? 1.0f / w : 0.0f;
        const float dv = h > 0.0f ? 1.0f / h : 0.0f;
        const float offsets[4][4] = {{0, 0, 0, 0}, {du, 0, 0, 0}, {0, dv, 0, 0}, {du, dv, 0, 0}};
        std::memcpy(set.offsets, offsets, sizeof(offsets));
        set.size[0] = w;
        set.size[1] = h;
    }
    BindParts();
}

cSkybox::~cSkybox() {
    if (root) root->Detach();
    ReleaseRef(instance);
    for (sTextureSet& set : sets)
        ReleaseRef(set.texture);
    ReleaseRef(scene);
}

int32_t cSkybox::SetIndexFor(const cString& textureName) {
    if (Contains(textureName, "skyboxdummy_a")) return 0;
    if (Contains(textureName, "skyboxdummy_b")) return 1;
    if (Contains(textureName, "skyboxdummy_c")) return 2;
    return 0;
}

void cSkybox::BindParts() {
    if (!root) return;
    // Drawn whatever the camera looks at: bounds that hold every view.
    const cVector4 everything{0.0f, 0.0f, 0.0f, 1e10f};
    root->SetBoundingSphere(everything);
    c3dNode* first = root->GetFirstChild();
    if (!first) return;
    first->SetBoundingSphere(everything);
    if (c3dNode* second = first->GetNextSibling()) {
        second->SetBoundingSphere(everything);
        if (auto* object = ClassCast<c3dObject>(second); object && object->GetMesh())
            object->GetMesh()->ClearBoundingSphere();
    }
    auto* object = ClassCast<c3dObject>(first);
    cMesh* mesh = object ? object->GetMesh() : nullptr;
    if (!mesh) return;
    mesh->SetBoundingSphere(cVector4{0.0f, 0.0f, 0.0f, 1e10f});
    for (int32_t i = 0; i < mesh->GetSubsetCount(); ++i) {
        cMaterial* material = mesh->GetSubset(i)->GetMaterial();
        if (!material) continue;
        cTexture* texture = material->GetTexture(0);
        sTextureSet& set = sets[SetIndexFor(texture ? texture->GetName() : cString())];
        material->SetConstantFloat("cLuminance", &luminance);
        material->SetConstantVec4("cOffset0", set.offsets[0]);
        material->SetConstantVec4("cOffset1", set.offsets[1]);
        material->SetConstantVec4("cOffset2", set.offsets[2]);
        material->SetConstantVec4("cOffset3", set.offsets[3]);
        material->SetConstantVec4("cTextureSize", set.size);
        material->SetTexture(0, set.texture);
    }
}

void cSkybox::SetRotation(float degrees) {
    if (!root) return;
    const float a = degrees * 3.141592f / 180.0f;
    cMatrix4 rotation;
    rotation.m[0][0] = std::cos(a);
    rotation.m[0][2] = -std::sin(a);
    rotation.m[2][0] = std::sin(a);
    rotation.m[2][2] = std::cos(a);
    root->SetWorldMatrix(rotation);
}
