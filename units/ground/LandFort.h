#pragma once
// The land fort: the fixed ground installation of an island (a gun emplacement, bunker or
// building). It fires through its command part and weapon director, catches fire when hit, throws
// secondary explosions while it burns (single play and host), smokes after death, and falls when
// its hit points run out or, without the class's "Fortress" switch, when its last weapon mount is
// lost. A fort can be the body of one damage section of an airfield or a shipyard (its group):
// every hit it takes is passed on, and its death gives the group 1e10 damage.
#include "units/OrderTargetReceiver.h"
#include "units/RepairZone.h"
#include "units/Vehicle.h"
#include "world/update/PriorityList.h"

#include <algorithm>
#include <cstdint>
#include <memory>

class MLandFortClass;
class MLandFortCreateMsg;
class MLandFortEffectMsg;
class MUnitHelperBot;
class MWeaponGameUnit;
class cEffect;
namespace Dyn {
class Body;
} // namespace Dyn

class MLandFort : public MVehicle, public MOrderTargetReceiver {
public:
    static constexpr int32_t kTypeCode = 27;
    // The effect kind of the smoke; 0..6 name entries of the fire list.
    static constexpr int32_t kSmokeKind = 7;
    // What a group takes when its fort dies.
    static constexpr float kGroupDeathDamage = 1e10f;

    explicit MLandFort(bool lowRange = true, int32_t wantedId = 0);
    ~MLandFort() override;

    // True for 0, 1, 2, 4, 5 and 27.
    bool IsType(int32_t code) const override {
        return code == 2 || code == 4 || code == kTypeCode || MVehicle::IsType(code);
    }
    int32_t GetCategory() const override { return 15; }
    // The vehicle's lists, then the world's list of its kind (the scripts find it there).
    void JoinWorldList() override;
    void LeaveWorldList() override;
    // The unit selector never offers a fort.
    bool IsSelectable() const override { return false; }
    cPriorityList* GetUpdateCallback() override { return &updateNode; }
    cCommandObject* GetCommandObject() override;
    MUnitHelperBot* WeaponDirector() const override { return helperBot.get(); }
    void CreateWeaponDirector() override;
    MWeaponGameUnit* GetGameUnit() const { return gameUnit.get(); }
    const MLandFortClass* FortClass() const;

    // The class's "Fortress" switch: lost mounts never bring such a fort down.
    bool IsFortress() const;
    // Asked by a weapon mount of the fort that was destroyed: an installation of a command building
    // fails instead; otherwise, once every child entity is dead, the fort shows its last variant and
    // dies. A dead fort ignores it.
    void OnChildDestroyed() override;

    // --- Initialisation ---
    // The command part; the second phase (model, scene "DamageLevel", weapons and director of a
    // scene fort, race of a network fort, physics body).
    void Activate() override;
    // The vehicle's load, the "_landFort" table of a saved fort, the repair zone.
    void Load() override;
    // After the vehicle's: "_landFort" with "gazdi" (the group and its section) and "gameUnit".
    void Save(cPropertySink& visitor) const override;
    void SetSkillLevel(int32_t level) override;

    // --- Group ---
    // The link made by an airfield or a shipyard that takes the fort as one of its sections: the
    // fort takes the installation's side when it has none, and hands it its hit points.
    void SetGroup(MVehicle* installation, int32_t position);
    MVehicle* Group() const;
    int32_t GroupPosition() const { return groupPosition; }
    bool IsStandalone() const { return Group() == nullptr; }
    // The group when set, otherwise the fort.
    SEntity* GetMainUnit();
    bool IsSectionOf(int32_t code) const;

    // --- Damage and effects ---
    // A roll for fire, the vehicle's damage, then the group takes the same.
    void TakeDamage(float amount) override;
    // The fort became dead meat: destroyed by damage after the world's first second it shows its
    // last variant, hands its group 1e10 damage, explodes, smokes and marks its children damaged.
    void OnDeath() override;
    void StartFire();
    void StartSmoke();
    // The per-frame step: damage levels, repair zone, fire or smoke timer and secondary explosions.
    void Update(float dt);
    // The receiving side of fire (kinds 0..6, entries of the fire list) and smoke (7).
    void ApplyTimedEffect(int32_t kind, float duration);
    // The receiving side of a secondary explosion: entry m at point a (0: the node's origin).
    void PlayExplosionAt(int32_t m, int32_t a);
    // A placed model's static shadow factor: each material of each mesh of the node and of every
    // node below it binds "cShadowFactor" to four floats of its own, each the value (the shaders
    // read the fourth). Only a model built with copied materials keeps the value to itself.
    static void SetShadowFactor(c3dNode* node, float value);

