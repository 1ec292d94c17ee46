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
    return g_Options.hints;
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

// The profile does not hand its list out yet: the known hints start empty each time.
std::vector<cString> cGameHintHost::SeenHints() const {
    return {};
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
    if (GIHintSystem* screen = HintScreen()) (critical ? screen->mainOpen : screen->secondOpen) = true;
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
