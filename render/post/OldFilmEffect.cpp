#include "render/post/OldFilmEffect.h"

#include "core/Clock.h"
#include "core/random/RandomThreads.h"
#include "render/Material.h"
#include "render/RenderTargetSet.h"
#include "render/Renderer.h"
#include "render/Texture.h"
#include "render/post/TextureSize.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kLightSpeck = 0x70FFFFFF;
constexpr uint32_t kDarkSpeck = 0xA0000000;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kDoubledScratch = 0x4000FF40;
constexpr uint32_t kSplotchBrown = 0x473E1A;

float R(float lo, float hi) {
    return RandomFloat(0, lo, hi);
}

uint32_t U() {
    return RandomUInt(0);
}

float ClockSeconds() {
    cClock* clock = cClock::Instance();
    return clock ? clock->GetCurrent().ToSeconds() : 0.0f;
}

cTexture* LoadTexture(const char* name) {
    cRenderer* renderer = cRenderer::Instance();
    return renderer ? renderer->GetTexture(cString(name)) : nullptr;
}

// Square frames side by side; a missing or degenerate texture still counts one frame.
int32_t FrameCount(cTexture* texture) {
    if (!texture || TextureHeight(texture) == 0) return 1;
    return std::max<int32_t>(1, static_cast<int32_t>(TextureWidth(texture) / TextureHeight(texture)));
}

// Columns two texels wide; at least two, so that column 1 exists.
int32_t ColumnCount(cTexture* texture) {
    return texture ? std::max<int32_t>(2, static_cast<int32_t>(TextureWidth(texture) / 2)) : 2;
}

void SetFrame(sQuadRecord& record, int32_t frames) {
    const int32_t f = static_cast<int32_t>(U() % static_cast<uint32_t>(frames));
    record.tu0 = static_cast<float>(f) / static_cast<float>(frames);
    record.tu1 = static_cast<float>(f + 1) / static_cast<float>(frames);
    record.tv0 = 0.0f;
    record.tv1 = 1.0f;
}

void SetColumn(sQuadRecord& record, int32_t columns) {
    const int32_t c = static_cast<int32_t>(U() % static_cast<uint32_t>(columns - 1)) + 1;
    record.tu0 = (static_cast<float>(c) - 0.25f) / static_cast<float>(columns);
    record.tu1 = (static_cast<float>(c) + 0.75f) / static_cast<float>(columns);
}

int32_t Quads(const cPostEffectQuadBatch* list) {
    return list ? list->GetCapacity() / 2 : 0;
}

void PadHidden(std::vector<sQuadRecord>& records, int32_t quads) {
    while (static_cast<int32_t>(records.size()) < quads)
        records.push_back(sQuadRecord{});
}

void DrawList(cPostEffectQuadBatch* list, const std::vector<sQuadRecord>& records, cRenderTargetSet* targets) {
    if (!list || static_cast<int32_t>(records.size()) < Quads(list)) return;
    list->Fill(records.data());
    list->SetTargetSet(targets);
    list->Render();
}

} // namespace

cOldFilmEffect::cOldFilmEffect()
    : dustTexture(LoadTexture("kosz_01.tga")), hairTexture(LoadTexture("szor_01.tga")),
      scratchTexture(LoadTexture("csikok.tga")), splotchTexture(LoadTexture("splotch.tga")) {
    dustFrames = FrameCount(dustTexture);
    hairFrames = FrameCount(hairTexture);
    splotchFrames = FrameCount(splotchTexture);
    scratchColumns = ColumnCount(scratchTexture);
    now = &ClockSeconds;
}

cOldFilmEffect::~cOldFilmEffect() {
    ReleaseLists();
    ReleaseRef(dustTexture);
    ReleaseRef(hairTexture);
    ReleaseRef(scratchTexture);
    ReleaseRef(splotchTexture);
}

