#pragma once
// The entity the player controls, and the focus node it implies. The player controls a unit
// (type code 5) or a squadron (24), whose first member plane then stands for it; the view's focus
// node is the scene node of that unit when it is a plane, so a ship the player steers leaves no
// focus. The controlled entity is held by a link that lets go when the entity is deleted.
class SEntity;
class c3dNode;

// Stores the controlled entity (none clears it) and sets the focus node from it, none included.
void SetPlayerUnit(SEntity* entity);
// The controlled entity, or null.
SEntity* GetControlledEntity();
// The unit the player commands: the controlled entity when it is a unit, the first member of a
// controlled squadron, else null.
SEntity* GetPlayerUnit();
// Whether the entity is the player's own unit: the controlled entity itself, or a plane of the
// controlled squadron. Null, a plane without a squadron and anything while nothing is controlled:
// false.
bool IsPlayerUnit(SEntity* entity);
// The focus node the controlled entity implies: the scene node of GetPlayerUnit's answer when that
// is a plane or a squadron, else null.
c3dNode* GetPlayerUnitFocusNode();
// The frame's focus step: while there is no focus node and an entity is controlled whose unit is
// not dead, the focus node is set from it.
void RefreshFocusNode();
