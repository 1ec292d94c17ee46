#pragma once
// The shared, parsed form of one particle-system file (".pes" in "particles\"): the system's
// settings, its top-level emitters (each a tree of child emitters and particle types), its draw
// layers and its bounding sphere. Every running instance of the file reads it; it is read-only after
// Load but for the UnderWater flag, which the effect element that lists the file sets.
//
// The file is outside data: the reader refuses what would not fit (8 emitters, 8 layers, 4 child
// emitters and 5 particle types per emitter), skips lines of unknown emitter or particle types with
// their blocks, and stops following child emitters below a nesting depth of 16.
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/math/Vector3.h"

#include <cstdint>
#include <vector>

class cCamera;
class cParticleDefReader;
class cParticleEmitterDef;
class cParticleSystemDef;
class cTextToken;
struct cMatrix4;

class cParticleLayerDef : public cRefCounted {
public:
    cParticleLayerDef(const cString& name, cParticleSystemDef* owner) : name(name), owner(owner) {}
    // Reads the layer block: "Sort" (an integer above 0) and the curve keys MaxParticles,
    // RenderPriority and the four LOD fade settings, each taking its curve's first value.
    void ReadBlock(cParticleDefReader& reader);
    // The fade at a scaled camera distance: 0 up to LODFadeIn, rising over LODFadeInWidth to 1,
    // 1 up to LODFadeOut, falling over LODFadeOutWidth to 0.
    float DistanceFade(float distance) const;

    cString name;
    cParticleSystemDef* owner;
    // Set by the particle types that draw in the layer.
    cString vertexFormat;
    // The capacity of the layer's particle pool in each instance; record numbers are 16-bit.
    int32_t maxParticles = 0;
    bool sort = false;
    int32_t renderPriority = 0;
    bool enabled = true;
    float lodFadeIn = 0.0f;
    float lodFadeInWidth = 0.0f;
    float lodFadeOut = 5000.0f;
    float lodFadeOutWidth = 0.0f;
};

class cParticleSystemDef : public cRefCounted {
public:
    static constexpr int32_t kMaxEmitters = 8;
    static constexpr int32_t kMaxLayers = 8;
    // The emitter pool's index table is 8-bit.
    static constexpr int32_t kMaxEmitterStates = 256;
    static constexpr int32_t kMaxPoolParticles = 65535;
    // Child emitters below this depth are skipped with their blocks.
    static constexpr int32_t kMaxEmitterDepth = 16;

    explicit cParticleSystemDef(const cString& name);
    ~cParticleSystemDef() override;

    // Parses the whole text; false when it is empty or its first line is no "ParticleSystem" line
    // (the definition keeps its defaults).
    bool Load(cParticleDefReader& reader);
    // Opens the file through the search folders and parses it; false as Load.
    bool LoadFile(const cString& fileName);

    // The first layer of that name (without case), 0 when none.
    int32_t FindLayer(const char* layerName) const;
    bool HasLoopingEmitter() const { return hasLoopingEmitter; }
    // The fade of an instance at the position seen by the camera (1 within LODInnerDistance, 0 from
    // LODOuterDistance on), and the scaled distance: the point through the view-projection matrix
    // (no division by w), its length times tan(fovY / 2) / tan(20 degrees).
    float DistanceFade(const cVector3& position, const cMatrix4& viewProjection, float fovY, float& distance) const;
    float DistanceFade(const cVector3& position, cCamera* camera, float& distance) const;
    // The bounding sphere at the position is not wholly outside the camera's frustum.
    bool IsSphereVisible(const cVector3& position, cCamera* camera) const;
    cVector3 SphereCentre() const { return {sphere[0], sphere[1], sphere[2]}; }
    float SphereRadius() const { return sphere[3] + sphere[4]; }

    // Called by an emitter that reads Looping on.
    void MarkLoopingEmitter() { hasLoopingEmitter = true; }
    // Prepares every emitter (children first): the particle types set their layers' vertex formats
    // and clamp their animation frames.
    void PrepareEmitters();

    int32_t EmitterCount() const { return static_cast<int32_t>(emitters.size()); }
    cParticleEmitterDef* Emitter(int32_t i) const { return emitters[static_cast<size_t>(i)]; }
    int32_t LayerCount() const { return static_cast<int32_t>(layers.size()); }
    cParticleLayerDef* Layer(int32_t i) const { return layers[static_cast<size_t>(i)]; }
    // Every emitter at every depth and every particle type: what the file cost to hold.
    int32_t CountEmitters() const;

    cString name;
    int32_t maxEmitters = 1;
    int32_t frameRate = 30;
    float maxParticleSize = 100.0f;
    bool localSpace = false;
    bool fakeLocalSpace = false;
    float lodInnerDistance = 3000.0f;
    float lodOuterDistance = 3000.0f;
    bool underWater = false;
    float colorBurn = 60.0f;
    bool perPixelNormal = false;
    bool softParticle = false;
    bool hasReflection = false;
    // Centre x, y, z and two radii whose sum is the radius.
    float sphere[5] = {};

private:
    void ReadParam(const char* words);
    void ReadBoundSphere(cParticleDefReader& reader);

    std::vector<cParticleEmitterDef*> emitters;
    std::vector<cParticleLayerDef*> layers;
    bool hasLoopingEmitter = false;
};
