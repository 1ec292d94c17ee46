#pragma once
// How a unit that picks its own targets treats a candidate: whether the stance picks at all, how
// it scores and accepts a target, and whether it prefers its ordnance to its guns. The ships'
// automatic targeting and the squadrons' free attack build their stances on it.
class SEntity;

class FireStance {
public:
    FireStance() = default;
    virtual ~FireStance() = default;
    FireStance(const FireStance&) = delete;
    FireStance& operator=(const FireStance&) = delete;

    // Whether the stance picks targets at all.
    virtual bool IsActive() const = 0;
    // How much the stance wants the target; 0: not at all.
    virtual float Score(SEntity* target) const { return 0.0f; }
    // Whether the target may be attacked under the stance.
    virtual bool Accept(SEntity* target) const { return IsAcceptable(target); }
    // Ordnance before guns.
    virtual bool PrefersAttack() const = 0;

    // The target exists and its group of the strategic AI does not keep it out of attacks.
    static bool IsAcceptable(const SEntity* target);
};
