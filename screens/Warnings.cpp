#include "screens/Warnings.h"

#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiIcon.h"
#include "gui/text/GuiText.h"
#include "media/SoundContainer.h"
#include "media/SoundSystem.h"
#include "mission/HintSystem.h"
#include "screens/HintSystem.h"
#include "screens/ScreenHelpers.h"
#include "screens/ScreenTable.h"
#include "units/air/Plane.h"
#include "units/air/PlaneSquadron.h"
#include "units/PlayerUnit.h"
#include "units/naval/Ship.h"
#include "units/naval/Submarine.h"
#include "world/GameWorld.h"
#include "world/PlayArea.h"
#include "world/entity/Entity.h"

#include <algorithm>
#include <cmath>
#include <numbers>

const char* const GIWarnings::kTextKeys[kWarnings] = {
    "ingame.warning_stall",
    "ingame.warning_o2",
    "ingame.warning_shallowwater",
    "ingame.warning_exitezone",
};

const char* const GIWarnings::kSoundFiles[kWarnings] = {
    "environment/environment_warning_stall.fsb",
    "environment/environment_warning_oxigen.fsb",
    "environment/environment_warning_shallowwater.fsb",
    "environment/environment_warning_stall.fsb",
};

GIWarnings::GIWarnings() : GInterface(GIID_WARNINGS) {
    SetHitTextDisplay(this);
    if (cSoundContainer* container = cSoundContainer::Instance())
        for (int32_t i = 0; i < kWarnings; ++i)
            sounds[static_cast<size_t>(i)] = container->Find(kSoundFiles[i]);
}

GIWarnings::~GIWarnings() {
    if (GetHitTextDisplay() == this) SetHitTextDisplay(nullptr);
    for (int32_t i = 0; i < kWarnings; ++i)
        StopSound(i);
    // The manager may have gone first at shut-down; its layers went with it.
    cGuiManager* gui = cGuiManager::Instance();
    if (gui && root && gui->FindLayer(root->GetLayerName()) == root) gui->DeleteElement(root);
}

namespace {

cGuiElement* Child(cGuiElement* parent, const char* name) {
    return parent ? parent->FindChild(name) : nullptr;
}

void SetText(cGuiElement* element, const cString& key) {
    if (cGuiText* text = ClassCast<cGuiText>(element)) text->SetText(key, true);
}

} // namespace

void GIWarnings::BuildGui() {
    // Without a GUI (a test of the warnings alone) they are kept as state only.
    cGuiManager* gui = cGuiManager::Instance();
    if (root || !gui) return;
    root = gui->GetScreen("GUI_Warning", true, false);
    firstGroup = Child(root, "first_Group");
    warningTextElement = Child(firstGroup, "warning_text");
    warningIcon1 = Child(firstGroup, "warning_1_Icon");
    warningIcon2 = Child(firstGroup, "warning_2_Icon");
    secondGroup = Child(root, "second_Group");
    thirdGroup = Child(root, "third_Group");
    thirdText = Child(thirdGroup, "warning_2_text");
    if (thirdText) thirdText->SetColor(1.0f, 1.0f, 1.0f, 1.0f);
    const std::array<cGuiElement*, 3> lines = {firstGroup, secondGroup, thirdGroup};
    for (size_t n = 0; n < lines.size(); ++n)
        lineHomes[n] = lines[n] ? lines[n]->GetPosition().y : 0.0f;
    rootTop = firstGroup ? firstGroup->GetAbsolutePosition().y - firstGroup->GetPosition().y : 0.0f;
    // A shown screen's root follows it.
    if (root) root->SetVisible(IsShown());
}

void GIWarnings::CollectElements(std::vector<cGuiElement*>& out) {
    out.push_back(root);
}

void GIWarnings::ShowFirstLine() {
    SetShown(firstGroup, firstGroupShown);
    SetText(warningTextElement, warningText);
    for (cGuiElement* element : {warningTextElement, warningIcon1, warningIcon2})
        if (element) element->SetAlpha(warningAlpha);
}

void GIWarnings::SetWarningText(const cString& text) {
    plainText = text;
    SetText(thirdText, text);
}

std::array<bool, GIWarnings::kWarnings> GIWarnings::Conditions(SEntity* unit) {
    std::array<bool, kWarnings> holds{};
    if (!unit || unit->deadMeat) return holds;
    if (unit->IsType(EntityType::kPlaneSquadron)) {
        const MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(unit);
        const MPlane* leader = squadron ? MPlane::FromEntity(squadron->Plane(0)) : nullptr;
        holds[kStall] = leader && leader->GetStallWarning() != 0;
    }
    if (unit->IsType(EntityType::kShip))
        if (MShip* ship = MShip::FromEntity(unit)) holds[kShallowWater] = ship->IsInShallowWater();
    if (unit->IsType(EntityType::kSubmarine))
        if (auto* submarine = dynamic_cast<MSubmarine*>(unit))
            holds[kOxygen] = submarine->IsSubmerged() && submarine->air < 0.2f;
    if (g_World) holds[kExitZone] = IsOutsidePlayArea(g_World->playfield, unit->GetWorldPosition(), 0.0f);
    return holds;
}

