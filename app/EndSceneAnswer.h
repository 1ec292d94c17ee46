#pragma once
// The answer step of the dialog that the script function EndScene opens.
#include <cstdint>

// Ends the running scene whatever the answer. Answer 1 then asks for the scene to be loaded again
// (state 11) with the mission's checkpoint kept; answer 3 first forgets the checkpoint. Other
// answers do nothing more.
void OnEndSceneAnswer(int32_t answer);
