#include "app/GameHintHost.h"

#include "app/Game.h"
#include "app/Options.h"
#include "app/PlayerProfile.h"
#include "core/DebugLog.h"
#include "media/PlayerSettings.h"
#include "screens/HintSystem.h"
#include "screens/ScreenTable.h"
#include "script/ScriptHost.h"
#include "script/ScriptState.h"
#include "world/PlayerRecord.h"

int32_t cGameHintHost::HintsOption() const {
    return game.hintsOff ? 0 : g_Options.hints;
}

bool cGameHintHost::XboxCompatibility() const {
    return sPlayerSettings::Current().XboxCompatibilityMode;
}

int32_t cGameHintHost::LocalParty() const {
    const PlayerRecord* local = game.LocalPlayerRecord();
    return local ? local->party : -1;
}

int32_t cGameHintHost::LocalSlot() const {
    return game.LocalPosition();
}

bool cGameHintHost::IsHintSeen(const cString& id) const {
    return game.Profile().IsHintSeen(id);
}

void cGameHintHost::AddSeenHint(const cString& id) {
    game.Profile().AddSeenHint(id);
}

void cGameHintHost::RemoveSeenHint(const cString& id) {
    game.Profile().RemoveSeenHint(id);
}

std::vector<cString> cGameHintHost::SeenHints() const {
    const std::list<cString>& seen = game.Profile().seenHints;
    return {seen.begin(), seen.end()};
}

namespace {

GIHintSystem* HintScreen() {
    cScreenTable* screens = cScreenTable::Instance();
    return screens ? dynamic_cast<GIHintSystem*>(screens->Get(GInterface::GIID_HINTSYSTEM)) : nullptr;
}

} // namespace

void cGameHintHost::ShowHintBox(bool critical, const cString& description, const cString& title, int32_t duration) {
    shownDuration = duration;
    DebugPrintf("hint %s %s", title.CStr(), description.CStr());
    if (GIHintSystem* screen = HintScreen()) screen->ShowHintPanel(critical, description, title, duration);
}

int32_t cGameHintHost::RemainingTime() const {
    // Without the screen the hint keeps its whole time.
    const GIHintSystem* screen = HintScreen();
    return screen ? screen->GetRemainingTime() : shownDuration;
}

void cGameHintHost::CloseHintBox() {
    shownDuration = 0;
    if (GIHintSystem* screen = HintScreen()) screen->HideHint();
}

bool cGameHintHost::RunCommand(const cString& command) {
    MScriptHost* host = MScriptHost::Current();
    cScriptState* state = host ? host->State() : nullptr;
    return state && state->DoString(command.CStr(), nullptr, nullptr, 0) == 0;
}
