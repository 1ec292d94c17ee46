// Script functions that ask for hints and read and change what the player has seen.
#include "bindings/BindingFrame.h"
#include "mission/HintSystem.h"
#include "net/messages/SessionMsgs.h"
#include "screens/HintSystem.h"
#include "screens/ScreenTable.h"
#include "world/GameWorld.h"

SCRIPT_BINDING(ShowHint) {
    // Once the scene's end has been asked for (a session breaking up), no new hint comes.
    if (g_World && g_World->StartOverride() != 0) return 0;
    const cString id = f.String(0);
    GetHintSystem()->ShowHint(id, true);
    // A host's clients see the same hint.
    if (g_World && g_World->session.Mode() == MMultiPlayer::kModeHost) {
        MHintMsg message;
        message.hint = id;
        g_World->session.SendToAll(message);
    }
    return 0;
}

SCRIPT_BINDING(ShowHintForced) {
    GetHintSystem()->ShowHintForced(f.String(0));
    return 0;
}

SCRIPT_BINDING(AddStoredHint) {
    GetHintSystem()->AddStoredHint(f.String(0));
    return 0;
}

SCRIPT_BINDING(RemoveStoredHint) {
    GetHintSystem()->RemoveStoredHint(f.String(0));
    return 0;
}

SCRIPT_BINDING(IsHintStored) {
    f.PushBool(GetHintSystem()->IsHintStored(f.String(0)));
    return 1;
}

SCRIPT_BINDING(IsHintCritical) {
    f.PushBool(GetHintSystem()->IsHintCritical(f.String(0)));
    return 1;
}

SCRIPT_BINDING(IsHintActive) {
    const MHintSystem* system = MHintSystem::Instance();
    const cString active = system ? system->GetActiveHintId() : cString();
    cScreenTable* screens = cScreenTable::Instance();
    const auto* panel = screens ? dynamic_cast<GIHintSystem*>(screens->Get(GInterface::GIID_HINTSYSTEM)) : nullptr;
    const float timeLeft = panel ? panel->remaining : 0.0f;
    // A hint that is not on screen answers no value at all, not false.
    if (f.Count() >= 1) {
        if (active.Length() == 0 || !active.EqualsNoCase(f.String(0).CStr())) return 0;
        f.PushFloat(timeLeft);
        return 1;
    }
    if (active.Length() == 0) return 0;
    const cScriptValue table = f.NewTable();
    table.SetFieldString("HintID", active);
    table.SetFieldFloat("duration", timeLeft);
    return 1;
}
