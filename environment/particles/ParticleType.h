#pragma once
// A particle type: how the particles that one emitter makes look, move and age (their frames, the
// layer that draws them, lifetime, speeds, colour and alpha over life). Types are read from the
// "Particle" blocks of an emitter; each particle in a pool points to its type. The particle itself
// (cParticle) does not integrate its motion: its type computes the position at any moment from the
// birth position and the integrals of its speed curves, so a frame costs the same whatever its
// length.
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "environment/particles/KeyframeCurve.h"
#include "gui/text/TextToken.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cParticleDefReader;
class cParticleEmitterDef;
class cParticleLayer;
class cParticleSystemDef;
class cParticleType;
class cPointLight;
class cModelInstance;
class cTraceLine;
struct sTraceLineSettings;
struct sEmitterState;

// The global direction of the particle wind.
extern const cVector3 kParticleWind;

// One texture frame: a rectangle of the atlas, also as half floats for the vertex writers.
struct cParticleFrame {
    cParticleFrame() = default;
    cParticleFrame(float u0, float v0, float u1, float v1);
    float umin = 0.0f, vmin = 0.0f, umax = 0.0f, vmax = 0.0f;
    uint16_t half[4] = {};
};

// IEEE half float of a float (round to nearest even, overflow to infinity).
uint16_t FloatToHalf(float value);

// A particle's record in its pool; records are reused, never freed one by one.
struct cParticle {
    cVector3 position;
    cVector3 birthPosition;
    cVector3 velocity;
    cVector3 inheritedVelocity;
    float frame = 0.0f;
    float startFrame = 0.0f;
    float nextFrame = 0.0f;
    float animSpeedFactor = 1.0f;
    float age = 0.0f;
    float lifetime = 0.0f;
    float verticalSpeedFactor = 1.0f;
    float windFactor = 1.0f;
    float typeWord1 = 0.0f; // sprite: initial rotation in radians
    float typeWord2 = 0.0f; // sprite: rotation-speed factor with its sign
    float sizeFactor = 1.0f;
    float alphaFactor = 1.0f;
    // The particle's own point light (types with EmitLight), in the system's scene while it lives.
    cPointLight* light = nullptr;
    cParticleType* type = nullptr;
    cParticleLayer* layer = nullptr;
    // A tracer particle's ribbon (one reference) and the settings it reads, which the particle owns.
    cTraceLine* traceLine = nullptr;
    sTraceLineSettings* traceSettings = nullptr;
    // An object particle's model (one reference on the instance; its tree is in the system's scene)
    // and its random orientation.
    cModelInstance* model = nullptr;
    cMatrix4* orientation = nullptr;

    // age * 100 / lifetime, at most 100 (a lifetime of 0 or less counts as over).
    float LifePercent() const;
    // Moves the frame along the type's play speed (only when the type animates).
    void AdvanceAnimation();
};

// A cursor into a locked vertex buffer and the quads still free there.
struct sParticleVertexStream {
    uint8_t* cursor = nullptr;
    int32_t freeQuads = 0;
};

// What a type's vertex writer needs of the frame besides the particle.
struct sParticleWriteContext {
    sParticleVertexStream* quads = nullptr;
    sParticleVertexStream* distortion = nullptr;
    // The floating particles' own stream (36-byte vertices).
    sParticleVertexStream* floating = nullptr;
    // The inverse world matrix of the camera that the vertices are built for (depth of a particle).
    cMatrix4 cameraInvWorld;
    // The projection factor: a size times it over the depth is the share of the view it fills.
    float projectionFactor = 1.0f;
    // The layer's alpha: the smaller of the system's LOD factor and the layer's distance fade.
    float layerAlpha = 1.0f;
    // Added to a particle's position to place its light (and an object particle's model) in the
    // world: the system's world translation when its particles live in its own space, else nothing.
    cVector3 lightOffset;
};

class cParticleType : public cRefCounted {
public:
    // Type codes (the vertex stream a type writes to).
    enum eCode : int32_t { kSpriteOrAxial = 0, kFloating = 1, kObject = 2, kTracer = 3 };

    cParticleType(const cString& name, cParticleSystemDef* system, cParticleEmitterDef* emitter, int32_t code);
    ~cParticleType() override = default;

