#pragma once
// One record of a movie camera's position lists: where the camera stands (or, for a target
// record, what it looks at) from its start time on. A record added on one machine is sent to the
// others in MT_MOVCAMNEW_ADDPOSITION in the form of WriteBits.
//
// The record lives here, with the message that carries it, as data: its list in camera/ plays it
// (starts, blends and resolves it against its parent) and moves its modifier. The parent link and
// the event are the camera layer's objects, held through their core and abstract bases.
#include "core/BitReader.h"
#include "core/BitWriter.h"
#include "core/link/LinkObserver.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "net/messages/MessageStream.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One key of a modifier's key list: a time and a value.
struct MovieCameraKey {
    float time = 0.0f;
    float value = 0.0f;
};

// A record modifier. Kind 1 (OrbitInputModifier) sends nothing, kind 2 (GoAroundModifier) three
// blend factors and five key lists, kind 3 (GameCameraModifier, also the first-person camera) two
// blend factors and two key lists.
class MovieCameraModifier {
public:
    static constexpr int32_t kNone = 0;
    static constexpr int32_t kOrbitInput = 1;
    static constexpr int32_t kGoAround = 2;
    static constexpr int32_t kGameCamera = 3;

    virtual ~MovieCameraModifier() = default;
    virtual int32_t GetKind() const = 0;

    // The blend factors in wire order (go-around: radius, rho, theta; game camera: rho, theta).
    std::array<float, 3> blends{};
    // The key lists in wire order (go-around: radius, theta, rho, zoom, patterntime; game camera:
    // theta, rho). Angles are in radians.
    std::array<std::vector<MovieCameraKey>, 5> keys;
};

// The stick orbit: its state moves with the player's input (camera/MovieCameraModifiers.h).
class OrbitInputModifier : public MovieCameraModifier {
public:
    int32_t GetKind() const override { return kOrbitInput; }

    float heading = 0.0f;
    float headingSpeed = 2.0f;
    float pitch = 1.5707964f;
    float pitchSpeed = 2.0f;
    float distance = 50.0f;
    float distanceSpeed = 70.0f;
    float lastTime = -1.0f;
    // -1 orbits freely; otherwise the deck position the record sits at.
    int32_t deckIndex = -1;
    int32_t deckCount = 0;
};

class GoAroundModifier : public MovieCameraModifier {
public:
    GoAroundModifier() { blends = {0.6f, 0.6f, 0.6f}; }
    int32_t GetKind() const override { return kGoAround; }
};

// The unit camera a game-camera modifier drives: made and moved by the camera layer
// (camera/MovieCameraModifiers.h), owned here.
class MovieCameraInternalCamera {
public:
    virtual ~MovieCameraInternalCamera() = default;
};

class GameCameraModifier : public MovieCameraModifier {
public:
    // Key values from this on name an entity of the references (10,000 + its 0-based place).
    static constexpr float kReferenceBase = 10000.0f;

    explicit GameCameraModifier(bool firstPerson = false) : firstPerson(firstPerson) { blends = {0.8f, 0.8f, 0.0f}; }
    int32_t GetKind() const override { return kGameCamera; }
    // Not sent: a received modifier is always in game mode.
    bool firstPerson;

    // --- Not sent ---
    // The local time of the last placement; below 0 before the first activation.
    float lastTime = -1.0f;
    // The camera layer's entity links: the entity the view is aimed at, and the entities whose
    // directions the theta and rho keys name.
    std::unique_ptr<cLinkObserver> targetEntity;
    std::vector<std::unique_ptr<cLinkObserver>> thetaReferences;
    std::vector<std::unique_ptr<cLinkObserver>> rhoReferences;
    // Made on the first activation with a parent that has a unit camera.
    std::unique_ptr<MovieCameraInternalCamera> internalCamera;
};

// Something that happens to the record's parent, checked once a world step while the record
// plays; it fires once (camera/MovieCameraEvent.h has the kinds).
class MovieCameraEvent {
public:
    virtual ~MovieCameraEvent() = default;
    virtual bool Check() = 0;
    virtual void Fire() = 0;
};

class MovieCameraPosition {
public:
    // Play states in a list.
    static constexpr int32_t kWaiting = 0;
    static constexpr int32_t kStarted = 1;
    static constexpr int32_t kFinished = 2;

    MovieCameraPosition() = default;
    // Clears the paired record's pointer back to this one.
    ~MovieCameraPosition();
    MovieCameraPosition(const MovieCameraPosition&) = delete;
    MovieCameraPosition& operator=(const MovieCameraPosition&) = delete;

    // No key list outgrows a packet: 8,992 bits hold fewer keys of 36 bits.
    static constexpr int32_t kMaxKeys = 255;

    // New modifier of a kind read from the wire; none for kind 0 and unknown kinds.
    static std::unique_ptr<MovieCameraModifier> CreateModifier(int32_t kind);

