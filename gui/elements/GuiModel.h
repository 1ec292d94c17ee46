#pragma once
// A 3D model inside a GUI layout: the model file's node tree hangs below the element's scene node,
// so the layer's camera and the element's placement, scale and visibility apply to it. The model's
// root is turned by "RotationEuler" and scaled by "ScaleVector"; every model material gets the
// element's colour and clip constants, and "ModelTextureOverride" can replace its texture.
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/math/Vector3.h"
#include "core/pool/PoolAllocator.h"
#include "gui/core/GuiElement.h"
#include "scene/ModelResource.h"

class c3dNode;

class cGuiModel : public cGuiElement, public cPooledObject<cGuiModel, 8> {
    DECLARE_CLASS_INFO()

public:
    using cPooledObject<cGuiModel, 8>::operator new;
    using cPooledObject<cGuiModel, 8>::operator delete;

    cGuiModel() : cGuiElement(kGuiModel) {}
    // The copy loads a model instance of its own once it has its node (AfterClone).
    cGuiModel(const cGuiModel& other);
    ~cGuiModel() override;
    cGuiElement* Copy() const override { return new cGuiModel(*this); }

    void ReadProperties(const cScriptValue& table, int32_t depth) override;
    void WriteProperties(cGuiPropertyWriter& out) const override;
    void ReleaseNodes() override;
    void AfterClone() override;

    void SetModel(const cString& name, const cString& textureOverride);
    // True when the element then has a model root.
    bool LoadModel(const cString& name);
    void SetTransform(const cVector3& scale, const cVector3& angles);
    // Gives the materials of the node tree the element's colour and clip constants.
    void ApplyGuiMaterials(c3dNode* node);

    c3dNode* GetModelRoot() const { return root; }
    cModelInstance* GetInstance() const { return instance.Get(); }
    const cString& GetModelName() const { return modelName; }
    const cString& GetTextureOverride() const { return textureOverride; }
    const cVector3& GetScaleVector() const { return scaleVector; }
    const cVector3& GetRotationEuler() const { return rotationEuler; }

private:
    void ReleaseModel();

    c3dNode* root = nullptr;
    cRefPtr<cModelInstance> instance;
    cVector3 scaleVector{1.0f, 1.0f, 1.0f};
    cVector3 rotationEuler{0.0f, 0.0f, 0.0f};
    cString modelName;
    cString textureOverride;
};
