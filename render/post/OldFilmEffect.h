#pragma once
// Worn film stock over the final picture: at the film's frame rate the effect re-rolls dust
// specks, an occasional hair, vertical scratches that wander sideways, large splotches, a
// brightness flicker, a noise offset and a vertical shake; every drawn frame it draws its quad
// lists into the given target set. Flicker, noise offset and shake are read by the pipeline's
// old-film final passes.
#include "core/RefCounted.h"
#include "render/post/PostEffectQuadBatch.h"

#include <cstdint>
#include <vector>

class cRenderTargetSet;
class cTexture;

// The film's parameters (26 floats, in this order); the pipeline keeps one record at these values.
struct cOldFilmParams {
    float FrameRate = 24.0f;
    float DustQuietTime = 5.0f;
    float DustBurstTime = 2.0f;
    float DustCapacity = 0.4f;
    float DustSize = 1.0f / 48.0f;
    float HairInterval = 1.5f;
    float HairSizeMin = 1.0f / 9.0f;
    float HairSizeMax = 5.0f / 24.0f;
    float LongScratchCount = 0.3f;
    float LongScratchWidth = 1.0f / 180.0f;
    float LongScratchDrift = 1.0f / 12.0f;
    float ScratchLifeMin = 0.5f;
    float ScratchLifeMax = 3.0f;
    float ShortScratchCount = 0.2f;
    float ShortScratchWidth = 1.0f / 90.0f;
    float ShortScratchDrift = 1.0f / 120.0f;
    float SplotchQuietTime = 20.0f;
    float SplotchActiveTime = 1.0f;
    float SplotchCapacity = 0.5f;
    float SplotchSizeMin = 0.4f;
    float SplotchSizeMax = 1.5f;
    float Reserved = 0.1f;
    float FlickerAmount = 0.1f;
    float ShakeAmount = 1.0f / 240.0f;
    float ShakeQuietTime = 4.0f;
    float ShakeActiveTime = 1.0f;
};

class cOldFilmEffect : public cRefCounted {
public:
    struct sScratch {
        bool active = false;
        bool doubled = false;
        float timer = 0.0f;
        float drift = 0.0f;
    };

    // Loads the four textures.
    cOldFilmEffect();
    ~cOldFilmEffect() override;

    // Makes the hair list and resets the state (the lists are rebuilt by the next Render).
    void Init();
    void ReleaseLists();
    // One drawn frame: a film tick when one is due, then the lists into the target set.
    void Render(cRenderTargetSet* targets, const cOldFilmParams& params, bool visible, float aspectFactor,
                float amount);

    const float* GetNoiseOffset() const { return noiseOffset; }
    const float* GetFlicker() const { return &flicker; }
    const float* GetShake() const { return &shake; }
    int32_t GetTicks() const { return ticks; }
    bool IsDustBursting() const { return dustBurst; }
    bool IsShakeOn() const { return shakeOn; }
    bool IsSplotchOn() const { return splotchOn; }
    const std::vector<sQuadRecord>& GetDustRecords() const { return dustRecords; }
    const std::vector<sQuadRecord>& GetScratchRecords() const { return scratchRecords; }
    const std::vector<sQuadRecord>& GetSplotchRecords() const { return splotchRecords; }
    const std::vector<sScratch>& GetScratches() const { return scratches; }
    const sQuadRecord& GetHairRecord() const { return hair; }
    cPostEffectQuadBatch* GetDustList() const { return dustList; }
    cPostEffectQuadBatch* GetScratchList() const { return scratchList; }
    cPostEffectQuadBatch* GetSplotchList() const { return splotchList; }
    int32_t GetScratchColumns() const { return scratchColumns; }
    // The time source (seconds); the application clock by default (tests step their own).
    using tClock = float (*)();
    void SetClock(tClock clock) { now = clock; }

private:
    void RebuildLists(const cOldFilmParams& params);
    void Tick(const cOldFilmParams& params, bool visible, float kx, float ky, float margin, float dt);
    // A new list of the capacity with the texture on sampler 0.
    cPostEffectQuadBatch* MakeList(int32_t triangles, cTexture* texture);

    cTexture* dustTexture = nullptr;    // counted
    cTexture* hairTexture = nullptr;    // counted
    cTexture* scratchTexture = nullptr; // counted
    cTexture* splotchTexture = nullptr; // counted
    int32_t dustFrames = 1, hairFrames = 1, splotchFrames = 1, scratchColumns = 2;

    cPostEffectQuadBatch* dustList = nullptr;    // counted
    cPostEffectQuadBatch* hairList = nullptr;    // counted
    cPostEffectQuadBatch* scratchList = nullptr; // counted
    cPostEffectQuadBatch* splotchList = nullptr; // counted
    std::vector<sQuadRecord> dustRecords;
    std::vector<sQuadRecord> scratchRecords;
    std::vector<sQuadRecord> splotchRecords;
    std::vector<sScratch> scratches;
    sQuadRecord hair;

    float cachedDust = 0.0f;
    int32_t cachedScratches = 0;
    float cachedSplotch = 0.0f;
    int32_t longScratches = 0;
    int32_t shortScratches = 0;

    bool dustBurst = false;
    float dustTimer = 0.0f;
    float hairTimer = 0.0f;
    bool splotchOn = false;
    float splotchTimer = 0.0f;
    bool shakeOn = true;
    float shakeTimer = 0.0f;
    float frameTimer = 0.0f;
    float previousTime = 0.0f;
    int32_t ticks = 0;

    float noiseOffset[2] = {};
    float flicker = 1.0f;
    float shake = 0.0f;
    tClock now = nullptr;
};
