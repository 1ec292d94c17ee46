#pragma once
// Falling rain around the camera: a node whose one mesh holds a fixed set of streaks placed at
// random in a cube. The shader moves and wraps them in a box ahead of the camera from the time,
// their velocities and the box constants, so the vertices are written once. While it lives the
// node keeps a rain cloud, sea-level splashes and short effects on the camera going.
#include "core/String.h"
#include "core/math/Vector3.h"
#include "scene/3dObject.h"

#include <cstdint>
#include <vector>

class cEffect;
class cEffectDef;
class cScene;

// What a rain is built from; the rain controller keeps one block and weather presets change it.
struct sRainParams {
    cString texture{"raindrop.tga"};
    // Used as a whole number of drops.
    float dropCount = 1400.0f;
    float widthMin = 0.1f;
    float widthRange = 0.02f;
    float lengthMin = 0.95f;
    float lengthRange = 0.9f;
    cVector3 velocity{3.0f, -12.0f, 3.0f};
    // The box centre lies this far ahead of the camera.
    float forwardOffset = 20.0f;
    float boxHalfSize = 15.0f;
    // ARGB.
    uint32_t colour = 0x80D0D0FFu;
};

struct sRainDrop {
    float x, y, z;
    float width;
    float length;
};

// The rain vertex ("pf43ccuf42uf42uf43.mvfm"): position, colour, corner, extent, velocity.
struct sRainVertex {
    float position[3];
    uint32_t colour;
    float corner[2];
    float extent[2];
    float velocity[3];
};
static_assert(sizeof(sRainVertex) == 44);

class cRain : public c3dObject {
    DECLARE_CLASS_INFO()

public:
    // Four vertices a drop: more would overflow the 16-bit indices.
    static constexpr int32_t kMaxDrops = 16383;
    // Percentages of drops above which the rain cloud and the splashes run.
    static constexpr float kEffectPercent = 25.0f;
    // Above this camera height the splashes stop.
    static constexpr float kSplashCeiling = 200.0f;

    // A new rain node (the caller's reference) in the scene (none: no scene); resets the drop
    // factor to 1 and fetches the effect definitions 75, "RainCloud" and "RainSplashes".
    static cRain* Build(const sRainParams& params, cScene* scene);
    // The drop count as a whole number: not a number and negatives give 0, more than kMaxDrops
    // give kMaxDrops.
    static int32_t WholeDropCount(float count);

    ~cRain() override;

    // The frame's step: the camera effects around the node the effects follow (the main camera).
    void Update(float frameTime, const cVector3& cameraPosition, const cVector3& cameraForward);
    // The node the rain's effects are attached to; null starts none.
    void SetEffectNode(c3dNode* node) { effectNode = node; }
    // Before a draw: the box ahead of the camera and the node on the camera.
    void PrepareDraw(const cMatrix4& cameraWorld, float worldTime);
    // Only cameras of pass 0 draw the rain, each with its own box and the world time.
    void Render(cRenderContext* context, float lodValue, float dissolveValue, int32_t clipCode) override;

    const sRainParams& Params() const { return params; }
    const std::vector<sRainDrop>& Drops() const { return drops; }
    const std::vector<sRainVertex>& Vertices() const { return vertices; }
    const std::vector<uint16_t>& Indices() const { return indices; }
    cEffect* RainCloud() const { return rainCloud; }
    cEffect* Splashes() const { return splashes; }
    const float* BoxCentre() const { return boxCentre; }
    float Time() const { return time; }

private:
    explicit cRain(const sRainParams& params);
    void MakeDrops();
    // The mesh of all drops on "rain.mshd", written once (none without a device or drops).
    void BuildMesh();
    void StopEffect(cEffect*& effect);

    sRainParams params;
    std::vector<sRainDrop> drops;
    std::vector<sRainVertex> vertices;
    std::vector<uint16_t> indices;
    cEffectDef* cameraEffect = nullptr;
    cEffectDef* cloudEffect = nullptr;
    cEffectDef* splashEffect = nullptr;
    cEffect* rainCloud = nullptr;
    cEffect* splashes = nullptr;
    c3dNode* effectNode = nullptr;
    float unitSpeed[3] = {};
    float boxCentre[3] = {};
    float time = 0.0f;
};

// Stores the factor (1 draws every drop); scripts set it as a percentage.
void SetRainDropFactor(float value);
float GetRainDropFactor();
