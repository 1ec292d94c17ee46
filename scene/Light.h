#pragma once
// Minimal: the colours, intensities and direction a light carries; it lacks the scene node, its
// local matrix and the shadow pass.
//
// A light of the scene graph. The colour and the specular colour are kept both as set and scaled
// by their intensities, the scaled ones being what the renderer uses.
#include "core/String.h"
#include "core/math/Vector3.h"

class cLight {
public:
    explicit cLight(const char* name) : name(name) {}

    const char* GetName() const { return name.CStr(); }
    // Stores the colour and the colour times the intensity.
    void SetColor(const float (&rgba)[4]);
    void SetIntensity(float value);
    void SetSpecularIntensity(float value);
    float Intensity() const { return intensity; }
    float SpecularIntensity() const { return specularIntensity; }
    const float (&Color() const)[4] { return color; }
    const float (&ScaledColor() const)[4] { return scaledColor; }
    const float (&ScaledSpecular() const)[4] { return scaledSpecular; }

    // Written directly by whoever sets the light up.
    float underwaterColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float specularColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    cVector3 direction{0.0f, -1.0f, 0.0f};

private:
    void Rescale();

    cString name;
    float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float scaledColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float scaledSpecular[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float intensity = 1.0f;
    float specularIntensity = 1.0f;
};
