#include "scene/Light.h"

void cLight::SetColor(const float (&rgba)[4]) {
    for (int32_t i = 0; i < 4; ++i)
        color[i] = rgba[i];
    Rescale();
}

void cLight::SetIntensity(float value) {
    intensity = value;
    Rescale();
}

void cLight::SetSpecularIntensity(float value) {
    specularIntensity = value;
    Rescale();
}

void cLight::Rescale() {
    for (int32_t i = 0; i < 4; ++i) {
        scaledColor[i] = color[i] * intensity;
        scaledSpecular[i] = specularColor[i] * specularIntensity;
    }
}
