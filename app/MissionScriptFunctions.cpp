// The mission's script functions that reach the game object's managers: the end of the scene, the
// narrative titles and the countdown, the radio dialogues, the objectives of the player slots, the
// player list and the score record's completion. Player slots taken from a script are 0..7; any
// other slot does nothing.
#include "app/EndSceneAnswer.h"
#include "app/Game.h"
#include "app/SoundListenerPlacement.h"
#include "bindings/BindingFrame.h"
#include "environment/EffectRegistry.h"
#include "mission/CaptionDisplay.h"
#include "mission/CaptionSequence.h"
#include "mission/DialogForward.h"
#include "mission/DialogManager.h"
#include "mission/DialogStep.h"
#include "mission/Objectives.h"
#include "mission/PingList.h"
#include "mission/Scoring.h"
#include "net/PlayerRecord.h"
#include "net/messages/PlayerInfoMsgs.h"
#include "net/messages/SessionMsgs.h"
#include "online/SessionManager.h"
#include "screens/DialogBox.h"
#include "screens/PleaseWait.h"
#include "screens/Rewards.h"
#include "screens/map/Objectives.h"
#include "screens/views/InGameView.h"
#include "script/ScriptValueArray.h"
#include "world/WarningManager.h"
#include "world/entity/Entity.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The session-manager step that tells the clients to send their scores.
constexpr uint32_t kSessionScoreStart = 1;
// The dialog box's option list of the restart-from-checkpoint question.
constexpr int32_t kCheckpointOptions = 4;

bool IsSlot(int32_t slot) {
    return slot >= 0 && slot < GGame::kSlots;
}

bool InSession() {
    return g_Game && g_Game->world.session.Mode() != MMultiPlayer::kModeNone;
}

bool IsHost() {
    return g_Game && g_Game->world.session.Mode() == MMultiPlayer::kModeHost;
}

float Now() {
    return g_Game ? g_Game->world.gameTime : 0.0f;
}

float CountdownNow() {
    return GGame::CountdownClock();
}

MCaptionSequence* Captions() {
    return g_Game ? g_Game->managers.captions.get() : nullptr;
}

const PlayerRecord* SlotPlayer(int32_t slot) {
    return g_Game && IsSlot(slot) ? g_Game->world.players[static_cast<size_t>(slot)] : nullptr;
}

// An integer argument: a number without a fraction.
bool IsIntegerArgument(const cBindingFrame& f, int32_t n) {
    return f.Has(n) && f.At(n).IsNumber() && f.At(n).IsInteger();
}

// The arguments from position first on, tables copied to depth 4; none when there are none.
bool ReadArguments(cBindingFrame& f, int32_t first, cScriptValueArray& out) {
    if (f.Count() <= first) return false;
    f.CopyArguments(first, out);
    return true;
}

// A narrative entry's text, callback and arguments: text first, the callback second when there are
// two values, the arguments from the third on.
struct NarrativeCall {
    cString text;
    cString callback;
    cScriptValueArray arguments;
    bool hasArguments = false;
};

NarrativeCall ReadNarrative(cBindingFrame& f) {
    NarrativeCall call;
    call.text = f.String(0);
    if (f.Count() >= 2) call.callback = f.String(1);
    call.hasArguments = ReadArguments(f, 2, call.arguments);
    return call;
}

// --- Player slot masks of the objective functions ---

// Every slot whose party is the first argument (when it is an integer).
uint32_t PartyMask(const cBindingFrame& f) {
    uint32_t mask = 0;
    if (!IsIntegerArgument(f, 0)) return mask;
    const int32_t party = f.Integer(0);
    for (int32_t slot = 0; slot < GGame::kSlots; ++slot)
        if (const PlayerRecord* player = SlotPlayer(slot); player && player->party == party) mask |= 1u << slot;
    return mask;
}

// The second argument replaces the party's slots with one slot: for Objectives_Add any slot 0..7,
// for the others only a human player's slot in use.
uint32_t SlotMask(const cBindingFrame& f, bool anySlot) {
    uint32_t mask = PartyMask(f);
    if (!IsIntegerArgument(f, 1)) return mask;
    const int32_t slot = f.Integer(1);
    if (!IsSlot(slot)) return mask;
    if (anySlot) return 1u << slot;
    const PlayerRecord* player = SlotPlayer(slot);
    return player && player->IsHuman() ? 1u << slot : mask;
}