void GIWarnings::Update(float time) {
    SEntity* unit = GetControlledEntity();
    Step(time, unit, Conditions(unit));
    // A timed hint's box grows down over the panel's place with its lines of text.
    const cScreenTable* screens = cScreenTable::Instance();
    const auto* hints = screens ? dynamic_cast<const GIHintSystem*>(screens->Get(GIID_HINTSYSTEM)) : nullptr;
    KeepBelow(hints ? hints->NormalBoxBottom() : -1.0f);
}

void GIWarnings::KeepBelow(float top) {
    static constexpr float kGap = 0.01f;
    const float shift = top < 0.0f ? 0.0f : std::max(0.0f, top + kGap - (rootTop + lineHomes[0]));
    const std::array<cGuiElement*, 3> lines = {firstGroup, secondGroup, thirdGroup};
    for (size_t n = 0; n < lines.size(); ++n)
        if (lines[n] && lines[n]->GetPosition().y != lineHomes[n] + shift)
            lines[n]->SetPosXY(lines[n]->GetPosition().x, lineHomes[n] + shift);
}

float GIWarnings::FirstLineTop() const {
    return firstGroup ? firstGroup->GetAbsolutePosition().y : rootTop + lineHomes[0];
}

void GIWarnings::Step(float time, const SEntity* controlled, const std::array<bool, kWarnings>& conditions) {
    frameTime = time;
    for (int32_t i = 0; i < kWarnings; ++i) {
        const auto k = static_cast<size_t>(i);
        if (!conditions[k]) continue;
        if (!active[k]) phases[k] = 0.0f;
        active[k] = true;
        timers[k] = 1.0f;
    }
    if (lastControlledUnit && lastControlledUnit != controlled) {
        for (int32_t i = 0; i < kWarnings; ++i) {
            const auto k = static_cast<size_t>(i);
            timers[k] = 0.0f;
            active[k] = false;
            if (playing[k]) playing[k]->Stop(false);
        }
    }
    if (!waitShown) {
        firstGroupShown = false;
        warningAlpha = 1.0f;
    }
    shownWarning = -1;
    for (int32_t i = 0; i < kWarnings; ++i) {
        const auto k = static_cast<size_t>(i);
        if (playing[k] && playing[k]->IsFinished()) playing[k].Reset();
        if (!active[k]) continue;
        timers[k] -= frameTime;
        if (timers[k] >= 0.0f && shownWarning < 0) {
            ShowWarning(i);
        } else {
            if (playing[k]) playing[k]->Stop(false);
            active[k] = false;
        }
    }
    lastControlledUnit = controlled;
    ShowFirstLine();
}

void GIWarnings::ShowWarning(int32_t index) {
    const auto k = static_cast<size_t>(index);
    shownWarning = index;
    phases[k] += frameTime;
    firstGroupShown = true;
    warningText = kTextKeys[k];
    // Pulses between 0.3 and 1 once a second.
    warningAlpha = 0.3f + 0.7f * (std::sin(2.0f * std::numbers::pi_v<float> * phases[k]) + 1.0f) / 2.0f;
    // A stall is explained by its hint (the hint's own storing rule keeps it from repeating).
    if (index == kStall)
        if (MHintSystem* hints = MHintSystem::Instance()) hints->ShowHint(cString(kStallHint), false);
    PlayWarningSound(index);
}

void GIWarnings::PlayWarningSound(int32_t index) {
    const auto k = static_cast<size_t>(index);
    cSoundSystem* system = cSoundSystem::Instance();
    if (playing[k] || !system || !sounds[k]) return;
    // The panel's sounds pause with the in-game interface (a category), and play as normal sounds.
    if (category == -2) category = system->FindCategory("InGameGUI");
    playing[k] = system->Play(sounds[k].Get(), category, system->FindSoundType("Normal"), false);
}

void GIWarnings::StopSound(int32_t index) {
    const auto k = static_cast<size_t>(index);
    if (!playing[k]) return;
    playing[k]->Stop(true);
    playing[k].Reset();
}

void GIWarnings::ShowWait() {
    waitShown = true;
    firstGroupShown = true;
    warningText = "ingame.wait";
    ShowFirstLine();
}

void GIWarnings::HideWait() {
    waitShown = false;
    firstGroupShown = false;
    warningText = "";
    ShowFirstLine();
}

void GIWarnings::ShowMessage(const cString& text, const float colour[4], int32_t iconFrame) {
    messageText = text;
    messageColour = {colour[0], colour[1], colour[2], colour[3]};
    messageIconFrame = iconFrame;
    messageShown = true;
    if (cGuiText* line = ClassCast<cGuiText>(Child(secondGroup, "second_Text"))) {
        line->SetColor(colour[0], colour[1], colour[2], colour[3]);
        line->SetText(text, true);
    }
    for (const char* name : {"second_1_Icon", "second_2_Icon"})
        if (cGuiIcon* icon = ClassCast<cGuiIcon>(Child(secondGroup, name)))
            icon->ShowState(iconFrame, cGuiIcon::kWhole, 1.0f);
    SetShown(secondGroup, true);
}

void GIWarnings::OnShow() {
    firstGroupShown = false;
    messageShown = false;
    for (cGuiElement* group : {firstGroup, secondGroup, thirdGroup})
        SetShown(group, false);
}

void GIWarnings::OnHide() {
    firstGroupShown = false;
    SetShown(firstGroup, false);
    for (int32_t i = 0; i < kWarnings; ++i)
        StopSound(i);
}
