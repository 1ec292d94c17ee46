#pragma once
// Objects by their 16-bit object id: network ids of entities are object ids, so a received
// message finds its entity here. The entity id allocators own the table; this is the look-up the
// message code uses.
#include <cstdint>

class SEntity;

// The entity that holds the id, or null.
SEntity* GetObjectById(uint16_t id);
