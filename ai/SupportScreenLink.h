#pragma once
// What the support manager and the spawn ban ask of the support-manager screen. The screen lives
// in the in-game view, above this layer: it implements this and registers itself while it exists
// (Register in its constructor, Unregister in its destructor).
#include <vector>

class SEntity;

class cSupportScreenLink {
public:
    virtual ~cSupportScreenLink() = default;

    // The units of one of the screen's purchases ("[supportmanager]"), in spawn order.
    virtual void OnPurchaseSpawned(const std::vector<SEntity*>& units) = 0;
    // The screen's two flags that mirror the support manager's ban, set and cleared together.
    virtual void SetSpawnBanned(bool banned) = 0;
    // The screen is up (its should-be-visible state).
    virtual bool IsOpen() const = 0;
    // Hides the screen and gives the player back the controlled unit's interface.
    virtual void Close() = 0;

    // The registered screen, none while the in-game view has none.
    static cSupportScreenLink* Current() { return current; }
    static void Register(cSupportScreenLink* screen) { current = screen; }
    // Only the registered screen takes itself away.
    static void Unregister(const cSupportScreenLink* screen) {
        if (current == screen) current = nullptr;
    }

private:
    static inline cSupportScreenLink* current = nullptr;
};