    void WriteBits(cBitWriter& writer);
    // False when a key count exceeds what the bits left can hold.
    bool ReadBits(cBitReader& reader);

    // The wire form, shared by both directions (see net/messages/MessageStream.h).
    template <class S> bool Transfer(S& s);

    bool terrainAvoid = false;
    float smoothTime = 1.0f;
    cVector3 position;
    cVector3 upVector{0.0f, 1.0f, 0.0f};
    float zoom = 1.0f;
    float blendTime = 0.0f;
    float startTime = 0.0f;
    float blendShape = 0.5f;
    bool isCamera = true;
    bool followsGameCamera = false;
    bool wanderer = true;
    // 0 none, 1 y, 2 z, 3 all.
    int32_t transformType = 1;
    bool keepCurrentPosition = false;
    bool hasPosition = true;
    bool thenNone = false;
    bool flyAlt = false;
    bool hasParent = false;
    // The object id of the parent entity while hasParent is set.
    uint16_t parentId = 0;
    std::unique_ptr<MovieCameraModifier> modifier;

    // --- Not sent ---
    // The link to the parent entity (the camera layer's entity link); null without parent.
    std::unique_ptr<cLinkObserver> parentLink;
    std::unique_ptr<MovieCameraEvent> event;
    std::string finishScript;
    float maxCamSpeed = 0.0f;
    bool relativeToTarget = false;
    // Radians; below 0 not set. A game-camera modifier sets it from its parent's view.
    float fieldOfView = -1.0f;
    // The record of the other list that forms a pair with this one (not owned).
    MovieCameraPosition* pairedRecord = nullptr;
    int16_t pairId = -1;

    // --- Play state, written while the record plays ---
    int32_t listState = kWaiting;
    // Placement written by the modifier, then resolved into the world.
    cVector3 evaluatedPosition;
    cVector3 evaluatedUp{0.0f, 1.0f, 0.0f};
    cVector3 auxVector;
    cVector3 auxUp{0.0f, 1.0f, 0.0f};
    cMatrix4 evaluatedMatrix;
    bool evaluatedMatrixValid = false;
    float evaluatedZoom = 1.0f;
    // The current smoothing time.
    float patternRate = 1.0f;
};

template <class S> bool MovieCameraPosition::Transfer(S& s) {
    s.Bool(terrainAvoid);
    s.QFloat(smoothTime, 16, 8.0f, false);
    s.Float(position.x);
    s.Float(position.y);
    s.Float(position.z);
    s.Float(upVector.x);
    s.Float(upVector.y);
    s.Float(upVector.z);
    s.QFloat(zoom, 16, 64.0f, false);
    s.QFloat(blendTime, 16, 256.0f, true);
    s.QFloat(startTime, 16, 256.0f, true);
    s.QFloat(blendShape, 10, 8.0f, false, true);
    s.Bool(isCamera);
    s.Bool(followsGameCamera);
    s.Bool(wanderer);
    s.UInt(transformType, 4);
    // Only four transform types exist: any other value from the network reads as the first.
    if constexpr (S::kReading)
        if (transformType > 3) transformType = 0;
    s.Bool(keepCurrentPosition);
    s.Bool(hasPosition);
    s.Bool(thenNone);
    s.Bool(flyAlt);
    s.Bool(hasParent);
    if (hasParent) s.UInt(parentId, 12);
    int32_t kind = modifier ? modifier->GetKind() : MovieCameraModifier::kNone;
    s.UInt(kind, 4);
    if constexpr (S::kReading) modifier = CreateModifier(kind);
    if (!modifier) return true;
    int32_t blendCount = 0;
    int32_t listCount = 0;
    if (kind == MovieCameraModifier::kGoAround) {
        blendCount = 3;
        listCount = 5;
    } else if (kind == MovieCameraModifier::kGameCamera) {
        blendCount = 2;
        listCount = 2;
    }
    for (int32_t i = 0; i < blendCount; ++i)
        s.QFloat(modifier->blends[static_cast<size_t>(i)], 8, 1.0f, false);
    for (int32_t list = 0; list < listCount; ++list) {
        // The go-around's first list is the radius, in a wider range than the angles and factors.
        const float range = kind == MovieCameraModifier::kGoAround && list == 0 ? 10000.0f : 100.0f;
        std::vector<MovieCameraKey>& keyList = modifier->keys[static_cast<size_t>(list)];
        int32_t count = static_cast<int32_t>(keyList.size() < kMaxKeys ? keyList.size() : kMaxKeys);
        if (!s.Count(count, 8, kMaxKeys, 36)) return false;
        if constexpr (S::kReading) keyList.resize(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            s.QFloat(keyList[static_cast<size_t>(i)].time, 18, 256.0f, true);
            s.QFloat(keyList[static_cast<size_t>(i)].value, 18, range, true);
        }
    }
    return true;
}
