#pragma once
// The light projectile (type code 41): machine-gun and anti-aircraft rounds and artillery shells.
// It has no network identity (every machine makes its own when a gun fires), no body and no hit
// volume: it flies a ballistic curve (a straight, slowing run under water), tests each step's
// segment for hits and goes when its class's flight time is over. An artillery shell flies the
// curve of the speed whose 45-degree range is its class's Range, with its clock and motion run at
// the class's time ratio.
#include "units/Bullet.h"

class MBulletClass;
class WorldOperator;
class cScriptValue;
class cWaterEnvironment;
struct ProjectileScene;

class MBulletEntity : public MBullet {
public:
    MBulletEntity();
    // Lets the trails play out.
    ~MBulletEntity() override;

    const char* GetClassName() const override { return "Bullet"; }
    bool IsType(int32_t code) const override { return code == EntityType::kNull || code == EntityType::kBullet; }

    // A new bullet of the class in the world (null: in no world) at the position, flying along the
    // direction (a unit vector) at the class's V0 for the party; under water when the position is
    // at or below the water. Its trail starts at once when tracer is set.
    static MBulletEntity* Create(MBulletClass& bulletClass, WorldOperator* world, const cWaterEnvironment* water,
                                 int32_t party, const cVector3& position, const cVector3& direction, bool tracer,
                                 bool nearPlayer);

    // Launches a new bullet of a kind derived from this one as Create does.
    static void Launch(MBulletEntity* bullet, MBulletClass& bulletClass, WorldOperator* world,
                       const cWaterEnvironment* water, int32_t party, const cVector3& position,
                       const cVector3& direction, bool tracer, bool nearPlayer);
    // The class's time: the step scaled by its time ratio.
    float ClassTime(float dt) const;
    void Move(float dt) override;
    // Advance against the game's units, water and ground.
    void Advance(float dt) override;
    // One step's velocity change, hit test and flight time against the scene.
    void AdvanceIn(float dt, ProjectileScene& scene);

    // Second initialisation phase: a bullet restored from a save reads its class and its part.
    void Activate() override;
    // The entity's own save, "bulletclass", then "_bullet" with "_bulletBase".
    void Save(cPropertySink& sink) const override;
    // Reads a table as Save wrote it: the class of "bulletclass" (a prepared one; an index without
    // a class leaves the bullet without one) and the part of "_bullet"."_bulletBase".
    void ReadSaveRecord(const cScriptValue& record);
    // Places the trails each frame; a trail that was asked for but not made yet is made here.
    void UpdateFrame(float frameTime) override;
    void OnRemoved() override;

    // A trail was asked for at creation.
    bool tracer = false;
    // How far ahead of the bullet its trail is drawn, in seconds of flight: [0, 0.1).
    float trailLead = 0.0f;
};
