#pragma once
// The three-dimensional bolts of a thunderstorm: seven bolt models around the camera, of which one
// at a time flashes a few times with a point light above it. Each new strike reports a point for
// the thunder. The bolts write the process's lightning intensity, which the bolt and rain shaders
// read while a flash shows.
#include "core/math/Vector3.h"

#include <cstdint>

class c3dNode;
class cCamera;
class cMaterial;
class cModelInstance;
class cPointLight;

// 0 outside flashes; read by address by the bolt shader ("cLifetime") and the rain shader
// ("cLightningIntensity").
float& LightningIntensity();

class cLightningBolts {
public:
    static constexpr int32_t kBoltCount = 7;
    // New strikes choose among the first six models.
    static constexpr int32_t kChosenBolts = 6;
    static constexpr float kFlashDuration = 0.1f;
    static constexpr float kLongestPause = 14.1f;
    static constexpr float kNoFlash = -1000.0f;

    cLightningBolts() = default;
    ~cLightningBolts();
    cLightningBolts(const cLightningBolts&) = delete;
    cLightningBolts& operator=(const cLightningBolts&) = delete;

    // Loads the seven bolt models into the node's scene, hidden, and waits a random pause.
    void Create(c3dNode* node);
    // The frame's step; true when a new strike began, with the thunder point set.
    bool Update(cCamera* camera, float frameTime, cVector3& thunderPoint);
    // The same from the camera's position, forward and right axes; the light goes to the scene of
    // lightScene (none: no light).
    bool UpdateFrom(const cVector3& cameraPosition, const cVector3& forward, const cVector3& right, c3dNode* lightScene,
                    float frameTime, cVector3& thunderPoint);
    // Intensity 0, the models released.
    void Clear();

    float Timer() const { return timer; }
    float FlashAge() const { return flashAge; }
    uint32_t FlashesLeft() const { return flashesLeft; }
    uint32_t CurrentBolt() const { return currentBolt; }
    cPointLight* Light() const { return light; }
    c3dNode* Bolt(int32_t index) const { return bolts[index]; }
    const cVector3& BoltPosition() const { return boltPosition; }

private:
    void Show(bool on);
    void MakeLight(c3dNode* lightScene, float intensity);
    void DropLight();

    float timer = 0.0f;
    float flashAge = kNoFlash;
    cPointLight* light = nullptr;
    uint32_t flashesLeft = 0;
    uint32_t currentBolt = 0;
    cVector3 boltPosition;
    cModelInstance* models[kBoltCount] = {};
    c3dNode* bolts[kBoltCount] = {};
    cMaterial* material = nullptr;
};
