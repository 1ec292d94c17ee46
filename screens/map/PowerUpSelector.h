#pragma once
// The ready ring of the power-up display: a window of four consecutive entries of the local
// player's fireable power-ups on the support manager's radial frame. The selection walks between
// the slots and turns the ring by one slot when it would leave either end of the window; each slot
// shows the remaining cooldown of its power-up as an arc.
//
// The static operations hold the ring's rules (which entry stands in which slot, how a step moves,
// the angles of a turn) apart from the elements, so that they can be checked on their own.
#include <array>
#include <cstdint>
#include <vector>

class GIPowerUps;
class GPowerUpSelectionListener;
class MPowerupClass;

class GPowerUpSelector {
public:
    static constexpr int32_t kSlots = 4;
    // How long a turn takes: its progress runs from 1 down to 0 at four per second.
    static constexpr float kTurnRate = 4.0f;
    // The list index shown in each slot; -1 leaves the slot empty.
    using Window = std::array<int32_t, kSlots>;

    // The slots with entry `selected` of n in slot `slot`: backwards from it the list wraps from the
    // first entry to the last; forwards it wraps too, but a list of fewer than four entries fills
    // no slot at or beyond its length.
    static Window LayoutWindow(int32_t n, int32_t selected, int32_t slot);
    // The window the cooldown arcs are read in: forwards it wraps only with four entries or more,
    // else it stops at the list's end.
    static Window CooldownWindow(int32_t n, int32_t selected, int32_t slot);

    // A press of previous or next: refused, or the new selection and slot and whether the ring
    // turns (the slot then stays). With at most four entries the selection stops at both ends.
    struct Step {
        bool allowed = false;
        int32_t selected = 0;
        int32_t slot = 0;
        bool turns = false;
    };
    static Step Previous(int32_t n, int32_t selected, int32_t slot);
    static Step Next(int32_t n, int32_t selected, int32_t slot);

    // The angles during a turn at progress p (1 at its start, 0 at its end) of the leaving group and
    // of the four slots' groups; icons take the negative of their group's angle. The ready ring lies
    // below the frame's base angle, the side ring above it. A direction of true brings an earlier
    // entry in at slot 0 on the ready ring, a later entry in at slot 3 on the side ring.
    struct TurnAngles {
        float leaving = 0.0f;
        std::array<float, kSlots> slots{};
    };
    static TurnAngles ReadyTurn(float p, bool direction);
    static TurnAngles SideTurn(float p, bool direction);
    static float ReadyRestAngle(int32_t k);
    static float SideRestAngle(int32_t k);
    // The start angle of slot k's cooldown arc, turning with the ring while it turns.
    static float CooldownArcStart(int32_t k, bool turning, float p, bool direction);
    // The opacity of a ring fading out and in again as its timer t runs from 1 to 0.
    static float FadeOpacity(float t) { return t > 0.5f ? 2.0f * t - 1.0f : 1.0f - 2.0f * t; }

    explicit GPowerUpSelector(GIPowerUps* display = nullptr) : display(display) {}

    // Replaces both lists (only their length matters) and lays the ring out.
    void SetItems(const std::vector<const MPowerupClass*>& newItems, const std::vector<int32_t>& newItemsB);
    void Layout();
    // The ring's input while it has it: 282 previous, 283 next.
    void Update(float dt);
    void UpdateCooldownArcs();
    void StartRotation();
    void AnimateRotation(float dt);
    void SetListener(GPowerUpSelectionListener* value) { listener = value; }
    int32_t Count() const { return static_cast<int32_t>(items.size()); }
    // The step of a press, applied (the sound, the highlight and the turn); false when refused.
    bool ApplyStep(bool next);

    int32_t slotPosition = 0;
    int32_t selectedIndex = 0;
    GPowerUpSelectionListener* listener = nullptr;
    std::vector<const MPowerupClass*> items;
    std::vector<int32_t> itemsB;
    bool turnDirection = false;
    bool moved = false;
    bool relayoutPending = false;
    bool turning = false;
    float turnProgress = 0.0f;

private:
    GIPowerUps* display = nullptr;
};
