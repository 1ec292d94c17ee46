#include "core/Automation.h"

#include "core/text/TextHelpers.h"

#include <cstdlib>
#include <string>

namespace {

constexpr int32_t kClassesCountdown = 200;
// The load test's campaign names, by phase.
constexpr const char* kLoadTestCampaigns[] = {"usa", "japan", "multi", "training"};

} // namespace

void cAutomation::SetClassesMode() {
    mode = kModeClasses;
    countdown = kClassesCountdown;
}

void cAutomation::SetScenesMode() {
    mode = kModeScenes;
    phase = 0;
    sceneIndex = 0;
    modeIndex = 0;
    entryPending = false;
}

cAutomation* GetAutomation() {
    return cAutomation::GetOrCreate();
}

void StartLoadTest(const cString& description) {
    const std::string text(description.CStr(), static_cast<size_t>(description.Length()));
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return;
    if (StrCmpNoCaseNull(text.substr(0, colon).c_str(), "LoadWaitQuit") != 0) return;
    const std::string rest = text.substr(colon + 1);
    const size_t comma = rest.find(',');
    const std::string campaign = rest.substr(0, comma);
    const std::string number = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
    cAutomation* automation = GetAutomation();
    if (!automation) return;
    automation->sceneIndex = static_cast<int32_t>(std::strtol(number.c_str(), nullptr, 10)) - 1;
    for (int32_t phase = 0; phase < 4; ++phase)
        if (StrCmpNoCaseNull(campaign.c_str(), kLoadTestCampaigns[phase]) == 0) automation->phase = phase;
    automation->mode = cAutomation::kModeLoadTest;
}