template <class Visit> void ForEachList(uint32_t mask, Visit visit) {
    if (!g_Game) return;
    for (int32_t slot = 0; slot < GGame::kSlots; ++slot)
        if ((mask & (1u << slot)) != 0)
            if (MObjectives* list = g_Game->managers.objectives[static_cast<size_t>(slot)].get()) visit(*list);
}

// A table of exactly three entries x, y and z (without case) whose values are numbers.
bool IsVectorTable(const cScriptValue& value) {
    if (!value.IsTable()) return false;
    cScriptValue key, element;
    int32_t count = 0;
    bool seen[3] = {};
    for (bool more = value.First(key, element); more; more = value.Next(key, element)) {
        if (++count > 3 || !key.IsString() || !element.IsNumber()) return false;
        const cString name = key.ToString();
        const int32_t axis = name.EqualsNoCase("x") ? 0 : name.EqualsNoCase("y") ? 1 : name.EqualsNoCase("z") ? 2 : -1;
        if (axis < 0 || seen[axis]) return false;
        seen[axis] = true;
    }
    return count == 3;
}

cVector3 VectorOf(const cScriptValue& table) {
    cVector3 v;
    cScriptValue key, element;
    for (bool more = table.First(key, element); more; more = table.Next(key, element)) {
        const cString name = key.ToString();
        const float value = element.ToFloat();
        if (name.EqualsNoCase("x")) v.x = value;
        if (name.EqualsNoCase("y")) v.y = value;
        if (name.EqualsNoCase("z")) v.z = value;
    }
    return v;
}

// An objective target: an entity (a table naming a live one) or a place.
struct ObjectiveTarget {
    SEntity* entity = nullptr;
    cVector3 place;
};

// The targets from argument first on: an entity table or a vector table whole, any other table's
// values one by one. A table naming an entity that is gone is left out.
std::vector<ObjectiveTarget> CollectTargets(cBindingFrame& f, int32_t first) {
    std::vector<ObjectiveTarget> targets;
    const auto take = [&targets](const cScriptValue& value) {
        if (!value.IsTable()) return false;
        if (!value.Field("Ptr").IsNil() || !value.Field("ID").IsNil()) {
            if (SEntity* entity = cBindingFrame::LiveEntityOf(value)) targets.push_back({entity, {}});
            return true;
        }
        if (IsVectorTable(value)) {
            targets.push_back({nullptr, VectorOf(value)});
            return true;
        }
        return false;
    };
    for (int32_t n = first; n < f.Count(); ++n) {
        const cScriptValue argument = f.At(n);
        if (take(argument) || !argument.IsTable()) continue;
        cScriptValue key, element;
        for (bool more = argument.First(key, element); more; more = argument.Next(key, element))
            if (!take(element) && element.IsTable()) targets.push_back({nullptr, VectorOf(element)});
    }
    return targets;
}

void AttachTargets(MObjectives& list, const cString& id, const std::vector<ObjectiveTarget>& targets, bool remove) {
    for (const ObjectiveTarget& target : targets) {
        if (target.entity) {
            if (remove)
                list.RemoveEntity(id, target.entity);
            else
                list.AddEntity(id, target.entity);
        } else if (remove) {
            list.RemovePosition(id, target.place);
        } else {
            list.AddPosition(id, target.place);
        }
    }
}

int32_t ObjectiveResult(cBindingFrame& f, bool completed) {
    const uint32_t mask = SlotMask(f, false);
    const cString id = f.String(2);
    const cString text = f.Count() >= 4 && !f.At(3).IsNil() ? f.String(3) : cString();
    const bool quiet = f.Count() >= 5 && f.At(4).IsBool() && f.Bool(4);
    ForEachList(mask, [&](MObjectives& list) {
        if (completed)
            list.Completed(id, text, quiet);
        else
            list.Failed(id, text, quiet);
    });
    return 0;
}

int32_t ObjectiveUnits(cBindingFrame& f, bool remove) {
    const uint32_t mask = SlotMask(f, false);
    const cString id = f.String(2);
    const std::vector<ObjectiveTarget> targets = CollectTargets(f, 3);
    ForEachList(mask, [&](MObjectives& list) { AttachTargets(list, id, targets, remove); });
    return 0;
}

} // namespace

// --- End of the scene ---

