#include "screens/Loading.h"

#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiProgressbar.h"
#include "gui/text/GuiText.h"
#include "platform/clock/PerformanceCounter.h"
#include "world/LoadingProgress.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr const char* kLayout = "_Loading";
constexpr const char* kDefaultText = "globals.loading";

int32_t StepOfScreen(int32_t count, float fraction) {
    GILoading* loading = GILoading::Instance();
    return loading ? loading->ProgressStep(count, fraction) : count;
}

} // namespace

GILoading::GILoading() : GInterface(GIID_LOADING) {
    SetLoadingProgressHook(&StepOfScreen);
}

GILoading::~GILoading() {
    if (GetLoadingProgressHook() == &StepOfScreen) SetLoadingProgressHook(nullptr);
    cGuiManager* gui = cGuiManager::Instance();
    if (gui && root && gui->FindLayer(kLayout) == root) gui->DeleteElement(root);
}

void GILoading::Create() {
    GInterface::Create();
    cGuiManager* gui = cGuiManager::Instance();
    if (root || !gui) return;
    root = gui->GetScreen(kLayout, true, false);
    root->SetVisible(isShown);
    text = ClassCast<cGuiText>(root->FindChild("LoadingText_Text"));
    hintText = ClassCast<cGuiText>(root->FindChild("Hint_Text"));
    bar = root->FindChild("Progress_Progbar");
    ShowOnElements();
}

void GILoading::CollectElements(std::vector<cGuiElement*>& out) {
    out.push_back(root);
}

GILoading::sSection GILoading::SectionOf(int32_t count) {
    // In the order a mission loads: the scene file, its entities' initialisation, the in-game
    // precache, the radio messages. The front end's own steps (to 0.32) come before.
    switch (count) {
    case 2:
        return {0.35f, 0.55f};
    case 3:
        return {0.55f, 0.8f};
    case 1:
        return {0.8f, 0.9f};
    case 4:
        return {0.9f, 0.98f};
    default:
        return {0.0f, 0.0f};
    }
}

void GILoading::ShowMode(const char* name) {
    mode = name;
    fraction = 0.0f;
    drawnFraction = 0.0f;
    drawnAt = 0;
    framesDrawn = 0;
    ++timesShown;
    Create();
    Show();
    ShowOnElements();
}

void GILoading::SetMissionData(const cString& loadingTextKey, int32_t newSide) {
    SetMissionData(loadingTextKey, newSide, {});
}

void GILoading::SetMissionData(const cString& loadingTextKey, int32_t newSide, std::vector<cString> newHints) {
    loadingText = loadingTextKey;
    side = newSide;
    hints = std::move(newHints);
    ShowOnElements();
}

cString GILoading::ShownHint() const {
    if (hints.empty()) return cString();
    const size_t showing = timesShown > 0 ? static_cast<size_t>(timesShown - 1) : 0;
    return hints[showing % hints.size()];
}

void GILoading::Progress(float value) {
    if (!std::isfinite(value)) return;
    fraction = std::max(fraction, std::clamp(value, 0.0f, 1.0f));
    ShowOnElements();
    DrawIfMoved();
}

int32_t GILoading::ProgressStep(int32_t count, float value) {
    stepCount = count;
    stepFraction = value;
    const sSection section = SectionOf(count);
    if (section.end > section.start && std::isfinite(value))
        Progress(section.start + (section.end - section.start) * std::clamp(value, 0.0f, 1.0f));
    return count;
}

void GILoading::ShowOnElements() {
    if (text) text->SetText(loadingText.Length() > 0 ? loadingText : cString(kDefaultText), true);
    if (auto* progress = ClassCast<cGuiProgressbar>(bar)) progress->SetValue(fraction);
    if (hintText) {
        const cString hint = ShownHint();
        hintText->SetVisible(hint.Length() > 0);
        if (hint.Length() > 0) hintText->SetText(hint, true);
    }
}

void GILoading::DrawIfMoved() {
    if (!isShown || !drawHook || fraction - drawnFraction < kRedrawStep) return;
    const int64_t now = platform::QueryPerformanceCounter();
    const int64_t interval = platform::QueryPerformanceFrequency() * kRedrawIntervalMs / 1000;
    if (drawnAt != 0 && now - drawnAt < interval) return;
    drawnFraction = fraction;
    drawnAt = now;
    ++framesDrawn;
    drawHook();
}

GILoading* GetLoadingScreen() {
    return GILoading::GetOrCreate();
}

bool IsLoadingScreenShown() {
    const GILoading* loading = GILoading::Instance();
    return loading && loading->IsShown();
}
