#include "platform/window/null/NullWindowSystem.h"

namespace platform {

cNullWindowSystem::~cNullWindowSystem() {
    while (!Windows().empty())
        DestroyWindow(Windows().back().get());
}

bool cNullWindowSystem::GetActivePwrScheme(uint32_t& schemeId) {
    if (!hasPowerScheme) return false;
    schemeId = powerSchemeId;
    return true;
}

bool cNullWindowSystem::ReadPwrScheme(uint32_t schemeId, sPowerPolicy& policy) {
    if (!hasPowerScheme || schemeId != powerSchemeId) return false;
    policy = powerPolicy;
    return true;
}

bool cNullWindowSystem::SetActivePwrScheme(uint32_t schemeId, const sPowerPolicy& policy) {
    if (!hasPowerScheme || schemeId != powerSchemeId) return false;
    powerPolicy = policy;
    return true;
}

void cNullWindowSystem::SetPowerScheme(uint32_t schemeId, const sPowerPolicy& policy) {
    hasPowerScheme = true;
    powerSchemeId = schemeId;
    powerPolicy = policy;
}

std::optional<sPowerPolicy> cNullWindowSystem::ActivePowerPolicy() const {
    if (!hasPowerScheme) return std::nullopt;
    return powerPolicy;
}

int32_t cNullWindowSystem::MessageBox(HWND owner, const char* text, const char* caption, uint32_t type) {
    messageBoxes.push_back({owner, text ? text : "", caption ? caption : "", type});
    return AnswerUnseenMessageBox(text, caption, type);
}

} // namespace platform
