#include "screens/SceneInit.h"

#include "core/Automation.h"

void GISceneInit::Update(float time) {
    if (cAutomation* automation = cAutomation::Instance()) automation->OnScreenEvent(cAutomation::kEventSceneStart);
}
