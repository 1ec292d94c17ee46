#pragma once
// A light node: colours and intensities, an optional shadow-buffer pass and the light sets it
// belongs to. Unlike other nodes, which hold one light set, a light can belong to several; the
// node's SetLightSet and RemoveLightSet join and leave them (AddToLightSet, RemoveFromLightSet).
// The colours the renderer reads (diffuse, specular) are the base colours times their intensities,
// kept up to date by the setters.
#include "scene/3dNode.h"

#include <vector>

class cShadowBufferPass;

class cLight : public c3dNode {
    DECLARE_CLASS_INFO()

public:
    explicit cLight(const cString& name) : c3dNode(name) {}
    // Leaves every set (each forgets it and loses the light's reference) and drops the shadow pass.
    ~cLight() override;

    void SetLightSet(cLightSet* set, bool recurse) override { AddToLightSet(set, recurse); }
    void RemoveLightSet(cLightSet* set, bool recurse) override { RemoveFromLightSet(set, recurse); }
    // Joins the set unless already in it; with recurse the children take the set either way.
    void AddToLightSet(cLightSet* set, bool recurse);
    void RemoveFromLightSet(cLightSet* set, bool recurse);
    const std::vector<cLightSet*>& LightSets() const { return lightSets; }

    // Diffuse base colour = rgba; diffuse colour = rgba times the diffuse intensity.
    void SetColor(const float (&rgba)[4]);
    void SetDiffuseIntensity(float value);
    // Specular colour = specular base colour times the intensity.
    void SetSpecularIntensity(float value);
    void SetUnderwaterDiffuseColor(const float (&rgba)[4]) { Copy(underwaterDiffuse, rgba); }
    // Stored only: the specular colour follows at the next SetSpecularIntensity.
    void SetSpecularBaseColor(const float (&rgba)[4]) { Copy(specularBase, rgba); }
    void SetSpecularPower(float value) { specularPower = value; }

    const float (&GetDiffuseColor() const)[4] { return diffuse; }
    const float (&GetSpecularColor() const)[4] { return specular; }
    const float (&GetDiffuseBaseColor() const)[4] { return diffuseBase; }
    const float (&GetUnderwaterDiffuseColor() const)[4] { return underwaterDiffuse; }
    const float (&GetSpecularBaseColor() const)[4] { return specularBase; }
    float GetSpecularPower() const { return specularPower; }
    float GetDiffuseIntensity() const { return diffuseIntensity; }
    float GetSpecularIntensity() const { return specularIntensity; }

    cShadowBufferPass* GetShadowPass() const { return shadowPass; }
    // Counted.
    void SetShadowPass(cShadowBufferPass* pass);

protected:
    static void Copy(float (&to)[4], const float (&from)[4]) {
        for (int32_t i = 0; i < 4; ++i)
            to[i] = from[i];
    }

private:
    cShadowBufferPass* shadowPass = nullptr;
    std::vector<cLightSet*> lightSets;
    float diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float specular[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float diffuseBase[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float underwaterDiffuse[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float specularBase[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float specularPower = 64.0f;
    float diffuseIntensity = 1.0f;
    float specularIntensity = 0.0f;
};
