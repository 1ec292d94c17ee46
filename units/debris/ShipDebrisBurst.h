#pragma once
// The pieces thrown out of an exploding ship, stationary unit or vehicle: a handful of ship-part
// models flung from one point, tumbling, slowed by the air and falling, that vanish with a splash
// in the sea (or silently on the ground). An item of the ambient traffic's tree made from one
// entry of the ship explosions; it deletes itself the frame after its last piece came down. It logs
// its piece count when thrown and where its pieces came down when it goes.
#include "units/debris/DebrisPiece.h"
#include "units/traffic/TrafficItem.h"

#include <cstdint>
#include <vector>

class MShipPartClass;

class ShipDebrisBurst : public TrafficItem {
public:
    struct Piece : DebrisPiece {
        MShipPartClass* shipPartClass = nullptr;
        // Set at the first live step, which shows the piece a little ahead of where it is.
        bool shown = false;
    };

    // Draws the explosion's piece count and every piece's class, spin and throw (the added velocity
    // on top); an index without an entry throws nothing. A piece whose explosion has no part to
    // pick is left out.
    ShipDebrisBurst(TrafficItem* parent, const cVector3& position, const cVector3& velocity, int32_t index,
                    const cDebrisSurface& surface = cDebrisSurface::World());
    // Removes the pieces' entities; a burst that threw pieces logs where they came down.
    ~ShipDebrisBurst() override;

    // Flies every live piece; one that reached the sea or the ground is removed at the next step,
    // and a step that finds none alive deletes the burst.
    void Update(float dt) override;
    void OnMemberDestroyed(MSceneObject* member) override;

    const std::vector<Piece>& Pieces() const { return pieces; }
    int32_t InTheSea() const { return inTheSea; }
    int32_t OnTheGround() const { return onTheGround; }

private:
    void ShowPiece(Piece& piece);

    int32_t index = -1;
    std::vector<Piece> pieces;
    int32_t inTheSea = 0;
    int32_t onTheGround = 0;
    const cDebrisSurface& surface;
};
