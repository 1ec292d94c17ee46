#pragma once
// Drops of water on the camera lens after a nearby splash: they stick for a while, are pushed
// outwards when the followed unit moves and then run down the screen. One layer is one burst,
// drawn in screen space over the finished image; all layers together hold at most 3000 drops.
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "scene/3dObject.h"

#include <cstdint>
#include <vector>

class cCamera;
class cScene;
class cTexture;

// The vertex of "simplecolor.mvfm": screen position (z 0.5), ARGB colour, texture coordinates.
struct sWaterDropVertex {
    float position[3];
    uint32_t colour;
    float uv[2];
};
static_assert(sizeof(sWaterDropVertex) == 24);

struct sWaterDrop {
    float x, y;
    float halfWidth, halfHeight;
    float speed;
    float dirX, dirY;
    float life, timeLeft;
    float stickiness;
    int32_t frame;
};

class cWaterDropLayer : public c3dObject {
    DECLARE_CLASS_INFO()

public:
    static constexpr int32_t kMaxTotalDrops = 3000;

    cWaterDropLayer();
    // Gives the layer's drops back to the budget and releases the texture.
    ~cWaterDropLayer() override;

    void SetSizeRange(float low, float high) { sizeMin = low, sizeMax = high; }
    void SetLifeRange(float low, float high) { lifeMin = low, lifeMax = high; }
    void SetGravity(float value) { gravity = value; }
    // Frames side by side: width / height of the texture (one frame for a texture without height).
    void SetDropTexture(cTexture* texture);
    // The frame count a texture of that size holds.
    static int32_t FramesOf(uint32_t width, uint32_t height);
    void SetDropCount(int32_t n) { dropCount = n; }
    void SetStickyPercent(float value) { stickyPercent = value; }
    void SetBottomHalf(uint8_t on) { bottomHalf = on; }
    void SetStartAbove(uint8_t on) { startAbove = on; }
    void SetTopBand(uint8_t on) { topBand = on; }
    void SetIgnoreCameraMove(uint8_t on) { ignoreCameraMove = on; }

    // Takes the drops from the budget and scatters them; the layer goes into the overlay scene
    // (none: it stays out of any scene). cameraWorld is the camera's world matrix, aspect its
    // width / height.
    void Start(cScene* overlay, const cMatrix4& cameraWorld, float aspect);
    // The frame's step; cameraView is the camera's view matrix, followed the position of the unit
    // the camera follows.
    void Update(const cMatrix4& cameraView, const cVector3& followed, float frameTime);
    // False when no drop is live; otherwise writes the vertices.
    bool IsVisibleFor(cCamera* camera, float lodValue) override;
    // Fills the vertex list from the live drops.
    void WriteDropVertices();

    int32_t DropCount() const { return dropCount; }
    int32_t LiveDrops() const { return liveDrops; }
    int32_t Frames() const { return frames; }
    float FrameWidth() const { return frameWidth; }
    const std::vector<sWaterDrop>& Drops() const { return drops; }
    std::vector<sWaterDrop>& Drops() { return drops; }
    const std::vector<sWaterDropVertex>& Vertices() const { return vertices; }
    // The drops of all live layers.
    static int32_t TotalDrops();

private:
    // The drops' quads on "waterdrops.mshd" with the drop texture (none without a device).
    void BuildMesh();

    std::vector<sWaterDrop> drops;
    std::vector<sWaterDropVertex> vertices;
    int32_t dropCount = 0;
    float sizeMin = 0.01f, sizeMax = 0.025f;
    float lifeMin = 0.5f, lifeMax = 4.0f;
    float stickyPercent = 0.0f;
    int32_t liveDrops = 0;
    cVector3 lastPosition;
    cVector3 move;
    float gravity = 0.95f;
    cTexture* texture = nullptr;
    int32_t frames = 1;
    float frameWidth = 1.0f;
    uint8_t bottomHalf = 1;
    uint8_t startAbove = 0;
    uint8_t topBand = 0;
    uint8_t ignoreCameraMove = 0;
    bool started = false;
};

// A new layer (the caller's reference).
cWaterDropLayer* CreateWaterDropLayer();