SCRIPT_BINDING(EndScene) {
    if (!g_Game) return 0;
    const bool completed = g_Game->scoring && g_Game->scoring->GetActiveRecord().missionCompleted != 0;
    if (completed || InSession()) {
        g_Game->EndScene(false);
        return 0;
    }
    GIDialogBox* box = GetDialogBoxScreen();
    if (!box) return 0;
    sDialogRequest request;
    request.callback = OnEndSceneAnswer;
    if (g_Game->Profile().HasCheckpoint(g_Game->missionKey)) {
        request.slotIndex = 5;
        request.key = cString("globals.restartfromcheckpoint");
        request.optionSet = kCheckpointOptions;
        box->ShowRequest(request);
        box->SelectFirstOption();
    } else {
        request.slotIndex = 4;
        request.key = cString("globals.restartmission|.\n|FE_xbox.ingame_quitting|.\n|globals.areyousure");
        request.optionSet = sDialogRequest::kYesNo;
        box->ShowRequest(request);
        box->SelectLastOption();
    }
    return 0;
}

// Once per game on the host: the clients are told to send their scores; with one player left the
// online session closes.
SCRIPT_BINDING(EndSCore) {
    if (!IsHost() || !g_Game->scoring || !g_Game->scoring->TakeSessionScoreEnd()) return 0;
    MSessionManagerMsg message;
    message.step = kSessionScoreStart;
    message.slotIndex = static_cast<uint32_t>(std::max(g_Game->world.LocalSlot(), 0));
    g_Game->world.session.SendToAll(message);
    g_Game->OnSessionClosingStep(static_cast<int32_t>(kSessionScoreStart));
    int32_t playersLeft = 0;
    for (int32_t slot = 0; slot < GGame::kSlots; ++slot)
        if (const PlayerRecord* player = SlotPlayer(slot); player && player->present && player->IsParticipant())
            ++playersLeft;
    CSessionManager* online = CSessionManager::Instance();
    if (playersLeft == 1 && online && online->MayClose()) {
        // The last player's match ends here: its statistics are written before the close.
        online->WriteMatchStatistics();
        online->StartClose();
    }
    return 0;
}

// --- Narrative titles ---

SCRIPT_BINDING(MissionNarrative) {
    MCaptionSequence* captions = Captions();
    const NarrativeCall call = ReadNarrative(f);
    if (captions) captions->Enqueue(call.text, call.callback, call.hasArguments ? &call.arguments : nullptr);
    return 0;
}

SCRIPT_BINDING(MissionNarrativeUrgent) {
    MCaptionSequence* captions = Captions();
    const NarrativeCall call = ReadNarrative(f);
    if (captions) captions->EnqueueUrgent(call.text, call.callback, call.hasArguments ? &call.arguments : nullptr);
    return 0;
}

SCRIPT_BINDING(MissionNarrativeOverride) {
    MCaptionSequence* captions = Captions();
    const NarrativeCall call = ReadNarrative(f);
    if (captions) captions->Override(call.text, call.callback, call.hasArguments ? &call.arguments : nullptr);
    return 0;
}

SCRIPT_BINDING(MissionNarrativeParty) {
    if (MCaptionSequence* captions = Captions()) captions->SendToParty(f.Integer(0), f.String(1));
    return 0;
}

SCRIPT_BINDING(MissionNarrativePlayer) {
    if (MCaptionSequence* captions = Captions()) captions->SendToPlayer(f.Integer(0), f.String(1));
    return 0;
}

SCRIPT_BINDING(MissionNarrativeClear) {
    if (MCaptionSequence* captions = Captions()) captions->Clear();
    return 0;
}

SCRIPT_BINDING(MissionNarrativeSize) {
    const MCaptionSequence* captions = Captions();
    f.PushInt(captions ? captions->Count() : 0);
    return 1;
}

// --- Countdown ---

SCRIPT_BINDING(Countdown) {
    MCaptionSequence* captions = Captions();
    const cString label = f.String(0);
    const float level = f.Number(1);
    const float duration = f.Number(2);
    const cString callback = f.Count() >= 4 ? f.String(3) : cString();
    cScriptValueArray arguments;
    const bool hasArguments = ReadArguments(f, 4, arguments);
    if (!captions) return 0;
    if (cCaptionDisplay* display = captions->Display()) display->ShowCountdownLine(label);
    captions->StartCountdown(label, level, duration, callback, hasArguments ? &arguments : nullptr, CountdownNow());
    if (IsHost()) {
        MCountdownMsg message;
        message.text = label;
        message.value = level;
        message.value2 = duration;
        g_Game->world.session.SendToAll(message);
    }
    return 0;
}

