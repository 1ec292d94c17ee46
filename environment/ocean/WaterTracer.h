#pragma once
// The trail a moving emitter (a hull, a torpedo) leaves on the sea. The tracer lays points on the
// water behind the emitter at a fixed spacing, keeps the newest in a ring of the template's bone
// count, and draws the whole trail as the template's shared mesh: the vertex shader bends a skinned
// ribbon along the points, a local-space trail stays rigid and follows the emitter. It lives in the
// ocean's floating scene and only the floating-scene camera (pass index 4) draws it.
//
// Tracers are made and deleted in worker jobs: they come from their own pool of 8-slot blocks.
#include "core/RecursiveLock.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "core/pool/AllocatorListElem.h"
#include "scene/3dObject.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class cMaterial;
class cOceanSurface;
class cTexture;
class cWaterTracerTemplate;

struct WaterTracerPoint {
    float x = 0.0f;
    float z = 0.0f;
    // Unit vector towards the next newer point (for the newest, towards the emitter).
    float dirX = 0.0f;
    float dirZ = 0.0f;
    // Seconds on the tracer's clock when the point was laid (the newest one's follows the clock).
    float time = 0.0f;
    // Distance to the next newer point (for the newest, to the emitter).
    float segmentLength = 0.0f;
    // Sum of the segment lengths from the first point the tracer laid.
    float trailDistance = 0.0f;
    float width = 0.0f;
    float width2 = 0.0f;
    float alpha = 0.0f;
    WaterTracerPoint* older = nullptr;
    WaterTracerPoint* newer = nullptr;
};

class cWaterTracer : public c3dObject {
public:
    static constexpr int32_t kDrawPass = 4;
    static constexpr int32_t kBoneRows = 40;

    // From and to the tracer pool.
    static void* operator new(size_t size);
    static void operator delete(void* memory);

    // Takes a reference to the template and goes into the ocean's floating scene (when there is
    // one; the scene's tree then holds a reference of its own). The textures may be null.
    cWaterTracer(cOceanSurface* ocean, cTexture* texture0, cTexture* texture1, cWaterTracerTemplate* tracerTemplate);
    ~cWaterTracer() override;

    void SetLength(float length) { inverseLength = 1.0f / length; }
    float Length() const { return 1.0f / inverseLength; }
    void SetLocalSpace(bool value) { localSpace = value; }
    void SetTextureRate(float value) { textureRate = value; }
    void SetAlphaScale(float value) { alphaScale = value; }
    void SetWidthScale(float value) { widthScale = value; }
    void SetWidthScaler(float value) { widthScaler = value; }
    void SetWidthOffset(float value) { widthOffset = value; }
    void SetSpacing(float value) { spacing = value; }
    void SetDisplacementScale(float value) { displacementScale = value; }
    void SetFadeIn(float value) { fadeInRate = value; }
    void SetWidthRange(float atZero, float atOne) {
        width0 = atZero;
        width1 = atOne;
    }

    // Once a frame while the owning part lives: time is the part's clock in seconds, position the
    // emitter's, direction its direction of travel (any length), speedFactor 0..1.
    void Update(float time, const cVector3& position, const cVector3& direction, float speedFactor);
    // The emitter stops feeding the trail.
    void Stop();
    // False once the trail has faded out after Stop.
    bool IsAlive() const;
    // The fade of the material's render state.
    void SetFade(float value);
    // Refreshes the shader constants; only the floating-scene camera draws.
    bool IsVisibleFor(cCamera* camera, float lodValue) override;
    // The shader constants for a camera of that pass index, false when it does not draw.
    bool FillConstants(int32_t passIndex);

