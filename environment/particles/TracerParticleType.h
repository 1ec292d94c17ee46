#pragma once
// "TracerParticle": a particle that moves like the others but draws nothing itself; it owns a trace
// line that follows it and fades behind it, optionally with a glowing bullet at its head. The
// particle stays in its pool after its lifetime until its ribbon has no points left.
#include "environment/effects/TraceLine.h"
#include "environment/particles/ParticleType.h"

class cTextureAtlasItem;

// What every tracer particle's ribbon shares: the default textures, found in the loaded atlases
// when asked (atlases come and go with missions, so no item is kept). The ribbon's vertex format
// and mesh come with each trace line.
class cTracerResources {
public:
    static constexpr const char* kGlowName = "tr_glow_add.dds";
    static constexpr const char* kBulletName = "tr_bullet.dds";
    static constexpr const char* kRibbonName = "cloud_snake.dds";

    // The items; null while no loaded atlas holds them.
    cTextureAtlasItem* Glow() const;
    cTextureAtlasItem* Bullet() const;
    cTextureAtlasItem* Ribbon() const;
};

// The one set, made on the first call (thread-safe).
cTracerResources& GetTracerResources();

class cTracerParticleType : public cParticleType {
public:
    // A ring of this many points is far past any tracer's need; a hostile definition asks for no more.
    static constexpr int32_t kMaxSegments = 4096;

    cTracerParticleType(const cString& name, cParticleSystemDef* system, cParticleEmitterDef* emitter)
        : cParticleType(name, system, emitter, kTracer) {}

    void ClampAnimFrames() override {}
    void SetShader(const cString&) override {}
    void AssignVertexFormat() override {}
    void InitParticle(cParticle& particle, const sEmitterState& emitter) override;
    bool ReleaseParticle(cParticle& particle, bool force) override;
    void GetBoundingSphere(const cParticle& particle, float lifePercent, cVector3& centre,
                           float& radius) const override;
    // Moves the particle and hands its position to the ribbon; writes into no stream.
    int32_t WriteVertices(cParticle& particle, float lifePercent, const cMatrix4& space,
                          sParticleWriteContext& context) override;

    // The ribbon frames: the numbered items of the name, up to the first missing, else the item itself.
    void SetTracerTextures(const char* textureName);
    // A new particle's ribbon settings, its random factors drawn in the order of the record.
    sTraceLineSettings MakeSettings();

    float maxSegmentNum = 0.0f;
    float minSegmentLength = 0.0f;
    float segmentLifeTime = 0.0f;
    std::unique_ptr<cKeyframeCurve> bulletRadius;
    float bulletLifeTime = 0.0f;
    std::unique_ptr<cKeyframeCurve> bulletFadeBegin;
    std::vector<cTextureAtlasItem*> tracerTextures;
    cTextureAtlasItem* bulletHeadTexture = nullptr;
    cTextureAtlasItem* bulletTailTexture = nullptr;
    float bulletTailLength = 0.0f;
    bool showBullet = false;
    std::unique_ptr<cKeyframeCurve> outerColorR, outerColorG, outerColorB;
    std::unique_ptr<cKeyframeCurve> glowR, glowG, glowB;
    std::unique_ptr<cKeyframeCurve> tailR, tailG, tailB;
    std::unique_ptr<cKeyframeCurve> width;
    std::unique_ptr<cKeyframeCurve> widthSpeed;
    std::unique_ptr<cKeyframeCurve> widthSpeedEnd;
    std::unique_ptr<cKeyframeCurve> tileLength;

protected:
    bool ReadOwnKey(const char* words) override;
    bool ReadOwnValue(const cTextToken& key, const cKeyframeCurveDef& curve, float percent) override;
};

// A ribbon colour: each channel (value x factor x 255) truncated, its low 8 bits, alpha 0xFF.
uint32_t TracerColour(float r, float g, float b);