cPostEffectQuadBatch* cOldFilmEffect::MakeList(int32_t triangles, cTexture* texture) {
    cPostEffectQuadBatch* list = cPostEffectQuadBatch::Create("oldfilm_dust.mshd", triangles);
    if (cMaterial* material = list->GetMaterial()) material->SetTexture(0, texture);
    return list;
}

void cOldFilmEffect::Init() {
    ReleaseRef(hairList);
    hairList = MakeList(2, hairTexture);
    cachedDust = 0.0f;
    cachedScratches = 0;
    cachedSplotch = 0.0f;
    dustTimer = hairTimer = splotchTimer = shakeTimer = frameTimer = 0.0f;
    previousTime = 0.0f;
    noiseOffset[0] = noiseOffset[1] = 0.0f;
    shake = 0.0f;
    flicker = 1.0f;
    dustBurst = false;
    splotchOn = false;
    shakeOn = true;
    hair = sQuadRecord{};
    ticks = 0;
}

void cOldFilmEffect::ReleaseLists() {
    ReleaseRef(dustList);
    ReleaseRef(hairList);
    ReleaseRef(scratchList);
    ReleaseRef(splotchList);
}

void cOldFilmEffect::RebuildLists(const cOldFilmParams& params) {
    if (params.DustCapacity != cachedDust) {
        cachedDust = params.DustCapacity;
        ReleaseRef(dustList);
        if (params.DustCapacity > 0.0f)
            dustList = MakeList(2 * static_cast<int32_t>(params.DustCapacity * 100.0f), dustTexture);
        frameTimer = 0.0f;
    }
    longScratches = static_cast<int32_t>(params.LongScratchCount * 10.0f);
    shortScratches = static_cast<int32_t>(params.ShortScratchCount * 1000.0f);
    const int32_t total = longScratches + shortScratches;
    if (total != cachedScratches) {
        cachedScratches = total;
        ReleaseRef(scratchList);
        if (total != 0) {
            scratchRecords.clear();
            scratches.clear();
            for (int32_t i = 0; i < total; ++i) {
                scratchRecords.push_back(sQuadRecord{});
                sScratch state;
                state.active = (U() & 1) != 0;
                scratches.push_back(state);
            }
            for (int32_t i = 0; i < longScratches; ++i)
                scratchRecords.push_back(sQuadRecord{});
            scratchList = MakeList(2 * (total + longScratches), scratchTexture);
        }
        frameTimer = 0.0f;
    }
    if (params.SplotchCapacity != cachedSplotch) {
        cachedSplotch = params.SplotchCapacity;
        ReleaseRef(splotchList);
        if (params.SplotchCapacity > 0.0f)
            splotchList = MakeList(2 * static_cast<int32_t>(params.SplotchCapacity * 10.0f), splotchTexture);
        frameTimer = 0.0f;
    }
}

void cOldFilmEffect::Render(cRenderTargetSet* targets, const cOldFilmParams& params, bool visible, float a, float b) {
    cSurface* colour = targets ? targets->GetRenderTarget(0) : nullptr;
    const float W = colour && colour->GetWidth() ? static_cast<float>(colour->GetWidth()) : 1.0f;
    const float H = colour && colour->GetHeight() ? static_cast<float>(colour->GetHeight()) : 1.0f;
    if (!(a > 0.0f)) a = 1.0f;
    const float kx = 2.0f * H / W;
    const float ky = 2.0f / a;
    const float margin = 0.5f - (0.5f - b) / a;

    RebuildLists(params);

    const float time = now ? now() : 0.0f;
    const float dt = previousTime == 0.0f ? 0.0f : time - previousTime;
    previousTime = time;
    dustTimer -= dt;
    hairTimer -= dt;
    splotchTimer -= dt;
    shakeTimer -= dt;
    frameTimer -= dt;
    for (sScratch& scratch : scratches)
        scratch.timer -= dt;

    if (frameTimer <= 0.0f) {
        Tick(params, visible, kx, ky, margin, dt);
        const float rate = params.FrameRate > 0.0f ? params.FrameRate : 24.0f;
        frameTimer += 1.0f / rate;
        if (frameTimer <= 0.0f) frameTimer = 0.0f;
    }

    DrawList(dustList, dustRecords, targets);
    if (hair.colour != 0 && hairList) {
        sQuadRecord one[1] = {hair};
        hairList->Fill(one);
        hairList->SetTargetSet(targets);
        hairList->Render();
    }
    DrawList(scratchList, scratchRecords, targets);
    if (visible && splotchOn) DrawList(splotchList, splotchRecords, targets);
}