    bool IsShown() const { return shown; }
    bool IsActive() const { return active; }
    uint32_t PointsLaid() const { return pointsLaid; }
    // Live points, newest first.
    int32_t LivePointCount() const;
    const WaterTracerPoint* Newest() const { return newest; }
    const WaterTracerPoint& RingSlot(int32_t i) const { return ring[static_cast<size_t>(i)]; }
    // The draw batch's counts (kept here too when there is no renderer).
    uint32_t DrawVertexCount() const { return drawVertices; }
    uint32_t DrawTriangleCount() const { return drawTriangles; }
    float Fade() const { return fade; }
    float MaterialFade() const { return materialFade; }
    float RemainingTime() const { return remainingTime; }
    const cVector4& Sphere() const { return sphere; }
    const float* Params0() const { return params0; }
    const float* ZScale0() const { return zScale0; }
    const float* ZScale1() const { return zScale1; }
    const float* BoneData0() const { return boneData0; }
    const float* BoneData1() const { return boneData1; }

    // The heading of a unit 2D direction in [0, 2 pi).
    static float Heading(float x, float z);

private:
    void AddPoint(const cVector3& position, const cVector3& unitDirection);
    void MakeMesh(cTexture* texture0, cTexture* texture1);
    void SetSphere(const cVector4& value);

    float width0 = 0.0f;
    float width1 = 0.0f;
    cWaterTracerTemplate* tracerTemplate;
    std::vector<WaterTracerPoint> ring;
    int32_t writeIndex = 0;
    WaterTracerPoint* newest = nullptr;
    cMaterial* material = nullptr;
    bool firstUpdate = true;
    float clock = 0.0f;
    float lastX = 0.0f;
    float lastZ = 0.0f;
    float spacing = 10.0f;
    float speedFactor = 1.0f;
    float widthScale = 4.0f;
    float widthScaler = 1.5f;
    float widthOffset = 0.14f;
    float inverseLength = 1.0f / 6.0f;
    float textureRate = 0.066f;
    float alphaScale = 0.8f;
    uint32_t pointsLaid = 0;
    float displacementScale = 1.0f;
    bool active = true;
    bool shown = false;
    bool localSpace = false;
    float textureScroll = 0.0f;
    float fade = 0.0f;
    // The fade the material reads ("Fade"): a stopped local-space trail counts it down.
    float materialFade = 1.0f;
    float startTime = 0.0f;
    float fadeInRate = 0.0f;
    float params0[4] = {};
    float zScale0[4] = {};
    float zScale1[4] = {};
    float boneData0[4 * kBoneRows] = {};
    float boneData1[4 * kBoneRows] = {};
    float remainingTime = 0.0f;
    uint32_t drawVertices = 0;
    uint32_t drawTriangles = 0;
    cVector4 sphere;
};

// The pool every tracer comes from: blocks of 8 slots, each slot a tracer followed by the index of
// its block, each block ending in a stack of its free slot numbers and their count. A hint names
// the first block with a free slot. Allocation and release take the pool's lock (worker jobs make
// and delete tracers); compaction, run on the main thread between scenes, gives back empty blocks.
class cWaterTracerPool : public Vorn::allocator_list_elem {
public:
    static constexpr int32_t kSlotsPerBlock = 8;

    static cWaterTracerPool& Instance();
    cWaterTracerPool();
    ~cWaterTracerPool() override;

    void* Allocate();
    void Release(void* memory);
    // Deletes every free block, moving the last block into the gap.
    void Compact() override;

    int32_t BlockCount() const { return static_cast<int32_t>(blocks.size()); }
    int32_t Hint() const { return hint; }
    int32_t LiveCount() const;
    // The block index written behind the tracer in its slot.
    static uint32_t BlockIndexOf(const void* memory);
    // Adds the frame time; once a second writes "cWaterTracerPool: <n> tracers, <m> points" to
    // the debug log. Main thread, between the frame's jobs.
    void Tick(float frameTime);
    // The live points of every live tracer.
    int64_t LivePointCount() const;

private:
    struct Block;
    Block* NewBlock(uint32_t index);

    std::vector<Block*> blocks;
    int32_t hint = -1;
    cRecursiveLock lock;
    float sinceLog = 0.0f;
};

// The global lock under which effect parts make water tracers (and read the shared curves).
cRecursiveLock& GetTracerCreationLock();
