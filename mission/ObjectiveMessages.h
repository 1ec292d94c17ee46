#pragma once
// Minimal: the factory of the objective messages answers none for every type; the eight message
// classes (types 55 to 62) and their handling are not there yet.
//
// The objectives' own message factory, to which the session's factory hands types 55 to 62.
#include <cstdint>
#include <memory>

class MMultiMsg;

// A new objective message of the type, ready for its Read; none for any other type.
std::unique_ptr<MMultiMsg> CreateObjectiveMsg(int32_t type);
