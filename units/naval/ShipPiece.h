#pragma once
// One half of a ship that broke in two: an entity of its own (type 88, "SHIPPARTS") driven by a
// rigid body of the physics scene, in the spatial grid so that projectiles hit it, and in the
// world's list of type-88 entities. The break-up makes the pieces, gives them their bodies, nodes
// and partner, and applies their water forces; the piece itself follows its body between world
// steps, answers segment tests against the body's box and takes itself out of the world when it
// is removed.
//
// Every piece is also in a process-wide list (newest first). The physics scene must outlive a
// piece that still holds a body.
#include "world/SpatialGrid.h"
#include "world/update/PriorityList.h"
#include "core/RefCounted.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "world/entity/Entity.h"

#include <cstdint>
#include <vector>

class c3dNode;
class cEffect;
class HitRecord;
class MShip;
class MShipClass;
namespace Dyn {
class Body;
class Scene;
}

class MShipPiece : public SEntity {
public:
    static constexpr int32_t kTypeCode = 88;
    // Seconds before the body's shapes stop colliding with units.
    static constexpr float kCollideTime = 60.0f;
    // The world step the interpolation runs within.
    static constexpr float kStepLength = 0.05f;

    // Seconds after the break during which the piece still throws sink effects and burning oil.
    static constexpr float kSinkEffectTime = 40.0f;

    // Type 88, no body and no nodes, collideTime 60; the piece becomes the head of the list of
    // pieces.
    MShipPiece();
    // Stops the death effects still burning, leaves the grid, the world's type-88 list and the
    // list of pieces, and hands a body it still holds back to its scene, also when the world
    // deletes it without marking it.
    ~MShipPiece() override;

    // The entity's place in the world, then the world's list of type-88 entities.
    void AddToScene(SEntity* newParent, WorldOperator* newWorld, const cMatrix4& local) override;
    // Detaches a piece that has not been detached yet.
    void OnMarkedForDeletion() override;
    cPriorityList* GetUpdateCallback() override { return &updateNode; }
    void* GetGridItem() override { return &gridItem; }

    // Out of the grid and the type-88 list; the body goes to its scene's removal queue; the partner
    // forgets the piece (without a partner the shared model clone is detached); then the entity is
    // removed as harmed.
    void Detach();
    // Between two world steps (t seconds into the current one): the body's interpolated pose, less
    // the rotated shape centre, becomes the entity's world matrix and that of the piece's node (of
    // the model clone when the piece has no node of its own). Nothing without a body.
    void Interpolate(float t);
    // The segment against the body's box: on a hit the record gets the world point where the
    // segment enters the box, the piece, zone 10 and value -1. A miss leaves the record as it was.
    // The entity's own segment test (false: a piece is hit through its hit-test part) stays in view.
    using SEntity::TestSegment;
    bool TestSegment(const cVector3& start, const cVector3& end, HitRecord& hit);
    // Enters the spatial grid (not static) with the body's box, and marks the body ready. Nothing
    // without a body.
    void EnterGrid();

    // What the break-up hands a new piece.
    struct SetupRecord {
        MShip* ship = nullptr;
        // The half's node in the clone ("ELELLYE" or "HATULLYA").
        c3dNode* node = nullptr;
        // World.
        cVector3 explosionPoint;
        // -1, 0 or 1: the sense of the starting spin.
        float speedFactor = 0.0f;
        c3dNode* clone = nullptr;
        // The half's collision box in the model (none: the piece gets no body and goes).
        bool hasShape = false;
        cVector3 shapeMin;
        cVector3 shapeMax;
    };
    // Activates the piece and makes its body on the scene with the ship's velocity and a spin;
    // false (the piece removed) without a collision box or a scene.
    bool Setup(const SetupRecord& record, Dyn::Scene* scene);
    // The world step's forces: the water taken in at the flood point, buoyancy and drag at the
    // sample points along the body.
    void ApplyWaterForces(float dt);
    // The frame update: death effects that went under are let go; for the first 40 s sink effects
    // and burning oil; floating debris once, when both ends are 5 m under; the collision time; and
    // the removal once both ends are below the kill depth.
    void UpdateFrame(float frameTime) override;
    // Remembers the half's node and, when the class has a death effect and the game a camera,
    // starts it on the node once or twice (twice for a hull of 100 m or more) at 0.6 of the hull's
    // height, somewhere along the middle fifth of its length either side.
    void AttachDeathEffects(c3dNode* halfNode);
    // One in ten calls: a sink effect on the surface above a random point of the body that lies
    // under water. Returns how many started (0 or 1).
    int32_t SpawnSinkEffect();
    // One in a hundred calls: burning oil on the surface beside one side of the body, wherever the
    // body is. Returns how many started (0 or 1).
    int32_t SpawnBurningOil();
    // The sample points of the water forces in the body's frame.
    static void SamplePoints(int32_t n, const cVector3& size, std::vector<cVector3>& out);
    // Given by the break-up.
    void SetBody(Dyn::Body* newBody);
    Dyn::Body* GetBody() const { return body; }

    bool IsDetached() const { return pieceDetached; }
    cSpatialGridItem& GridItem() { return gridItem; }
    static MShipPiece* FirstPiece() { return firstPiece; }
    MShipPiece* NextPiece() const { return nextPiece; }

    // Extent of the body's local box.
    cVector3 size;
    // Where the piece's collision shape lies in the model: the body's centre in the piece's frame.
    cVector3 shapeCentre;
    // Where the water taken in acts, in the node's frame.
    cVector3 floodPoint;
    // The death effects and their offsets from the half's node; a slot empties when its effect
    // is let go.
    std::vector<cVector3> effectPoints;
    std::vector<cRefPtr<cEffect>> effects;
    float collideTime = kCollideTime;
    float age = 0.0f;
    float floodWeight = 0.0f;
    bool bodyReady = false;
    int32_t shipType = 0;
    bool debrisSpilled = false;
    const MShipClass* shipClass = nullptr;
    float mass = 0.0f;
    // The other half, or null once it is gone.
    MShipPiece* partner = nullptr;
    // The clone of the ship's model that both halves share, and this half's node in it.
    c3dNode* modelClone = nullptr;
    c3dNode* node = nullptr;

private:
    // The piece's node in the world update lists: its step brings the piece to its body.
    class UpdateNode : public cPriorityList {
    public:
        explicit UpdateNode(MShipPiece& piece) : cPriorityList(&piece, 0), piece(piece) {}
        void Advance(float dt) override { piece.Interpolate(dt); }
        void AdvanceLate(float dt) override { piece.ApplyWaterForces(dt); }

    private:
        MShipPiece& piece;
    };
    // The hit volume the grid tests the piece through.
    class HitPart : public cGridShape {
    public:
        explicit HitPart(MShipPiece& piece) : piece(piece) {}
        bool SegmentTest(const cVector3& start, const cVector3& end, HitRecord& hit) override {
            return piece.TestSegment(start, end, hit);
        }

    private:
        MShipPiece& piece;
    };

    // The body's current pose as a matrix, and its inverse.
    void TakeBodyMatrix(const cMatrix4& pose);
    void LeaveLists();

    UpdateNode updateNode{*this};
    HitPart hitPart{*this};
    cSpatialGridItem gridItem{this};
    Dyn::Body* body = nullptr;
    cMatrix4 bodyMatrix;
    cMatrix4 inverseBodyMatrix;
    bool pieceDetached = false;
    bool inTypeList = false;
    MShipPiece* nextPiece = nullptr;
    MShipPiece* prevPiece = nullptr;

    static inline MShipPiece* firstPiece = nullptr;
};
