#pragma once
// The command part of an armed unit (ships, air bases, land groups, shipyards): the command
// component with a fire target, which travels as MT_GAMEUNIT_SETFIRETARGET so that every machine
// of a session aims at the same entity. A primary fire target (given by an order or the player)
// is not replaced by a non-primary one (the unit's own choice).
#include "units/GameUnit.h"

#include <cstdint>

class cPropertySink;
class cPropertyVisitor;

class MWeaponGameUnit : public MGameUnit {
public:
    // Kind tests of command parts: 0 every one, 2 a weapon command part, 3 a ship's.
    static constexpr int32_t kKindAny = 0;
    static constexpr int32_t kKindWeapon = 2;
    static constexpr int32_t kKindShip = 3;

    MWeaponGameUnit(SEntity* unit, bool useFireTarget, cPriorityList* host = nullptr);
    ~MWeaponGameUnit() override;

    virtual bool IsKind(int32_t kind) const { return kind == kKindAny || kind == kKindWeapon; }

    // Posts the fire target (none: null); false when a non-primary target would replace a primary
    // one.
    bool SetFireTarget(SEntity* target, bool primary);
    // The message's effect on every machine.
    void SetFireTargetLocal(SEntity* target, bool primary);
    SEntity* GetFireTarget();
    // The fire target unless it is a network entity the unit's party has not detected.
    SEntity* GetVisibleFireTarget();
    // The visible fire target when the part uses its fire target.
    SEntity* GetUsableFireTarget();
    bool FireTargetIsPrimary() const { return fireTargetIsPrimary; }
    // Clears a fire target that died, went to the unit's own party, or is neutral and no command
    // building (posts the clearing message).
    void ValidateFireTarget();
    void SetFreeFireSwitch(bool on);

    // MT_GAMEUNIT_SETFIRETARGET, then the base's messages.
    bool HandleMessage(const MNetEntMsg& message) override;
    bool AddOrder(UnitOrderType* type, const OrderTarget& target) override;
    // The command part's save data inside the unit's "gameUnit" table: "_gameUnit", the weapon
    // switches and the fire target; read back in the same order.
    virtual void SaveState(cPropertySink& visitor) const;
    virtual void LoadState(cPropertyVisitor& visitor);
    void CopyCommandsFrom(MGameUnit& other) override;

protected:
    bool useFireTarget;
    bool fireTargetIsPrimary = false;
    // Held by id: a target deleted since resolves to null.
    OrderTarget fireTarget;
};
