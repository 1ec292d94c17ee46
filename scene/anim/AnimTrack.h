#pragma once
// The animation of one node in one animation group: up to eleven channel curves (position,
// rotation, scale, camera zoom, visibility). Its name is the group it plays in ("open", "close").
#include "core/String.h"
#include "core/math/Vector3.h"
#include "scene/SceneResource.h"
#include "scene/anim/AnimCurve.h"

#include <memory>

class cAnimTrack : public cSceneResource {
    DECLARE_CLASS_INFO()

public:
    // 0-2 position x, y, z; 3-5 yaw, pitch, roll; 6-8 scale x, y, z; 9 zoom; 10 visibility.
    static constexpr int32_t kChannelCount = 11;
    static constexpr int32_t kZoomChannel = 9;
    static constexpr int32_t kVisibilityChannel = 10;

    explicit cAnimTrack(const cString& name) : name(name) {}

    // Stores the curve (the track owns it) and raises the length to its last key's time.
    void SetChannel(int32_t index, std::unique_ptr<cAnimCurve> curve);
    // Raises the length after a curve already stored gained keys.
    void UpdateLength(int32_t index);
    const cAnimCurve* GetChannel(int32_t index) const {
        return index >= 0 && index < kChannelCount ? channels[index].get() : nullptr;
    }
    // Every present channel of 0 to 8 overwrites its component.
    void Sample(float time, cVector3& position, cVector3& rotation, cVector3& scale) const;

    const cString& GetName() const { return name; }
    float GetLength() const { return length; }

private:
    cString name;
    std::unique_ptr<cAnimCurve> channels[kChannelCount];
    float length = 0.0f;
};