SCRIPT_BINDING(CountdownCancel) {
    MCaptionSequence* captions = Captions();
    float left = 0.0f;
    if (captions) {
        if (cCaptionDisplay* display = captions->Display()) display->HideCountdownLine();
        left = captions->StopCountdown(CountdownNow());
    }
    if (IsHost()) {
        MCountdownMsg message;
        message.stop = true;
        g_Game->world.session.SendToAll(message);
    }
    f.PushFloat(left);
    return 1;
}

SCRIPT_BINDING(CountdownTimeLeft) {
    const MCaptionSequence* captions = Captions();
    f.PushFloat(captions ? captions->CountdownLeft(CountdownNow()) : 0.0f);
    return 1;
}

// --- Radio dialogues ---

SCRIPT_BINDING(StartDialog) {
    MDialogManager* dialogues = g_Game ? g_Game->managers.dialogues.get() : nullptr;
    if (!dialogues) return 0;
    const cString id = f.String(0);
    dialogues->Start(id, f.At(1), Now());
    if (!IsHost()) return 0;
    // The clients get the dialogue's message ids, quoted, never the host's script.
    std::vector<cString> messages;
    if (const DialogRequest* request = dialogues->Find(id))
        for (const auto& step : request->sequence)
            if (step->GetType() == DialogStep::kMsg)
                messages.push_back(static_cast<const DialogMsgStep&>(*step).message);
    MManageDialogsMsg message;
    message.name = id;
    message.operation = 1;
    message.text = BuildDialogForwardText(id, messages);
    g_Game->world.session.SendToAll(message);
    return 0;
}

SCRIPT_BINDING(BreakDialog) {
    if (MDialogManager* dialogues = g_Game ? g_Game->managers.dialogues.get() : nullptr) dialogues->Break(f.String(0));
    return 0;
}

SCRIPT_BINDING(KillDialog) {
    if (MDialogManager* dialogues = g_Game ? g_Game->managers.dialogues.get() : nullptr) dialogues->Kill(f.String(0));
    return 0;
}

SCRIPT_BINDING(GetActDialogIDs) {
    std::vector<cString> ids;
    if (const MDialogManager* dialogues = g_Game ? g_Game->managers.dialogues.get() : nullptr)
        dialogues->GetActiveDialogIds(ids);
    cScriptValue list = f.NewTable();
    for (size_t i = 0; i < ids.size(); ++i)
        list.SetIndexText(static_cast<int32_t>(i + 1), ids[i].CStr());
    return 1;
}

// --- Objectives ---

SCRIPT_BINDING(Objectives_Add) {
    const uint32_t mask = SlotMask(f, true);
    const cString id = f.String(2);
    const cString text = f.String(3);
    const int32_t type = ObjectiveTypeFromName(f.String(4).CStr());
    const bool quietGiven = f.Count() >= 6 && f.At(5).IsBool();
    const bool quiet = quietGiven && f.Bool(5);
    const std::vector<ObjectiveTarget> targets = CollectTargets(f, quietGiven ? 6 : 5);
    ForEachList(mask, [&](MObjectives& list) {
        list.Add(id, text, type, quiet);
        AttachTargets(list, id, targets, false);
    });
    return 0;
}

SCRIPT_BINDING(Objectives_AddUnit) {
    return ObjectiveUnits(f, false);
}

SCRIPT_BINDING(Objectives_RemoveUnit) {
    return ObjectiveUnits(f, true);
}

SCRIPT_BINDING(Objectives_Completed) {
    return ObjectiveResult(f, true);
}

SCRIPT_BINDING(Objectives_Failed) {
    return ObjectiveResult(f, false);
}

// In single play and on a host that is not leaving for the menu: the end-of-mission pages' results
// are rebuilt and the local player's rows stored (a host's clients get the rebuilt table). Single
// play rebuilds too: its debriefing lists the objectives from that table as well.
SCRIPT_BINDING(Objectives_ClientRefresh) {
    if (!g_Game || !g_Game->scoring) return 0;
    if (InSession() && (!IsHost() || g_Game->world.session.deferredLeave)) return 0;
    GIRewards::BuildObjectiveResults(g_Game->scoring->sceneObjectives);
    GIRewards::StoreObjectiveResults(g_Game->scoring->sceneObjectives, g_Game->scoring->GetActiveRecord());
    return 0;
}

namespace {

// The running scene's objectives overlay, made on the first request; null without a scene.
GIObjectives* ObjectivesScreen() {
    if (!g_Game || !g_InGameView) return nullptr;
    return g_InGameView->ObjectivesOverlay();
}

} // namespace