void cOldFilmEffect::Tick(const cOldFilmParams& p, bool visible, float kx, float ky, float m, float dt) {
    ++ticks;
    // Dust.
    if (dustList) {
        if (dustTimer <= 0.0f) {
            dustBurst = !dustBurst;
            dustTimer = R(0.5f, 1.5f) * (dustBurst ? p.DustBurstTime : p.DustQuietTime);
        }
        float amount = dustBurst ? R(0.7f, 1.3f) : R(0.2f, 0.3f);
        if (!visible) amount *= 0.2f;
        amount *= R(0.2f, 1.0f);
        const float sx = p.DustSize * kx, sy = p.DustSize * ky;
        const int32_t quads = Quads(dustList);
        const int32_t n = static_cast<int32_t>(static_cast<float>(quads) * amount);
        dustRecords.clear();
        for (int32_t i = 0; i < n; ++i) {
            sQuadRecord speck;
            speck.x0 = R(-1.0f - sx, 1.0f);
            speck.y0 = R(-1.0f, 1.0f + sy);
            speck.x1 = speck.x0 + R(0.3f, 1.7f) * sx;
            speck.y1 = speck.y0 - R(0.3f, 1.7f) * sy;
            SetFrame(speck, dustFrames);
            speck.colour = (U() & 1) ? kLightSpeck : kDarkSpeck;
            dustRecords.push_back(speck);
        }
        PadHidden(dustRecords, quads);
    }
    // Hair: shown for one film frame.
    if (p.HairInterval > 0.0f && hairTimer <= 0.0f) {
        hairTimer = R(0.3f, 1.7f) * p.HairInterval;
        const float s = R(p.HairSizeMin, p.HairSizeMax);
        const float w = R(0.5f, 1.5f) * s * kx;
        const float h = R(0.5f, 1.5f) * s * ky;
        hair.x0 = R(-1.0f - w, 1.0f);
        hair.y0 = R(m - 1.0f, 1.0f - m + h);
        hair.x1 = hair.x0 + w;
        hair.y1 = hair.y0 - h;
        SetFrame(hair, hairFrames);
        hair.colour = kBlack;
    } else {
        hair.colour = 0;
    }
    // Scratches: the first shortScratches short, the last longScratches long.
    const int32_t total = static_cast<int32_t>(scratches.size());
    for (int32_t i = 0; i < total; ++i) {
        sScratch& scratch = scratches[static_cast<size_t>(i)];
        sQuadRecord& record = scratchRecords[static_cast<size_t>(i)];
        const bool isShort = i < shortScratches;
        if (scratch.timer <= 0.0f) {
            scratch.doubled = false;
            scratch.active = !scratch.active;
            if (!visible && scratch.active) scratch.active = U() % 3 == 0;
            if (scratch.active) {
                const float width = R(0.7f, 1.3f) * kx * (isShort ? p.ShortScratchWidth : p.LongScratchWidth);
                record.x0 = R(-1.0f - width, 1.0f);
                record.x1 = record.x0 + width;
                record.y0 = 1.0f;
                record.y1 = -1.0f;
                float driftScale = 0.0f;
                if (isShort) {
                    const float len = R(0.1f, 0.3f);
                    record.tv0 = R(0.0f, 1.0f - len);
                    record.tv1 = record.tv0 + len;
                    const uint32_t alpha = visible ? (U() % 9) + 1 : (U() % 7) + 1;
                    record.colour = alpha << 24 | 0xFFFFFF;
                    driftScale = p.ShortScratchDrift;
                } else {
                    record.tv0 = 0.0f;
                    record.tv1 = 1.0f;
                    if ((U() & 3) != 0) {
                        scratch.doubled = (U() & 3) == 0;
                        record.colour = scratch.doubled ? kDoubledScratch : kBlack;
                    } else {
                        record.colour = (0x40u + (U() & 0x3F)) << 24 | 0xFFFFFF;
                    }
                    driftScale = p.LongScratchDrift;
                }
                scratch.drift = R(-1.0f, 1.0f) * driftScale;
            } else {
                record = sQuadRecord{};
            }
            scratch.timer = R(p.ScratchLifeMin, p.ScratchLifeMax);
        }
        if (scratch.active) {
            const float angle = R(10.0f, 20.0f) * scratch.timer;
            const float shift = scratch.drift * dt * (std::sin(angle) + 1.0f);
            record.x0 += shift;
            record.x1 += shift;
            SetColumn(record, scratchColumns);
        }
    }
    for (int32_t j = 0; j < longScratches; ++j) {
        const size_t source = static_cast<size_t>(shortScratches + j);
        sQuadRecord& extra = scratchRecords[static_cast<size_t>(total + j)];
        if (source < scratches.size() && scratches[source].doubled) {
            extra = scratchRecords[source];
            const float d = (extra.x1 - extra.x0) / 2.0f;
            extra.x0 -= d;
            extra.x1 -= d;
            SetColumn(extra, scratchColumns);
            extra.colour = kBlack;
        } else {
            extra = sQuadRecord{};
        }
    }
    // Splotches.
    if (visible && splotchList) {
        if (splotchTimer <= 0.0f) {
            splotchOn = !splotchOn;
            splotchTimer = R(0.5f, 1.5f) * (splotchOn ? p.SplotchActiveTime : p.SplotchQuietTime);
        }
        if (splotchOn) {
            const int32_t quads = Quads(splotchList);
            const int32_t n = std::max(1, static_cast<int32_t>(R(0.2f, 1.0f) * static_cast<float>(quads)));
            splotchRecords.clear();
            for (int32_t i = 0; i < n; ++i) {
                const float s = R(p.SplotchSizeMin, p.SplotchSizeMax);
                const float w = R(0.8f, 1.2f) * s * kx;
                const float h = R(0.8f, 1.2f) * s * ky;
                sQuadRecord splotch;
                splotch.x0 = R(-1.0f - w, 1.0f);
                splotch.y0 = R(m - 1.0f, 1.0f - m + h);
                splotch.x1 = splotch.x0 + w;
                splotch.y1 = splotch.y0 - h;
                SetFrame(splotch, splotchFrames);
                const uint32_t alpha = 80 + U() % 96;
                splotch.colour = alpha << 24 | ((U() & 3) == 0 ? kSplotchBrown : 0u);
                splotchRecords.push_back(splotch);
            }
            PadHidden(splotchRecords, quads);
        }
    }
    // Noise, flicker, shake.
    noiseOffset[0] = R(0.0f, 1.0f);
    noiseOffset[1] = R(0.0f, 1.0f);
    flicker = R(1.0f - p.FlickerAmount * (visible ? 1.0f : 0.2f), 1.0f);
    shake = 0.0f;
    if (visible && p.ShakeAmount > 0.0f) {
        if (shakeTimer <= 0.0f) {
            shakeOn = !shakeOn;
            shakeTimer = R(0.5f, 1.5f) * (shakeOn ? p.ShakeActiveTime : p.ShakeQuietTime);
        }
        if (shakeOn) shake = R(-0.5f, 0.5f) * p.ShakeAmount * ky;
    }
}