    // Reads the type's block: lines up to the "{" line, then "Param" lines up to "}". The common
    // keys first, then the type's own word keys, else the line is a curve setting ("Param" key
    // percent curve...): common curves first, then the type's own. Unknown keys are ignored.
    bool ReadParams(cParticleDefReader& reader);
    // AnimEndFrame at most the last frame, AnimStartFrame at most AnimEndFrame.
    virtual void ClampAnimFrames();
    virtual void SetShader(const cString& shaderName);
    virtual void AssignVertexFormat() = 0;
    // The type's part of a particle's birth (lifetime, random factors, frames).
    virtual void InitParticle(cParticle& particle, const sEmitterState& emitter) = 0;
    // True when the particle may leave its pool.
    virtual bool ReleaseParticle(cParticle& particle, bool force) { return true; }
    // The range a new particle's light starts with (the sprite's largest size); 0 without one.
    virtual float LightRadius() const { return 0.0f; }
    // Centre and radius of one particle at the life percent.
    virtual void GetBoundingSphere(const cParticle& particle, float lifePercent, cVector3& centre,
                                   float& radius) const = 0;
    // Moves the particle to its life percent and writes its quad; 1 when a quad was written.
    virtual int32_t WriteVertices(cParticle& particle, float lifePercent, const cMatrix4& space,
                                  sParticleWriteContext& context) = 0;

    // The frames of an atlas item (and its numbered followers), else the whole texture; false for an
    // empty name.
    bool SetTexture(const cString& textureName);
    // The frame-list index of frame number n: wrapped into [AnimStartFrame, AnimEndFrame] with
    // AnimLoop (the remainder keeping the sign of n - AnimStartFrame), else clamped there; then
    // clamped into the frame list, whatever the file said.
    int32_t FrameIndex(float n) const;
    // The frames as given: one (0, 0, 0.98, 0.98) when the type names no texture.
    const std::vector<cParticleFrame>& Frames() const { return frames; }
    std::vector<cParticleFrame>& MutableFrames() { return frames; }

    const cString& Name() const { return name; }
    int32_t Code() const { return code; }
    cParticleSystemDef* SystemDef() const { return system; }
    cParticleEmitterDef* Emitter() const { return emitter; }
    bool HasInheritedSpeed() const { return inheritedSpeed != nullptr; }

    float terminateAfter = 1000.0f;
    float bornRatio = 1.0f;
    bool stops = false;
    bool randomRotationDirection = false;
    bool animOnOff = false;
    int32_t animStartFrame = 0;
    int32_t animEndFrame = 0;
    bool animRndStartFrame = false;
    bool animRandomPlay = false;
    bool animLoop = true;
    bool animFade = false;
    bool emitLight = false;
    bool distort = false;
    int32_t layerIndex = 0;
    bool additive = false;

    std::unique_ptr<cKeyframeCurve> lifetime;
    std::unique_ptr<cKeyframeCurve> speed;
    std::unique_ptr<cKeyframeCurve> verticalSpeed;
    std::unique_ptr<cKeyframeCurve> windSensitivity;
    std::unique_ptr<cKeyframeCurve> alpha;
    std::unique_ptr<cKeyframeCurve> colorR;
    std::unique_ptr<cKeyframeCurve> colorG;
    std::unique_ptr<cKeyframeCurve> colorB;
    std::unique_ptr<cKeyframeCurve> inheritedSpeed;
    std::unique_ptr<cKeyframeCurve> animPlaySpeed;

protected:
    // Word-valued keys: words is the line from its key on. True when the key was taken.
    bool ReadCommonKey(const char* words);
    virtual bool ReadOwnKey(const char* words) { return false; }
    // Curve settings; curve is the parsed key list, percent the random spread.
    bool ReadCommonValue(const cTextToken& key, const cKeyframeCurveDef& curve, float percent);
    virtual bool ReadOwnValue(const cTextToken& key, const cKeyframeCurveDef& curve, float percent) { return false; }
    // A new particle's start frame (a random one of the range with AnimRndStartFrame) and the frame
    // it blends towards (a random one with AnimRandomPlay, else the next).
    void InitFrames(cParticle& particle) const;
    // With EmitLight, a new particle's light, named after its system. Lights come from a pool shared
    // with the main thread's effects, so it is made under the effect lock.
    void AttachLight(cParticle& particle) const;
    // The layer of the system definition that draws this type gets the vertex format.
    void SetLayerVertexFormat(const char* format);

    cString name;
    int32_t code;
    cParticleSystemDef* system;
    cParticleEmitterDef* emitter;
    std::vector<cParticleFrame> frames;
};

// The type of a type name (one of "SpriteParticle", "AxialParticle", "FloatingParticle",
// "ObjectParticle" and "TracerParticle", without case) that has read its block; null for any other
// name (the caller skips the block).
cParticleType* CreateParticleType(const cTextToken& typeName, const cString& name, cParticleEmitterDef* emitter,
                                  cParticleDefReader& reader);

// A curve compiled from the key list with the random spread percent * 0.01.
std::unique_ptr<cKeyframeCurve> CompileWithRange(const cKeyframeCurveDef& curve, float percent);
