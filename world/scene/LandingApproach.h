#pragma once
// Where a ship heading for a landing point should steer: the landing point's shore point, the free
// water behind it and the land ahead of it, found once per AI-map layer along the point's flat
// forward axis, and the steering point on the approach line they give. The AI map lives above the
// world: it lends its layers through cShoreLayers while it exists.
#include "core/math/Matrix4.h"
#include "core/math/Vector2.h"
#include "core/math/Vector3.h"

#include <cstdint>

class cShoreLayers {
public:
    virtual ~cShoreLayers() = default;
    // The layer of the key, or else the one with the largest key below it; false for none. The
    // queries below ask with the key the layer was found for.
    virtual bool FindLayer(int32_t key) const = 0;
    // When from lies in a land area of the layer: inside is set, and the crossing of that area's
    // edge along from-to nearest from is given when there is one.
    virtual bool AreaEdgeHit(int32_t key, const cVector2& from, const cVector2& to, cVector2& hit,
                             bool& inside) const = 0;
    // The crossing of any edge of the layer along from-to nearest from.
    virtual bool EdgeHit(int32_t key, const cVector2& from, const cVector2& to, cVector2& hit) const = 0;
};

// The layers the landing points ask, or null while no AI map lends them.
void SetShoreLayers(const cShoreLayers* layers);
const cShoreLayers* GetShoreLayers();

// The forward axis (third row) with y set to 0, of length 1; the zero vector when it has no length.
cVector3 FlatForward(const cMatrix4& world);

struct LandingApproachData {
    static constexpr float kStartClearWater = 1000.0f;
    static constexpr float kStartLandDepth = 800.0f;

    // No key was asked yet: the first query computes.
    bool keyed = false;
    int32_t key = 0;
    cVector3 shore{};
    float clearWater = kStartClearWater;
    float landDepth = kStartLandDepth;

    // The shore point, clear water and land depth of the point at position with flat forward d in
    // the layer of the key (the start values without a layer).
    void Compute(const cVector3& position, const cVector3& d, int32_t layerKey, const cShoreLayers* layers);
    // The steering point for a ship at from: on the approach line, closing on the shore while the
    // ship is within distance of it and the line; else min(distance, clear water) out at sea. A
    // distance of 0 or less is always the point out at sea.
    cVector3 ApproachPoint(const cVector3& d, const cVector3& from, float distance) const;
};
