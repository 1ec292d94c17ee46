#pragma once
// What the unit selector and the unit view ask of a unit beyond the entity itself.
class SEntity;

// A vehicle (type code 5) that is active and neither dead, killed nor removed; anything else, and
// null, is no live unit.
bool IsLiveUnit(const SEntity* entity);
// The entity the unit view follows: the unit itself (no unit kind follows another entity yet).
SEntity* GetViewEntity(SEntity* entity);
