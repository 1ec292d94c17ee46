#pragma once
// Minimal: the order queue, the internal command, the mode, the stance switches, the player
// command mask and the weapon-group switches with the operations that set them directly; it lacks
// the order executors, target links, order validation, the per-step update, the posting of
// messages and their handling.
//
// The command part of a unit that takes orders: a queue of up to ten orders (the head drives the
// unit in mode 1) and one internal command of the unit's own AI (mode 2).
#include "units/OrderTarget.h"

#include <array>
#include <cstdint>

class SEntity;
class UnitOrderType;

struct OrderEntry {
    // Null: the entry is empty.
    UnitOrderType* type = nullptr;
    OrderTarget target;
};

class MGameUnit {
public:
    static constexpr int32_t kQueueSize = 10;

    explicit MGameUnit(SEntity* unit) : unit(unit) {}
    virtual ~MGameUnit() = default;
    MGameUnit(const MGameUnit&) = delete;
    MGameUnit& operator=(const MGameUnit&) = delete;

    // Appends an order; false for no type, a full queue or a repeat of the last order.
    bool AddOrder(UnitOrderType* type, const OrderTarget& target);
    void SetInternalCommand(UnitOrderType* type, const OrderTarget& target);
    void ClearInternalCommand();
    // Removes the queue entry at index (0 the head), moving the later ones down.
    void InternalClearPrimaryCommand(int32_t index);
    // Every filled entry from the last to the first.
    void ClearAllOrders();
    void SetFreeFire(bool on) { freeFire = on; }
    void SetFreeAttack(bool on) { freeAttack = on; }
    int32_t GetOrderCount() const;

    SEntity* Unit() const { return unit; }

    // 0 no command, 1 the queue's head drives the unit, 2 the internal command does.
    int32_t commandMode = 0;
    bool freeFire = false;
    bool freeAttack = false;
    std::array<OrderEntry, kQueueSize> orders{};
    OrderEntry lastPrimary;
    OrderEntry internalCommand;
    // Bit set: the player may give that group of commands (9 bits).
    int32_t playerCommandMask = 511;
    bool artilleryEnabled = true;
    bool aaEnabled = true;
    bool torpedoEnabled = true;
    bool depthChargeEnabled = true;
    // Carried with the unit's full command state for the unit kinds: three switches, a flag that
    // makes valueA an angle, and two values.
    std::array<bool, 3> kindSwitches{};
    bool kindFlag = false;
    float valueA = 0.0f;
    float valueB = 0.0f;

private:
    SEntity* unit;
};
