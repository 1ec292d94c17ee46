#pragma once
// The anti-aircraft aimer of a gun: whether the gun may fire at a target without hitting the
// ground or a unit of its own side. The answer of the line test is kept per target for a while
// (0.8 to 1.2 times the weapon systems' "SafeToFireCacheTimeOut"), so the test runs once in a
// while for each target rather than at every shot; it is not refreshed when the line of fire
// changes meanwhile.
#include <cstdint>
#include <vector>

class MGun;
class SEntity;

class MLineOfFireCache {
public:
    explicit MLineOfFireCache(MGun& gun) : gun(gun) {}
    virtual ~MLineOfFireCache() = default;

    // The kept answer for the target, else the line test's, which is kept. False without a target.
    bool CanFireAt(SEntity* target);
    // Ages every answer; one whose time falls below 0 goes (the last answer takes its place).
    void Update(float dt);
    int32_t Count() const { return static_cast<int32_t>(entries.size()); }

    // From the gun to 5 above the target (at least 5 high): blocked by the ground, or by a unit of
    // the gun's side between the two.
    virtual bool LineIsClear(SEntity* target);

private:
    struct sEntry {
        // The target's id: a stale entry can never be mistaken for a new entity's.
        int32_t targetId = 0;
        bool clear = false;
        float time = 0.0f;
    };

    MGun& gun;
    std::vector<sEntry> entries;
};
