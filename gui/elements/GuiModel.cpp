#include "gui/elements/GuiModel.h"

#include "core/math/Matrix4.h"
#include "gui/core/GuiPropertyWriter.h"
#include "render/Material.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "scene/ResourceManager.h"
#include "script/ScriptValue.h"

DEFINE_CLASS_INFO(cGuiModel, cGuiElement, "cGuiModel")

namespace {

void ReadVector3(const cScriptValue& table, const char* key, cVector3& out, const cVector3& fallback) {
    const cScriptValue value = table.Field(key);
    out = fallback;
    if (!value.IsTable()) return;
    out = {value.Index(1).ToFloatOr(fallback.x), value.Index(2).ToFloatOr(fallback.y),
           value.Index(3).ToFloatOr(fallback.z)};
}

// Translation 0, the rotation about x, then y, then z, each row scaled by its scale component.
cMatrix4 EulerScaleMatrix(const cVector3& angles, const cVector3& scale) {
    cMatrix4 x;
    cMatrix4 y;
    cMatrix4 z;
    MatrixRotationX(x, angles.x);
    MatrixRotationY(y, angles.y);
    MatrixRotationZ(z, angles.z);
    cMatrix4 xy;
    cMatrix4 out;
    x.Multiply(y, xy);
    xy.Multiply(z, out);
    const float factors[3] = {scale.x, scale.y, scale.z};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            out.m[row][column] *= factors[row];
    out.SetTranslation({0.0f, 0.0f, 0.0f});
    return out;
}

} // namespace

cGuiModel::cGuiModel(const cGuiModel& other)
    : cGuiElement(other), cPooledObject<cGuiModel, 8>(), scaleVector(other.scaleVector),
      rotationEuler(other.rotationEuler), modelName(other.modelName), textureOverride(other.textureOverride) {}

cGuiModel::~cGuiModel() {
    ReleaseModel();
}

void cGuiModel::AfterClone() {
    // The cloned node holds no model: the copy loads its own instance below it.
    cGuiElement::AfterClone();
    const cString name = modelName;
    const cString texture = textureOverride;
    SetModel(name, texture);
}

void cGuiModel::ReleaseModel() {
    if (root && !root->IsReleased()) root->Detach();
    root = nullptr;
    instance.Reset();
}

void cGuiModel::ReleaseNodes() {
    ReleaseModel();
    cGuiElement::ReleaseNodes();
}

void cGuiModel::ReadProperties(const cScriptValue& table, int32_t depth) {
    cGuiElement::ReadProperties(table, depth);
    const cString kept = modelName;
    table.Field("ModelName").ToStringOr(modelName, kept.CStr());
    table.Field("ModelTextureOverride").ToStringOr(textureOverride, "");
    ReadVector3(table, "ScaleVector", scaleVector, {1.0f, 1.0f, 1.0f});
    ReadVector3(table, "RotationEuler", rotationEuler, {0.0f, 0.0f, 0.0f});
    const cString name = modelName;
    const cString texture = textureOverride;
    SetModel(name, texture);
}

void cGuiModel::WriteProperties(cGuiPropertyWriter& out) const {
    cGuiElement::WriteProperties(out);
    if (modelName.Length() > 0) out.String("ModelName", modelName.CStr());
    if (textureOverride.Length() > 0) out.String("ModelTextureOverride", textureOverride.CStr());
    if (scaleVector.x != 1.0f || scaleVector.y != 1.0f || scaleVector.z != 1.0f) {
        const float values[3] = {scaleVector.x, scaleVector.y, scaleVector.z};
        out.Vector("ScaleVector", values, 3);
    }
    if (rotationEuler.x != 0.0f || rotationEuler.y != 0.0f || rotationEuler.z != 0.0f) {
        const float values[3] = {rotationEuler.x, rotationEuler.y, rotationEuler.z};
        out.Vector("RotationEuler", values, 3);
    }
}

bool cGuiModel::LoadModel(const cString& name) {
    ReleaseModel();
    modelName = name;
    if (name.Length() == 0) return false;
    cResourceManager* resources = GetResourceManager();
    cRefPtr<cModelResource> model;
    if (resources) model.Attach(resources->LoadResource(name));
    if (!model) return false;
    instance.Attach(model->Instantiate(6, 1.0f));
    if (!instance) return false;
    root = instance->GetRoot();
    if (!root) return false;
    if (node) root->SetParent(node);
    ApplyGuiMaterials(root);
    return true;
}

void cGuiModel::ApplyGuiMaterials(c3dNode* at) {
    if (!at) return;
    if (auto* object = ClassCast<c3dObject>(at); object && object->HasMesh()) {
        cMesh* mesh = object->GetMesh();
        for (int32_t i = 0; i < mesh->GetSubsetCount(); ++i)
            if (cMaterial* material = mesh->GetSubset(i)->GetMaterial()) BindMaterialConstants(material);
    }
    for (c3dNode* child = at->GetFirstChild(); child; child = child->GetNextSibling())
        ApplyGuiMaterials(child);
}

void cGuiModel::SetModel(const cString& name, const cString& texture) {
    LoadModel(name);
    textureOverride = texture;
    SetTransform(scaleVector, rotationEuler);
    if (texture.Length() == 0 || !root) return;
    // A plain node at the root carries the textured mesh in its first child; a plain root without
    // children has nothing to texture.
    c3dNode* textured = ClassCast<c3dObject>(root) ? root : root->GetFirstChild();
    auto* object = textured ? ClassCast<c3dObject>(textured) : nullptr;
    cRenderer* renderer = cRenderer::Instance();
    if (!object || !object->HasMesh() || !renderer) return;
    cRefPtr<cTexture> picture;
    picture.Attach(renderer->GetTexture(texture));
    cMesh* mesh = object->GetMesh();
    for (int32_t i = 0; i < mesh->GetSubsetCount(); ++i)
        if (cMaterial* material = mesh->GetSubset(i)->GetMaterial()) {
            material->SetTexture(0, picture.Get());
            BindMaterialConstants(material);
        }
}

void cGuiModel::SetTransform(const cVector3& scale, const cVector3& angles) {
    scaleVector = scale;
    rotationEuler = angles;
    if (root) root->SetLocalMatrix(EulerScaleMatrix(angles, scale));
}
