#pragma once
// The objects that network ids name. The network ids of entities are object ids, which the world's
// id tables hand out: the world registers its look-up while it exists, and a message that waits
// for its entity asks through it. Without one no id names an object.
#include <cstdint>

class SEntity;

using NetObjectLookup = SEntity* (*)(uint16_t id);

// Registers the look-up (null when the world goes).
void SetNetObjectLookup(NetObjectLookup lookup);
// The object that holds the id, or null.
SEntity* FindNetObject(uint16_t id);
