// The break of a hull in two.
#include "units/naval/ShipHull.h"

bool MShipHull::BreakInTwo() {
    if (!sections.frontNode || !sections.backNode) return false;
    return false;
}
