#pragma once
// The answer step of the dialog that the script function EndScene opens.
#include <cstdint>

// Ends the running scene whatever the answer. Answer 3 also stores the checkpoint; answers 1 and
// 3 then ask for the scene to be loaded again (state 11). Other answers do nothing more.
void OnEndSceneAnswer(int32_t answer);
