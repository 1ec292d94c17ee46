#include "screens/hud/HitDirectionIndicator.h"

#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "gui/core/GuiElement.h"

#include <algorithm>
#include <cmath>

void cHitDirectionIndicator::SetElements(cGuiElement* top, cGuiElement* bottom, cGuiElement* left, cGuiElement* right) {
    elements = {top, bottom, left, right};
    for (cGuiElement* element : elements)
        if (element) element->SetVisible(false);
}

void cHitDirectionIndicator::Flash(int32_t edge) {
    if (edge >= 0 && edge < 4) intensity[static_cast<size_t>(edge)] = 1.5f;
}

int32_t cHitDirectionIndicator::ReportHit(const cVector3& point, const cMatrix4& cameraWorld, float fov) {
    cMatrix4 view;
    MatrixInverse(view, cameraWorld);
    cVector3 local;
    TransformPoint(local, point, view);
    const float length = std::sqrt(local.LengthSquared());
    if (length <= 0.0f) return -1;
    local = local * (1.0f / length);
    const float pitch = std::asin(std::clamp(local.y, -1.0f, 1.0f));
    const float yaw = std::atan2(local.x, local.z);
    const float half = fov * 0.5f;
    int32_t edge = -1;
    if (std::fabs(pitch) > std::fabs(yaw)) {
        if (pitch > half)
            edge = kTop;
        else if (pitch < -half)
            edge = kBottom;
    } else if (yaw > half) {
        edge = kRight;
    } else if (yaw < -half) {
        edge = kLeft;
    }
    Flash(edge);
    return edge;
}

void cHitDirectionIndicator::Update(float dt) {
    if (!active) intensity.fill(0.0f);
    for (size_t i = 0; i < 4; ++i) {
        intensity[i] *= 1.0f - 4.0f * dt;
        cGuiElement* element = elements[i];
        if (!element) continue;
        if (intensity[i] >= 0.05f) {
            element->SetVisible(true);
            element->SetAlpha(std::min(intensity[i], 1.0f));
        } else {
            element->SetVisible(false);
        }
    }
}
