#include "screens/HintSystem.h"

#include "mission/HintSystem.h"

void GIHintSystem::Update(float frameTime) {
    if (!mainOpen && !secondOpen) return;
    if (staysOpen) return;
    timeLeft = std::max(timeLeft - frameTime, 0.0f);
    if (timeLeft > 0.0f) return;
    mainOpen = secondOpen = false;
    if (MHintSystem* hints = MHintSystem::Instance()) hints->ClearActiveHint();
}