SCRIPT_BINDING(EnableObjectivesToggle) {
    const bool enabled = f.Bool(0);
    if (GIObjectives* screen = ObjectivesScreen()) screen->toggleDisabled = !enabled;
    return 0;
}

// Shown, the overlay takes action set 3; hidden, the set is emptied unless the support manager
// keeps the in-game screens as they are.
SCRIPT_BINDING(ActivateObjectives) {
    const bool active = f.Bool(0);
    GIObjectives* screen = ObjectivesScreen();
    if (!screen) return 0;
    const bool supportShown = g_InGameView->supportManager && g_InGameView->supportManager->ShouldBeVisible();
    if (!screen->SetExpanded(active, supportShown)) return 0;
    if (active)
        g_Game->SetActionSet3(GIObjectives::ActionList());
    else if (!supportShown)
        g_Game->SetActionSet3({});
    return 0;
}

// A ping on the local map alone.
SCRIPT_BINDING(FakePing) {
    const int32_t kind = f.Integer(0);
    const cVector3 at = f.Vector(1);
    if (g_Game && g_Game->managers.pings && !f.Failed()) g_Game->managers.pings->AddFakePing(kind, at.x, at.z);
    return 0;
}

// --- Players ---

SCRIPT_BINDING(Multi_GetPlayers) {
    cScriptValue table = f.NewTable();
    for (int32_t slot = 0; slot < GGame::kSlots; ++slot) {
        const PlayerRecord* player = SlotPlayer(slot);
        if (player && !player->computer) table.SetIndexInt(slot, player->party);
    }
    return 1;
}

SCRIPT_BINDING(GetPlayerDetails) {
    cScriptValue table = f.NewTable();
    for (int32_t slot = 0; slot < GGame::kSlots; ++slot) {
        const PlayerRecord* player = SlotPlayer(slot);
        // Of the computer slots only the one that runs its side's AI is listed.
        if (!player || !player->used || (player->computer && !player->aiLeader)) continue;
        table.SetIndexNewTable(slot);
        const cScriptValue details = table.Index(slot);
        details.SetFieldInt("party", player->party);
        details.SetFieldBool("ai", player->computer);
        details.SetFieldInt("playerindex", player->position);
        details.SetFieldInt("playerslot", slot);
        details.SetFieldText("playerName", player->name);
        details.SetFieldInt("ailevel", player->aiSkill);
    }
    return 1;
}

// --- The record's completion and ranking ---

namespace {

int32_t PlayerArgument(cBindingFrame& f, int32_t& next) {
    if (!InSession()) {
        next = 0;
        return g_Game && g_Game->world.localPlayer >= 0 ? g_Game->world.localPlayer : 0;
    }
    next = 1;
    return f.At(0).IsNumber() ? f.Integer(0) : -1;
}

} // namespace

SCRIPT_BINDING(Scoring_SetMissionCompleted) {
    int32_t next = 0;
    const int32_t player = PlayerArgument(f, next);
    const bool completed = !f.Has(next) || f.Bool(next);
    if (g_Game && g_Game->scoring) g_Game->scoring->SetMissionCompleted(player, completed, Now());
    return 0;
}

SCRIPT_BINDING(Scoring_SetRanking) {
    int32_t next = 0;
    const int32_t player = PlayerArgument(f, next);
    if (g_Game && g_Game->scoring) g_Game->scoring->SetRanking(player, f.Integer(next));
    return 0;
}

SCRIPT_BINDING(Scoring_GetTotalMissionScore) {
    int32_t next = 0;
    const int32_t player = PlayerArgument(f, next);
    const MScoreRecord* record = g_Game && g_Game->scoring ? g_Game->scoring->GetRecord(player) : nullptr;
    f.PushInt(record ? record->totals[MScoreRecord::kTotalAll] : 0);
    return 1;
}

// --- Loading screen ---

// Outside a scene's loading: the warnings go, the game pauses, the running effects and the sound
// listener are brought to the camera once and the please-wait box shows.
SCRIPT_BINDING(Loading_Start) {
    if (!g_Game || g_Game->LoadingDepth() > 0) return 0;
    if (WarningManager* warnings = g_Game->managers.Warnings()) warnings->ClearQueue();
    g_Game->SetPause(true, false, true);
    if (cEffectRegistry* effects = cEffectRegistry::Instance()) effects->Update(0.0f, g_Game->world.camera.Get());
    PlaceSoundListener();
    if (g_Game->pleaseWait) g_Game->pleaseWait->Show();
    return 0;
}
