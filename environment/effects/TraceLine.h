#pragma once
// A ribbon that trails a moving point: the glowing tail of a tracer round. The line keeps a ring
// of recent points, each with a width and an age; points are laid at a fixed spacing as the owner
// moves, widen and fade as they age and drop out after their lifetime. Every frame the ribbon is
// drawn as one triangle strip, optionally with a bright head at the front: a quad reaching back
// along the ribbon and a glow facing the camera.
//
// The look comes from a settings record owned by whoever makes the line (the tracer element);
// the line only reads it. The vertices are built on the CPU for the camera, so the geometry can
// be checked without a renderer; drawing copies them into the mesh's dynamic stream.
#include "core/math/Vector3.h"
#include "core/pool/PoolAllocator.h"
#include "scene/3dObject.h"

#include <cstdint>
#include <mutex>
#include <vector>

class cCamera;
class cMaterial;
class cScene;
class cTextureAtlasItem;

// How a trace line looks. Colours are 0xAARRGGBB; the ribbon colour's alpha is its base opacity.
struct sTraceLineSettings {
    bool animated = false;
    bool looping = false;
    int32_t firstFrame = 0;
    int32_t lastFrame = 0;
    // Frames per second of the ribbon texture's animation.
    float frameRate = 0.0f;
    // Half the ribbon's width at a new point; the growth per second at birth and at the end of life.
    float width = 0.0f;
    float growthAtBirth = 0.0f;
    float growthAtEnd = 0.0f;
    // Most points kept.
    int32_t capacity = 10;
    // Spacing of the fixed points.
    float segmentLength = 1.0f;
    // Seconds a point lives.
    float lifetime = 1.0f;
    // Ribbon length covered by one repeat of the texture.
    float tileLength = 1.0f;
    uint32_t colour = 0;
    // The ribbon texture's animation frames (atlas items, not owned).
    std::vector<cTextureAtlasItem*> frames;
    bool head = false;
    // The quad reaching back from the front and the camera-facing glow over the front.
    cTextureAtlasItem* headItem = nullptr;
    cTextureAtlasItem* glowItem = nullptr;
    uint32_t headColour = 0xFFFFFFFFu;
    uint32_t glowColour = 0xFFFFFFFFu;
    float headLength = 16.0f;
    float glowSize = 0.8f;
    // The head shows fully until the line's total time passes the fade start, then fades out
    // over the fade length.
    float headFadeStart = 1.6f;
    float headFadeLength = 0.4f;
};

// One vertex of "pf43uf43ccuf44uf41.mvfm": the point, the direction along the ribbon (for the
// glow, a corner direction in the camera's plane), the colour, the texture coordinates in the
// current and the next animation frame, and the signed half width by which the vertex shader
// spreads the vertex sideways.
struct sTraceVertex {
    float position[3];
    float direction[3];
    uint32_t colour;
    float frames[4];
    float width;
};
static_assert(sizeof(sTraceVertex) == 48);

// One point of the ribbon.
struct sTracePoint {
    cVector3 position;
    float width;
    float age;
};

class cTraceLine : public c3dObject, public cPooledObject<cTraceLine, 32> {
public:
    using cPooledObject<cTraceLine, 32>::operator new;
    using cPooledObject<cTraceLine, 32>::operator delete;

    static constexpr const char* kVertexFormat = "pf43uf43ccuf44uf41.mvfm";
    static constexpr const char* kShader = "traceline.mshd";
    static constexpr const char* kBulletNodeName = "TraceLine";
    static constexpr const char* kParticleNodeName = "Traceline";
    // The vertices the head adds to the strip: the head quad, two that join it to the glow
    // without area, and the glow.
    static constexpr int32_t kHeadVertices = 10;

    // A new line (one reference, the caller's) made under the trace-line lock: its pool is shared
    // by every thread that starts effects. Keeps the settings (which must outlive the line) and,
    // when a scene is given, moves the line into it; the scene's tree then holds a reference of
    // its own.
    // A bullet's trail is a "TraceLine" node, a tracer particle's a "Traceline".
    static cTraceLine* Create(const sTraceLineSettings* settings, cScene* scene, const char* name = kBulletNodeName);
    explicit cTraceLine(const sTraceLineSettings* settings, const char* name = kBulletNodeName);
    ~cTraceLine() override;

    // Follows the owner to the point; ageOffset is how long ago in this frame the point was
    // reached (the owner passes its frame time, so that the update ages it to 0). Points are laid
    // every segment length from the last fixed point, and the point itself becomes the live end.
    // Nothing happens once the line is stopped, without room or for a point that is not finite.
    void AddPoint(const cVector3& point, float ageOffset);
    // Advances the animation, ages and widens the points, drops the expired ones and sets the
    // bounds; once a frame after AddPoint.
    void Update(float dt);
    void SetOpacity(float value) { opacity = value; }
    void HideHead() { headHidden = true; }
    // No further points; the existing ones age out.
    void Stop() { stopped = true; }
    bool IsStopped() const { return stopped; }

    // The strip for a camera whose world axes are right and up: two vertices per point from the
    // oldest, then the head's ten when it is drawn. Empty with fewer than two points.
    void BuildVertices(const cVector3& right, const cVector3& up, std::vector<sTraceVertex>& out) const;
    // Only the main camera (render mode 0) draws the line: its vertices are written into the
    // mesh (made on the first draw) before the mesh is queued.
    void Render(cRenderContext* context, float lodValue, float dissolveValue, int32_t clipCode) override;

    int32_t PointCount() const { return count; }
    // Point i from the oldest.
    const sTracePoint& Point(int32_t i) const { return points[static_cast<size_t>((oldest + i) % Capacity())]; }
    float AnimationTime() const { return animTime; }
    float AnimationFraction() const { return animFraction; }
    int32_t CurrentFrame() const { return currentFrame; }
    int32_t NextFrame() const { return nextFrame; }
    float TotalTime() const { return totalTime; }
    // The head's alpha (0 to 255) at the line's total time.
    int32_t HeadAlpha() const;
    const sTraceLineSettings* Settings() const { return settings; }

private:
    int32_t Capacity() const { return static_cast<int32_t>(points.size()); }
    void Append(const sTracePoint& point);
    void DropOldest();
    // The item of an animation frame, the frame index clamped into the table; null without frames.
    cTextureAtlasItem* FrameItem(int32_t frame) const;
    bool BuildMesh();

    const sTraceLineSettings* settings;
    std::vector<sTracePoint> points;
    int32_t oldest = 0;
    int32_t count = 0;
    // How many points have left the ring from the front: the texture stays put on the points.
    uint32_t droppedPoints = 0;
    bool stopped = false;
    float opacity = 1.0f;
    float animTime = 0.0f;
    float totalTime = 0.0f;
    bool headHidden = false;
    // Read by the shader's "AnimFrac" at every draw.
    float animFraction = 0.0f;
    int32_t currentFrame = 0;
    int32_t nextFrame = 0;
    cMaterial* material = nullptr;
    bool meshFailed = false;
    // The scene pass and the shadow passes may draw one line on several workers at once: the mesh is
    // made, and the strip written into it, by one at a time.
    std::mutex renderLock;
    std::vector<sTraceVertex> vertices;
};
