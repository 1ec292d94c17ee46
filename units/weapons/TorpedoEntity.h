#pragma once
// A torpedo running in the water (type code 43): its run values, the message that makes it on the
// other machines of a session, and its save table "_torpedo". Its flight belongs to the weapons'
// projectile code; this class keeps what the run needs.
#include "units/Bullet.h"

#include <array>
#include <cstdint>

class MTorpedoCreateMsg;
class c3dNode;
class cScriptValue;

class MTorpedoEntity : public MBullet {
public:
    // Running height below the surface until the class or a script sets it.
    static constexpr float kDefaultSwimDepth = -2.5f;
    // The propeller turns 1500 degrees a second.
    static constexpr float kPropellerRate = 26.17994f;

    explicit MTorpedoEntity(int32_t wantedId = 0);

    const char* GetClassName() const override { return "Torpedo"; }
    static MTorpedoEntity* FromEntity(SEntity* entity) { return dynamic_cast<MTorpedoEntity*>(entity); }

    // The projectile's tables, then "_torpedo".
    void Save(cPropertySink& visitor) const override;
    // Reads a "_torpedo" table as Save wrote it; absent values keep theirs.
    void ReadSaveRecord(const cScriptValue& record);

    // The message that makes this torpedo on a peer; the target's net id is 0 without one.
    void FillCreateMessage(MTorpedoCreateMsg& out) const;
    // A peer's torpedo takes the run of the creating machine's.
    void ApplyCreateMessage(const MTorpedoCreateMsg& message);
    // The entity of the stored target net id; none for 0.
    SEntity* GetTarget() const;
    void SetTargetNetId(uint16_t id) { targetNetId = id; }
    uint16_t TargetNetId() const { return targetNetId; }

    // The surface an impact shows: 2 deep (below twice the running depth), else the projectile's.
    int32_t ImpactSurface() const override;
    // The trail node's opacity follows whether the trail is shown.
    void ShowTrail(bool on);
    // Turns the propeller node about its axis.
    void TurnPropeller(float dt);
    void SetNodes(c3dNode* trail, c3dNode* propeller) {
        trailNode = trail;
        propellerNode = propeller;
    }
    // The torpedo class's hit box: the point lies inside the cube of half-size v about the origin.
    static bool InsideCube(const cVector3& point, float v);

    float heading = 0.0f;
    float accel = 0.0f;
    float dragfront = 0.0f;
    float dragside = 0.0f;
    float swimdepth = kDefaultSwimDepth;
    float depthsmoothrate = 0.0f;
    float waverate = 0.0f;
    std::array<float, 3> scale{1.0f, 1.0f, 1.0f};
    bool launched = false;
    bool trailShown = false;
    // Drawn in [-1, 0] when the torpedo is made.
    float randomFactor = 0.0f;
    float propellerAngle = 0.0f;

private:
    uint16_t targetNetId = 0;
    c3dNode* trailNode = nullptr;
    c3dNode* propellerNode = nullptr;
};
