#pragma once
// How much a unit adds to the capture of a command building: its weight by kind, and that weight
// scaled by how soon the unit can be inside the building's capture range.
class SEntity;

// Destroyer 2; submarine, torpedo boat, squadron 1; mothership 3; cruiser 4; a cargo ship 3 when
// it carries landing ships; a landing ship 1 (0.1 when it is small craft); battleship 5; a command
// building its script value "CaptureWeight" (1 when absent); anything else 0.
float CaptureWeight(SEntity* unit);
// The full weight inside the capture range; beyond it falling linearly with the travel time to
// the range, 0 from the block's "Capture_ArriveToRangeTime" (at least 1 s) on and for units that
// cannot travel.
float CaptureGainAt(SEntity* unit, SEntity* commandBuilding);
