#pragma once
// The command handler screen: it turns the player's order key into an order for the controlled
// unit. On the map the unit nearest the cursor is its target; a click of the order key arms a short
// countdown, so that the map's own select click of the same frame can cancel it, and when the
// countdown runs out the controlled unit is sent to the hovered unit, or else to the map point.
// In a unit view a tap of the order key takes the next enemy that the scene view marks (nearest
// first, round again from the nearest after the last) as the target, which the target information
// shows, and holding the key orders the controlled unit to attack it. While the map is up a line
// at its foot says what the order key would give (the layout
// "GUI_commandhandler": attack the unit under the cursor, or move there). While it handles the
// input, command messages carry the player-command mark; the damage inspector watches the
// controlled unit. A session's client waiting to be let into the match gives no orders.
#include "core/math/Vector3.h"
#include "screens/Interface.h"
#include "world/entity/ClearingEntityLink.h"

#include <cstdint>
#include <memory>
#include <vector>

struct OrderTarget;
class SEntity;
class UnitOrderType;
class cGuiLayer;
class cGuiText;

class GICommandHandler : public GInterface {
public:
    // Our number in the live screen table (no other screen holds it). It comes before the map's, so
    // the map's select click can cancel an order armed in the same frame.
    static constexpr int32_t GIID_COMMANDHANDLER = 41;
    // The order key and the frames it waits before the order goes.
    static constexpr int32_t kOrderAction = 212;
    static constexpr int32_t kOrderDelayFrames = 2;
    // The input requesters whose layer level the order modes 4 to 6 raise.
    static constexpr int32_t kOrderModeRequesters[] = {4, 14};

    // The order line's texts.
    static constexpr const char* kAttackHint = "ingame.command_attack";
    static constexpr const char* kMoveHint = "ingame.command_moveto";

    GICommandHandler() : GInterface(GIID_COMMANDHANDLER) {}
    ~GICommandHandler() override;

    // Loads "GUI_commandhandler" (kept as state alone without a GUI). The line decides its own
    // visibility: it shows on the map, where the handler's own layer is covered.
    void Create() override;

    // What the map publishes for a frame: its shown flag, the order key's click, the unit under its
    // cursor and the world point under it with its valid flag.
    struct sMapInput {
        bool mapShown = false;
        bool orderClicked = false;
        SEntity* hovered = nullptr;
        cVector3 mapPoint;
        bool mapPointValid = false;
    };

    // The frame's step from the in-game view's map and the input; nothing while neither the screen
    // nor the map is shown.
    void Update(float time) override;
    // The step with the frame's map input for the controlled unit (may be null).
    void Step(const sMapInput& input, SEntity* controlled);

    // What the order key would give this frame: the attack or move line's text, empty when nothing
    // (off the map, no unit, no place).
    const char* OrderHint() const { return orderHint; }
    cGuiText* OrderLine() const { return orderLine; }

    // The unit view's step: a tap of the order key takes the next of the enemies (nearest first) as
    // the target, a hold orders the controlled unit (may be null) to attack the target.
    void StepUnitView(SEntity* controlled, const std::vector<SEntity*>& enemies, bool tap, bool hold);

    // The current target (none when there is none or it went away).
    SEntity* GetTarget() const { return target ? target->Target() : nullptr; }
    // The pending map order's frames left (0: none pending); the map clears it when its select click
    // selects a unit.
    int32_t MapOrderCountdown() const { return mapOrderCountdown; }
    void ResetMapOrderCountdown() { mapOrderCountdown = 0; }

    // The order a map click gives the controlled unit: a hovered unit of another party is attacked,
    // a hovered unit of its own party is where it moves, else the map point when it is valid; null
    // (no order) without a unit or a place.
    static UnitOrderType* ChooseMapOrder(const SEntity* controlled, SEntity* hovered, const cVector3& mapPoint,
                                         bool mapPointValid, OrderTarget& target);

    // Drops the target cycle (its unit, its list, its position -1); an order mode of 4 to 6 puts
    // the layer levels of its input requesters back to 1; the order mode becomes 0.
    void ResetTargetCycle();
    // The target cycle: the unit it was built for, its targets and the position in them.
    SEntity* CycleUnit() const { return cycleUnit ? cycleUnit->Target() : nullptr; }
    const std::vector<std::unique_ptr<cClearingEntityLink>>& CycleTargets() const { return cycleTargets; }
    int32_t CyclePosition() const { return cyclePosition; }
    int32_t OrderMode() const { return orderMode; }
    // Sets the target cycle (the unit, its targets, the position) and the order mode.
    void SetTargetCycle(SEntity* unit, const std::vector<SEntity*>& targets, int32_t position);
    void SetOrderMode(int32_t mode) { orderMode = mode; }

private:
    void SetTarget(SEntity* entity);
    // The cycle's entry at its position (none when it went away or there is none).
    SEntity* CycleTarget() const;
    // The damage inspector watches the unit the player controls.
    void WatchUnit(SEntity* unit);

    // Shows the order line while the hint is not empty.
    void ShowOrderLine();

    std::unique_ptr<cClearingEntityLink> target;
    const char* orderHint = "";
    cGuiLayer* root = nullptr;
    cGuiText* orderLine = nullptr;
    int32_t mapOrderCountdown = 0;
    std::unique_ptr<cClearingEntityLink> cycleUnit;
    std::vector<std::unique_ptr<cClearingEntityLink>> cycleTargets;
    int32_t cyclePosition = -1;
    int32_t orderMode = 0;
};
