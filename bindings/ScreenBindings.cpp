// Script functions of the in-game screens: the support manager, the hint panel, the end of loading
// and the skipping of movies.
#include "ai/HighLvlAI.h"
#include "bindings/BindingFrame.h"
#include "mission/HintSystem.h"
#include "net/messages/GroundMsgs.h"
#include "screens/HintSystem.h"
#include "screens/PleaseWait.h"
#include "screens/ScreenTable.h"
#include "screens/hud/SupportManager.h"
#include "screens/views/InGameView.h"
#include "world/GameWorld.h"
#include "world/WarningManager.h"
#include "world/entity/Entity.h"

namespace {

GISupportManager* SupportManager() {
    return g_InGameView ? g_InGameView->supportManager.get() : nullptr;
}

} // namespace

SCRIPT_BINDING(IsSMVisible) {
    const GISupportManager* screen = SupportManager();
    f.PushBool(screen && screen->ShouldBeVisible());
    return f.Results();
}

SCRIPT_BINDING(ShowHideSupportManager) {
    if (g_InGameView) g_InGameView->ToggleSupportManager(nullptr);
    return 0;
}

SCRIPT_BINDING(SetQzCsodaSquadMereteHack) {
    const int32_t size = f.Integer(0);
    if (GISupportManager* screen = SupportManager()) screen->SetMaxLaunchSquadron(size);
    return 0;
}

SCRIPT_BINDING(SupportManagerEnable) {
    SEntity* base = f.Entity(0);
    const bool enabled = f.Bool(1);
    GISupportManager* screen = SupportManager();
    if (base && screen) {
        if (enabled)
            screen->EnableBase(base);
        else
            screen->DisableBase(base);
    }
    return 0;
}

namespace {

// Bans or permits the support manager here and, on a host, on every peer.
void SetSpawnBan(bool banned) {
    HighLvlAI::HandleSpawnBan(banned);
    if (g_World && g_World->session.Mode() == MMultiPlayer::kModeHost) {
        MHighLvlAISpawnBannMsg message(banned);
        g_World->session.SendToAll(message);
    }
}

} // namespace

SCRIPT_BINDING(BannSupportmanager) {
    SetSpawnBan(true);
    return 0;
}

SCRIPT_BINDING(PermitSupportmanager) {
    SetSpawnBan(false);
    return 0;
}

SCRIPT_BINDING(Loading_Finish) {
    // A script run while the scene still loads must not end the loading box early.
    if (!GetGameFlow() || GetGameFlow()->LoadingDepth() > 0) return 0;
    GetGameFlow()->HidePleaseWait();
    GetGameFlow()->SetPause(false, false, true);
    return 0;
}

SCRIPT_BINDING(HideHint) {
    cScreenTable* screens = cScreenTable::Instance();
    if (auto* hints = screens ? dynamic_cast<GIHintSystem*>(screens->Get(GInterface::GIID_HINTSYSTEM)) : nullptr)
        hints->HideHint();
    if (MHintSystem* system = MHintSystem::Instance()) system->ClearActiveHint();
    return 0;
}

SCRIPT_BINDING(SetSkipMovie) {
    // No argument, or one that is no text, clears the name.
    const char* name = f.Text(0);
    GetWarningManager()->skipMovieFunction = cString(name ? name : "");
    return 0;
}

SCRIPT_BINDING(SetForceSellableUnits) {
    const bool on = f.Bool(0);
    if (g_InGameView) g_InGameView->overlayShortcut->SetForceSellable(on);
    return 0;
}
