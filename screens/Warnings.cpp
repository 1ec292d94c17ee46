#include "screens/Warnings.h"

#include "media/SoundContainer.h"
#include "media/SoundSystem.h"
#include "units/Plane.h"
#include "units/PlaneSquadron.h"
#include "units/PlayerUnit.h"
#include "units/naval/Submarine.h"
#include "world/GameWorld.h"
#include "world/PlayArea.h"
#include "world/entity/Entity.h"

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
}

std::array<bool, GIWarnings::kWarnings> GIWarnings::Conditions(SEntity* unit) {
    std::array<bool, kWarnings> holds{};
    if (!unit || unit->deadMeat) return holds;
    if (unit->IsType(EntityType::kPlaneSquadron)) {
        const MPlaneSquadron* squadron = MPlaneSquadron::FromEntity(unit);
        const MPlane* leader = squadron ? MPlane::FromEntity(squadron->Plane(0)) : nullptr;
        holds[kStall] = leader && leader->GetStallWarning() != 0;
    }
    if (unit->IsType(EntityType::kSubmarine))
        if (auto* submarine = dynamic_cast<MSubmarine*>(unit))
            holds[kOxygen] = submarine->IsSubmerged() && submarine->air < 0.2f;
    if (g_World) holds[kExitZone] = IsOutsidePlayArea(g_World->playfield, unit->GetWorldPosition(), 0.0f);
    return holds;
}

void GIWarnings::Update(float time) {
    SEntity* unit = GetControlledEntity();
    Step(time, unit, Conditions(unit));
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
}

void GIWarnings::ShowWarning(int32_t index) {
    const auto k = static_cast<size_t>(index);
    shownWarning = index;
    phases[k] += frameTime;
    firstGroupShown = true;
    warningText = kTextKeys[k];
    // Pulses between 0.3 and 1 once a second.
    warningAlpha = 0.3f + 0.7f * (std::sin(2.0f * std::numbers::pi_v<float> * phases[k]) + 1.0f) / 2.0f;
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
}

void GIWarnings::HideWait() {
    waitShown = false;
    firstGroupShown = false;
    warningText = "";
}

void GIWarnings::ShowMessage(const cString& text, const float colour[4], int32_t iconFrame) {
    messageText = text;
    messageColour = {colour[0], colour[1], colour[2], colour[3]};
    messageIconFrame = iconFrame;
    messageShown = true;
}

void GIWarnings::OnShow() {
    firstGroupShown = false;
    messageShown = false;
}

void GIWarnings::OnHide() {
    firstGroupShown = false;
    for (int32_t i = 0; i < kWarnings; ++i)
        StopSound(i);
}
