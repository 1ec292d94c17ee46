#pragma once
// The command part of a ship: the weapon command part with the navigator's three avoidance
// switches, the cruise values (a rudder order or a heading to hold, and a thrust) and the ship's
// evaluation of its orders each world step, which ends orders that are done and gives an idle ship
// its next order.
#include "ai/NavigatorSettings.h"
#include "units/naval/WeaponGameUnit.h"

class MShip;

class MShipGameUnit : public MWeaponGameUnit {
public:
    // The attributes of MT_GAMEUNIT_ATTR beyond the base's 0 to 6.
    static constexpr int32_t kAttrTorpedoAvoidance = 7;
    static constexpr int32_t kAttrShipCollisionAvoidance = 8;
    static constexpr int32_t kAttrLandCollisionAvoidance = 9;
    // Below this rudder order a cruise holds a heading instead.
    static constexpr float kCruiseSteerMin = 0.01f;
    // An attack order on a target closer than this (squared, horizontally) ends a movement order.
    static constexpr float kAttackCloseSquared = 4000000.0f;

    // Joins the ship's component list.
    explicit MShipGameUnit(MShip* ship);
    ~MShipGameUnit() override;

    bool IsKind(int32_t kind) const override { return MWeaponGameUnit::IsKind(kind) || kind == kKindShip; }

    // Posts the switch (kinds 7, 8, 9).
    void SetAvoidance(int32_t kind, bool on);
    // Holds the rudder order when it is at least 0.01 off centre, else the heading; returns whether a
    // heading is held.
    bool SetCruise(float steer, float heading, float thrust);
    bool CruiseIsHeading() const { return cruiseIsHeading; }
    float CruiseSteerOrHeading() const { return cruiseSteerOrHeading; }
    float CruiseThrust() const { return cruiseThrust; }

    void ApplyAttribute(int32_t id, int32_t value) override;
    bool AddOrder(UnitOrderType* type, const OrderTarget& target) override;
    bool RejectsFurtherOrder(UnitOrderType* type, const OrderTarget& target) override;
    // A cruise or stop order aimed at the ship itself aims at nothing.
    bool NormaliseTarget(UnitOrderType* type, OrderTarget& target) const;
    bool StartCommand(bool primary) override;
    void StepKind() override { UpdateOrders(); }
    // The per-step evaluation of the orders.
    void UpdateOrders();
    // The engagement switch: off (or a stale stamp) forgets the navigator's last engagement.
    void SetEngaged(bool on);

    MNavigatorSettings& NavigatorSettings() { return navigatorSettings; }
    MShip* Ship() const { return ship; }

    bool torpedoAvoidance = true;
    bool shipCollisionAvoidance = true;
    bool landCollisionAvoidance = true;

    // The weapon part's values, then the avoidance switches, the cruise values and the head order.
    void SaveState(cPropertySink& visitor) const override;
    void LoadState(cPropertyVisitor& visitor) override;

private:
    // The saved head order, queued again as running in its saved state (a done order is not).
    void LoadHeadOrder(cPropertyVisitor& visitor);
    // The moveonpath head: true when the path's end is reached.
    bool PathEndReached();
    // The last queued entry, or null.
    OrderEntry* LastQueued();

    MShip* ship;
    bool cruiseIsHeading = false;
    float cruiseSteerOrHeading = 0.0f;
    float cruiseThrust = 0.0f;
    MNavigatorSettings navigatorSettings{this};
};
