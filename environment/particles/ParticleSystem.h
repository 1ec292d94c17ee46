#pragma once
// One running particle system: a scene node made from a shared definition. It owns the states of
// its emitters (an emitter pool) and one layer per layer definition, each with a pool of particles;
// it simulates in fixed steps of 1 / FrameRate seconds whatever the frame rate, and once a frame
// writes its particles' quads for the current camera into its vertex streams. The effect's
// particle part makes, updates, stops and destroys it; the particle manager builds its vertices.
//
// The vertices are kept here (56 bytes each, four per particle), so the simulation and the vertex
// build run without a renderer; drawing uploads them.
#include "core/RefCounted.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "environment/particles/ParticleEmitter.h"
#include "environment/particles/ParticlePool.h"
#include "environment/particles/ParticleSystemDef.h"
#include "scene/3dObject.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class QkParticleSystem;
class cCamera;
class cMaterial;
class cMesh;
class cScene;

// One layer of a running system: its definition and the particle pool, made on the first spawn and
// dropped when an update leaves it empty.
class cParticleLayer : public cRefCounted {
public:
    cParticleLayer(QkParticleSystem* system, cParticleLayerDef* def);
    ~cParticleLayer() override;

    void Update(float seconds);
    // The number of particles made (0 when the layer holds none yet and its capacity is 0).
    int32_t Emit(cParticleType* type, const sEmitterState& emitter, float count);
    // Writes when the fade (the smaller of the system's LOD factor and the layer's distance fade) is
    // at least 0.004; the quads written.
    int32_t WriteVertices(const cMatrix4& view, float distance, sParticleWriteContext& context);
    void StopParticles();
    void ListParticles(cParticleListener& listener) const;

    cParticlePool* Pool() const { return pool.get(); }
    cParticleLayerDef* Def() const { return def; }
    QkParticleSystem* System() const { return system; }
    float Fade() const { return fade; }

private:
    QkParticleSystem* system;
    cParticleLayerDef* def;
    std::unique_ptr<cParticlePool> pool;
    int32_t lastUpdate = 0;
    float fade = 1.0f;
};

// What the vertex build needs of the camera, taken on the main thread before the jobs run.
struct sParticleCameraView {
    cMatrix4 view;
    cMatrix4 viewProjection;
    cMatrix4 invWorld;
    float fovY = 1.0f;
    // Taken from a camera with its matrices brought up to date.
    static sParticleCameraView From(cCamera* camera);
};

class QkParticleSystem : public c3dObject {
public:
    // Vertex layout of the sprite stream: 56 bytes, four per particle.
    static constexpr int32_t kVertexSize = 56;
    // The shared index buffer describes this many quads: one draw of a mesh takes no more.
    static constexpr int32_t kMaxQuads = 10000;
    // A system whose LOD factor is not above this is neither built nor drawn.
    static constexpr float kMinLod = 0.0035f;

    explicit QkParticleSystem(cParticleSystemDef* def);
    ~QkParticleSystem() override;

    // One frame: starts the emitters on the first call, measures the velocity, ages the layers and
    // runs the fixed steps that fit in the accumulated time. Emits particles only while
    // cameraUnderWater equals the definition's UnderWater.
    void Update(float dt, bool cameraUnderWater);
    // Emitting off; particles of types with Stops leave at once.
    int32_t Stop();
    // Every live particle of every layer, to the listener.
    void ListParticles(cParticleListener& listener) const;
    bool IsFinished() const;
    // The factor multiplies the alpha of particles emitted afterwards by the states of the named
    // emitter (every state for a null or empty name).
    void SetEmitterFactor(const char* emitterName, float value);
    void SetDetailScale(float value) { detailScale = value; }
    // Copies the quads of the last vertex build into the sprite mesh's stream and the distortion
    // mesh's (both made on the first call once the renderer has a device), and hands the
    // distortion mesh to the post-processing pipeline for this frame when it has quads; the
    // floating cards go into the floating node's stream (made once there are cards to draw and a
    // floating scene to draw them in). Main thread only: buffers are locked there.
    void UploadVertices();
    // The scene the floating cards are drawn in: the sea's floating-object scene, whose pass lays
    // them on the water. Without one they are written but not drawn.
    void SetFloatingScene(cScene* scene);
    // The node of the floating cards (null until made): one mesh on "ParticleFloating.mvfm" with
    // the shared floating material and quad indices, in the floating scene.
    c3dObject* FloatingNode() const { return floatingNode.Get(); }
    // Drawn only while the manager found it in view, the hide switch is off, its LOD factor is above
    // kMinLod and the camera's render mode suits it (no shadow pass, the reflection only with
    // HasReflection, an underwater system only under water).
    bool IsVisibleFor(cCamera* camera, float lodValue) override;
    // Recomputes the LOD factor for the camera; whether it is above kMinLod.
    bool IsDrawnBy(const sParticleCameraView& camera);
    // Writes this frame's quads for the camera into the sprite and distortion streams.
    void WriteVertices(const sParticleCameraView& camera);

