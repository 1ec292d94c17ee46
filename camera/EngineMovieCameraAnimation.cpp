#include "camera/EngineMovieCameraAnimation.h"

#include "camera/DegreesToRadians.h"
#include "camera/EngineMovie.h"
#include "camera/EngineMovieHost.h"
#include "core/math/Matrix4.h"
#include "scene/Camera.h"
#include "world/entity/Entity.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using camera_angle::kDegToRad;
// The field of view holds its default this close to the start and to the camera curve's end.
constexpr float kFovEdge = 0.02f;
constexpr float kFovKeyGap = 0.01f;

struct FovKey {
    float time;
    float degrees;
};

} // namespace

void EngineMovieCameraAnimation::ResolveEntity() {
    Camera = Movie().Host() ? Movie().Host()->SceneCamera() : nullptr;
    EngineMovieAnimation::ResolveEntity();
}

void EngineMovieCameraAnimation::Update(float t) {
    EngineMovieAnimation::Update(t);
    UpdateCamera();
}

void EngineMovieCameraAnimation::UpdateCamera() {
    if (!Camera) return;
    SEntity* position = Movie().FindEntityByName(cString(kPositionName));
    SEntity* lookAt = Movie().FindEntityByName(cString(kLookAtName));
    // Without both markers the camera stays where it was for this frame.
    if (!position || !lookAt) return;
    const float t = Movie().Time();
    const cVector3 eye = position->GetWorldPosition() + EngineMovieShakeList::Sum(PositionShakes, t);
    const cVector3 target = lookAt->GetWorldPosition() + EngineMovieShakeList::Sum(LookAtShakes, t);
    const cVector3 up{std::sin(Roll), std::cos(Roll), 0.0f};
    cMatrix4 view;
    MatrixLookAt(view, eye, target, up);
    Camera->SetViewMatrix(view);
    const int32_t state = Movie().State();
    const bool playing = state == EngineMovie::kStatePlaying || state == EngineMovie::kStateHalfSpeed;
    Camera->SetFov((playing ? GetFov(t) : kDefaultFov) * kDegToRad);
}

float EngineMovieCameraAnimation::GetFov(float t) const {
    const float length = Movie().MovieLength();
    std::vector<FovKey> keys{{0.0f, kDefaultFov}, {kFovKeyGap, kDefaultFov}};
    for (const auto& action : GetActions()) {
        if (action->Kind == kActFov) {
            keys.push_back({action->ActivateTime, action->Num1});
        } else if (action->Kind == kActFovNow && action->ActivateTime < t) {
            keys.push_back({action->ActivateTime, action->Num1});
            keys.push_back({action->ActivateTime, action->Num1});
        }
    }
    keys.push_back({length - kFovKeyGap, kDefaultFov});
    keys.push_back({length, kDefaultFov});
    if (keys.size() == 4) return kDefaultFov;
    if (t < kFovEdge) return keys.front().degrees;
    if (LastPointTime() < t + kFovEdge) return keys.back().degrees;
    size_t k1 = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].time > t) break;
        k1 = i;
    }
    if (k1 + 1 >= keys.size() || k1 == 0) return keys[k1].degrees;
    const FovKey& a = keys[k1];
    const FovKey& b = keys[k1 + 1];
    const float s = ((t - a.time) / 100.0f) / ((b.time - a.time) / 100.0f);
    return a.degrees + (b.degrees - a.degrees) * (0.5f * s + 1.5f * s * s - s * s * s);
}

void EngineMovieCameraAnimation::AddShake(float startTime, float amplitudeX, float amplitudeY, float amplitudeZ,
                                          float keySpacing, bool toPosition) {
    EngineMovieShakeList::Add(toPosition ? PositionShakes : LookAtShakes, startTime,
                              cVector3{amplitudeX, amplitudeY, amplitudeZ}, keySpacing);
}