    // --- Orders and messages ---
    // "settarget", "clearorders" and "cleartarget", without case.
    static bool AcceptsOrderName(const char* orderName);
    // A target must be a living vehicle, plane squadron or land convoy not of the fort's own side
    // (a submarine only on the surface); without one, only orders that take no target.
    bool AcceptsOrderOn(const char* orderName, const SEntity* target) const;
    bool AcceptsOrder(const char* orderName, const SEntity* target) const override {
        return AcceptsOrderOn(orderName, target);
    }
    // "settarget" makes the target the primary fire target; "cleartarget" and "clearorders" clear
    // it; anything else does nothing.
    void ExecuteOrder(const char* orderName, SEntity* target) override;
    // MT_ROLEOWNER through the vehicle, answered handled; MT_LANDFORT_EFFECT; the rest the vehicle's.
    bool HandleMessage(const MNetEntMsg& message) override;
    void ApplyEffectMessage(const MLandFortEffectMsg& message);
    // MT_LANDFORT_CREATE (class id, the fort, its group) to a player that now observes the fort.
    void AnnounceUnitTo(PlayerRecord* player) override;
    // The creation message's owner: the group, taken only when it is an airfield or a shipyard.
    void FillCreateMessage(MLandFortCreateMsg& message) const;
    void ApplyCreateMessage(const MLandFortCreateMsg& message);

    // --- The rules, apart from the random draws ---
    // (max - hp) / max x (amount / max x mul x 10); 0 without a positive maximum.
    static float FireChance(float maxHp, float hp, float amount, float mul);
    // min(1, (max - hp) / max) x mul x 0.01; 0 without a positive maximum.
    static float SecondaryExplosionChance(float maxHp, float hp, float mul);
    // A draw in [0, count] truncated and held below count; 0 without points.
    static int32_t ExplosionPointIndex(float draw, int32_t count);
    // After an explosion: min(-1, burnTime - pause).
    static float BurnTimeAfterExplosion(float burnTime, float pause) { return std::min(-1.0f, burnTime - pause); }

    cEffect* FireEffect() const { return fireEffect; }
    cEffect* SmokeEffect() const { return smokeEffect; }
    Dyn::Body* Body() const { return body; }
    const RepairZoneHolder& RepairZone() const { return repairZone; }

    float effectTimeLeft = 0.0f;
    float burnTime = 0.0f;

private:
    class UpdateNode : public cPriorityList {
    public:
        explicit UpdateNode(MLandFort& fort) : cPriorityList(&fort, 0), fort(fort) {}
        void AdvanceLate(float dt) override { fort.Update(dt); }

    private:
        MLandFort& fort;
    };

    float RandomDuration() const;
    // Starts the definition at the fire point on the fort's node; null when nothing started.
    cEffect* StartAtFirePoint(cEffectDef* def);
    // Starts the definition at a point in the fort's frame: on its model node, or in the world.
    cEffect* StartAtLocalPoint(cEffectDef* def, const cVector3& point);
    // Plays the secondary explosion and leaves it; at the class's point a when a is in range.
    void PlaySecondary(cEffectDef* def, int32_t a, bool atPoint);
    void StopFire();
    void StopSmoke();
    void PostEffect(bool hasValue, int32_t kind, float value, int32_t small);
    void CreateBody();
    void ApplySceneDamageLevel(int32_t level);

    RepairZoneHolder repairZone;
    uint16_t groupId = 0;
    int32_t groupPosition = -1;
    cEffect* fireEffect = nullptr;
    cEffect* smokeEffect = nullptr;
    std::unique_ptr<MWeaponGameUnit> gameUnit;
    Dyn::Body* body = nullptr;
    std::unique_ptr<MUnitHelperBot> helperBot;
    UpdateNode updateNode{*this};
};
