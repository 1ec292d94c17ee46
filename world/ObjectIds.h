#pragma once
// Minimal: one table of object pointers by id that the object code fills and clears itself; the
// pools' free lists, reclaiming and the split into a first and a second pool are not there yet.
//
// Objects by their 16-bit object id: network ids of entities are object ids, so a received
// message finds its entity here.
#include <cstdint>

class SEntity;

// The object registered under the id, or null.
SEntity* GetObjectById(uint16_t id);
// Registers the object under its id (null frees the id).
void SetObjectById(uint16_t id, SEntity* object);
