#pragma once
// The pilot's altitude rules that the movement states share: a climb or descent towards a height
// whose steepness grows with the gain, and the same towards a height that rises with the distance
// still to fly, so that a plane far from its target cruises high and comes down on the way in.
class MPlane;
class MPlaneSquadron;
class PilotControls;

// Never above the ceiling less 50 m. The flight path climbs at up to the class's climb angle as
// the height to win reaches "ClimbDist" (times the gain; 1.6 times the climb angle or 40 degrees
// at most), and sinks likewise by the drop angle over "DropDist" (60 degrees at most).
void PilotClimb(PilotControls& controls, MPlane& plane, float targetHeight, float gain);

// Beyond the reference distance the height grows by gain x the distance beyond it x the slope
// the class comes down at; capped at the ceiling less 50 m and the squadron's travel altitude.
void PilotClimbWithDistance(PilotControls& controls, MPlane& plane, const MPlaneSquadron* squadron,
                            float desiredHeight, float referenceDistance, float distance, float gain);

// The gain of the approach: strong while the plane is low and near, weak when high and far.
float ApproachClimbGain(float planeHeight, float distance);
