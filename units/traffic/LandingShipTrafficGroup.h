#pragma once
// The troops of a landing ship: they stand in rows around the middle of the deck path while the
// ship approaches, and once it has landed they walk off over the ramp onto the beach, their rows
// and columns spreading out and following the ground. When the head of the procession reaches the
// end the ship is told that its landing is finished.
#include "core/math/BoundingBox.h"
#include "units/traffic/ShipTrafficGroup.h"

class MLandingShip;

class LandingShipTrafficGroup : public ShipTrafficGroup {
public:
    // The beach begins this far past the deck's end; the troops stop this far past the beach.
    static constexpr float kBeachGap = 2.0f;
    static constexpr float kBeachWalk = 42.0f;

    LandingShipTrafficGroup(TrafficItem* parent, MShip* ship, const TrafficParams& record, TrafficManager* manager);
    // Removes the beach path it made.
    ~LandingShipTrafficGroup() override;

    // Waits on deck until the ship has landed, then walks one unit per second of traffic time.
    void Update(float dt) override;
    // The beach path's box once disembarking, else the ship's box.
    bool IsActive() override;
    // The path grows by the beach points under the landing point; without ground there the troops
    // keep waiting on deck.
    void StartDisembark();
    // Places the rows back from the head, their gaps widening towards the end.
    void PlaceLandingRows(float head, bool force);

    bool Disembarking() const { return disembarking; }
    float DeckLength() const { return deckLength; }
    float BeachStart() const { return beachStart; }
    float End() const { return end; }
    SEntity* BeachPath() const { return beachPath; }

private:
    bool disembarking = false;
    float beachStart = 0.0f;
    float spreadRate = 0.25f;
    float deckLength = 0.0f;
    float end = 0.0f;
    float landRowGap = 0.0f;
    float landColumnGap = 0.0f;
    cBoundingBox landBox;
    SEntity* beachPath = nullptr;
    // The ship is told once that the landing is finished.
    bool finished = false;
};
