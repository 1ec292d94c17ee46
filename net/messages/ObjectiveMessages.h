#pragma once
// Minimal: the objective lists do not exist yet, so no objective message is ever ready to apply;
// the factory of the objective messages is complete.
//
// The objectives' own message factory, to which the session's factory hands types 55 to 62.
#include <cstdint>
#include <memory>

class MMultiMsg;

// A new objective message of the type, ready for its Read; none for any other type.
std::unique_ptr<MMultiMsg> CreateObjectiveMsg(int32_t type);

// Whether the scene's objective lists exist (the objective messages wait until they do).
bool ObjectiveListsExist();
