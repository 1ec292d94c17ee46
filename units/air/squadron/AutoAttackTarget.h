#pragma once
// A squadron launched with a target ("AutoAttackTarget" of its creation properties, the target's
// object id) starts out attacking it.
class CPropTree;
class MPlaneSquadron;

// On the host and in single play: the squadron's first order is an attack on the entity of the
// id; a negative id, or one that names nothing, leaves the squadron's orders alone.
void ReadAutoAttackTarget(MPlaneSquadron& squadron, const CPropTree& tree);
