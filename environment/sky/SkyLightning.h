#pragma once
// The sheet lightning of a thunderstorm: a node named "Lightning" that scatters short-lived glow
// quads along random zigzag strikes and, for strikes long enough, a bolt picture, on a sphere of
// radius 4500 around its origin.
#include "core/String.h"
#include "core/math/Vector3.h"
#include "scene/3dObject.h"

#include <cstdint>
#include <vector>

class cMeshSubset;
class cTextureAtlasItem;

// One bolt picture of a storm: where its anchor lies in the picture and the atlas item it shows.
struct sLightningPicture {
    float originX = 0.5f;
    float originY = 0.5f;
    cString name;
    cTextureAtlasItem* item = nullptr;
};

// The storm's parameters, owned by the thunderstorm element.
struct sLightningDef {
    float minLife = 0.5f;
    float maxLife = 4.0f;
    float minScale = 0.5f;
    float maxScale = 4.0f;
    float widthFactor = 2.5f;
    int32_t maxStrikes = 15;
    float spawnDelay = 1.0f;
    cString glowTexture;
    std::vector<sLightningPicture> pictures;
};

// One sprite on the sphere: direction from the origin, half sizes, alpha, texture rectangle and
// anchor.
struct sLightningRecord {
    cVector3 direction;
    float halfWidth;
    float halfHeight;
    float alpha;
    float u1, v1, u2, v2;
    float anchorX, anchorY;
};

// The vertex of "lightning.mvfm": position, alpha, texture coordinates.
struct sLightningVertex {
    float position[3];
    float alpha;
    float uv[2];
};
static_assert(sizeof(sLightningVertex) == 24);

class cSkyLightning : public c3dObject {
    DECLARE_CLASS_INFO()

public:
    static constexpr int32_t kMaxRecords = 49;
    static constexpr float kSphereRadius = 4500.0f;
    // A strike whose middle stands higher than this at the sphere makes no picture.
    static constexpr float kPictureCeiling = 200.0f;

    // Looks the pictures' atlas items up (the definition keeps them) and hangs the node under
    // parent. The definition must outlive the node.
    cSkyLightning(c3dNode* parent, sLightningDef* definition);
    ~cSkyLightning() override;

    // Ages and removes the sprites, starts strikes when the strike timer runs out, and rewrites
    // both vertex lists.
    void UpdateStrikes(float frameTime);

    const std::vector<sLightningRecord>& Quads() const { return quads; }
    const std::vector<sLightningRecord>& Pictures() const { return pictures; }
    const std::vector<sLightningVertex>& QuadVertices() const { return quadVertices; }
    const std::vector<sLightningVertex>& PictureVertices() const { return pictureVertices; }
    float StrikeTimer() const { return strikeTimer; }
    // The texture the picture subset draws with: the first picture's atlas item's, or none.
    cTextureAtlasItem* PictureItem() const;

private:
    struct sTimer {
        float timeLeft;
        float rate;
    };

    void Strike();
    // One index list of 50 quads; subset 0 draws the glow quads ("lightning.mshd", the glow
    // texture), subset 1 from its own stream the pictures ("thunder.mshd", the first picture's
    // texture). Nothing without a device.
    void BuildMesh();
    static void SetSubsetCounts(cMeshSubset* subset, size_t records);
    void Upload(int32_t subsetIndex, const std::vector<sLightningVertex>& vertices);
    static void WriteVertices(const std::vector<sLightningRecord>& records, std::vector<sLightningVertex>& out);

    sLightningDef* definition;
    std::vector<sLightningRecord> quads;
    std::vector<sTimer> quadTimers;
    std::vector<sLightningRecord> pictures;
    std::vector<sTimer> pictureTimers;
    std::vector<sLightningVertex> quadVertices;
    std::vector<sLightningVertex> pictureVertices;
    float strikeTimer = 0.0f;
};
