#pragma once
// The objectives' own message factory, to which the session's factory hands types 55 to 62, and
// the test the objective messages wait on: the game registers it while it exists (without it no
// objective list exists).
#include <cstdint>
#include <memory>

class MMultiMsg;

// A new objective message of the type, ready for its Read; none for any other type.
std::unique_ptr<MMultiMsg> CreateObjectiveMsg(int32_t type);

using ObjectiveListsTest = bool (*)();
// Registers the test (null when the game goes).
void SetObjectiveListsTest(ObjectiveListsTest test);
// Whether the scene's objective lists exist (the objective messages wait until they do).
bool ObjectiveListsExist();