    // The system's own copies of the shared particle materials (null until the meshes are made):
    // the sprite material of the definition's per-pixel normals and soft particles with the
    // pipeline's half-size depth as texture 1 and its scene texture as texture 2, and the
    // distortion material with the scene texture as texture 1. Both take the system's matrices
    // ("cCustWorldMat", "cCustInvWorldMat": its world matrix and inverse under LocalSpace, where
    // the particles live in the system's space, else the identity); the sprite material also
    // "cColorBurn" and "cDepthSampleOffset".
    cMaterial* SpriteMaterial() const { return spriteMaterial.Get(); }
    cMaterial* DistortionMaterial() const { return distortionMaterial.Get(); }
    cMesh* DistortionMesh() const { return distortionMesh.Get(); }
    const cMatrix4& CustWorldMatrix() const { return custWorld; }
    const cMatrix4& CustInvWorldMatrix() const { return custInvWorld; }
    cParticleSystemDef* Def() const { return def.Get(); }
    cEmitterPool& Emitters() { return *emitterPool; }
    int32_t LayerCount() const { return static_cast<int32_t>(layers.size()); }
    cParticleLayer* Layer(int32_t i) const { return layers[static_cast<size_t>(i)].Get(); }
    // The local position under LocalSpace, else the world position.
    cVector3 Position();
    // The local matrix under LocalSpace, else the world matrix: what top-level emitters turn by.
    const cMatrix4& SystemMatrix();
    const cVector3& Velocity() const { return velocity; }
    bool IsEmitting() const { return emitting; }
    // One at a time: every emitter makes at most one particle of each type a step and keeps the
    // rest of its count for the steps after; otherwise it makes all it has pending (a bubble trail
    // thins to a string of single bubbles near the surface).
    void SetEmitOneAtATime(bool on) { oneAtATime = on; }
    bool EmitsOneAtATime() const { return oneAtATime; }
    bool KeepsLocalParticles() const { return localSpace || fakeLocalSpace; }
    float LodFactor() const { return lodFactor; }
    float ScaledDistance() const { return scaledDistance; }
    float SystemTime() const { return systemTime; }
    float StepLength() const { return stepLength; }
    float Accumulator() const { return accumulator; }
    cMatrix4& SpawnMatrix() { return spawnMatrix; }
    int32_t LiveParticles() const;

    // Empties the streams: a system the camera does not see draws nothing.
    void ClearVertices() { spritesWritten = distortionWritten = floatingWritten = 0; }

    // Whether the manager found the system in view this frame (the opacity factor of the node).
    bool visible = true;
    // This frame's particle counts by render class (the pools add to them).
    int32_t distortionCount = 0;
    int32_t spriteCount = 0;
    int32_t floatingCount = 0;
    // What the last vertex build wrote, by stream.
    int32_t spritesWritten = 0;
    int32_t distortionWritten = 0;
    int32_t floatingWritten = 0;
    // The quads a draw of the sprite mesh takes: what was written, at most kMaxQuads.
    int32_t DrawnSpriteQuads() const { return spritesWritten < kMaxQuads ? spritesWritten : kMaxQuads; }
    int32_t DrawnDistortionQuads() const { return distortionWritten < kMaxQuads ? distortionWritten : kMaxQuads; }
    int32_t DrawnFloatingQuads() const { return floatingWritten < kMaxQuads ? floatingWritten : kMaxQuads; }
    const std::vector<uint8_t>& SpriteVertices() const { return spriteVertices; }
    const std::vector<uint8_t>& DistortionVertices() const { return distortionVertices; }
    // The floating particles' quads of the last vertex build (36-byte vertices).
    const std::vector<uint8_t>& FloatingVertices() const { return floatingVertices; }

    // The live-system count of the process.
    static int32_t LiveSystems();

private:
    void StartEmitters();
    bool BuildMesh();
    bool BuildFloatingNode();
    void UploadFloating();

    float systemTime = 0.0f;
    float accumulator = 0.0f;
    cRefPtr<cParticleSystemDef> def;
    std::unique_ptr<cEmitterPool> emitterPool;
    std::vector<cRefPtr<cParticleLayer>> layers;
    float stepLength = 0.0f;
    bool emitting = true;
    bool oneAtATime = false;
    bool emittersStarted = false;
    bool localSpace = false;
    bool fakeLocalSpace = false;
    float lodFactor = 1.0f;
    float detailScale = 1.0f;
    float scaledDistance = 0.0f;
    cVector3 velocity;
    cVector3 lastPosition;
    cMatrix4 custWorld;
    cMatrix4 custInvWorld;
    cMatrix4 spawnMatrix;
    std::vector<uint8_t> spriteVertices;
    std::vector<uint8_t> distortionVertices;
    std::vector<uint8_t> floatingVertices;
    cRefPtr<cMaterial> spriteMaterial;
    cRefPtr<cMaterial> distortionMaterial;
    cRefPtr<cMesh> distortionMesh;
    cRefPtr<cScene> floatingScene;
    cRefPtr<c3dObject> floatingNode;
};
