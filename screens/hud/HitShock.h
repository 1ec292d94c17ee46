#pragma once
// The commanded ship's shock on hits while the player aims: a hit of the ship adds blur and zoom by
// its class (heavy, medium, light), the blur swings back on a damped spring and the zoom decays; an
// anti-aircraft weapon role pulls the zoom back every frame. The result is the post-processing hit
// blur and the field-of-view scale of the frame.
#include <array>
#include <cstdint>

class cHitShock {
public:
    // The tuning of the ship tables' "PipeSightParams", per hit class (heavy, medium, light).
    struct sTuning {
        std::array<float, 3> blurAdd{};
        std::array<float, 3> zoomAdd{};
        float zoomAaAdd = 0.0f;
        float blurSpring = 0.0f;
        float blurDrag = 0.0f;
        float blurRate = 0.0f;
        float zoomSpring = 0.0f;
        float zoomDrag = 0.0f;
        float zoomRate = 0.0f;
    };
    struct sFrame {
        float dt = 0.0f;
        // Simulated seconds, the clock of the ship's hit times.
        float now = 0.0f;
        // The aim key is held.
        bool aiming = false;
        // The ship's last hit time of each class, heaviest first.
        std::array<float, 3> lastHit{-1e10f, -1e10f, -1e10f};
        // The gun-control screen's role is one of the two anti-aircraft roles.
        bool antiAircraftRole = false;
    };
    struct sResult {
        // The class whose hit counted this frame (the hit effect then starts), or -1.
        int32_t hitClass = -1;
        float blurStrength = 3.0f;
        float blurScale = 0.0f;
        bool blurOn = false;
        float fovScale = 1.0f;
    };

    // Hits closer together than this count once.
    static constexpr float kHitInterval = 0.1f;

    sResult Step(const sFrame& frame, const sTuning& tuning);
    void Reset();

    float blur = 0.0f;
    float blurVelocity = 0.0f;
    float zoom = 0.0f;
    float lastShockHitTime = 0.0f;
};
