#pragma once
// Tells a computer-run submarine's attack whether it may stay down: at periscope depth a
// submarine whose command keeps it submerged attacks from there (attack mode 1), otherwise it
// attacks surfaced (0). The mode 2 a command set is never changed here.
#include <cstdint>

class MSubmarine;

class SubmarineDepthHelper {
public:
    // How close to the periscope depth's height counts as there (m).
    static constexpr float kDepthTolerance = 2.5f;

    explicit SubmarineDepthHelper(MSubmarine* submarine) : submarine(submarine) {}

    // keepsSubmerged: the navigator's current command keeps the submarine down.
    void Update(bool keepsSubmerged);
    // The rule on its own: the new attack mode from the current one.
    static int32_t NextAttackMode(int32_t current, bool atPeriscopeDepth, bool aiControlled, bool keepsSubmerged,
                                  bool slotFreeOrFlagged);

    MSubmarine* submarine;
};
