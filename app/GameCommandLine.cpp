// The game object's reading of the command-line text: the tokens the application does not take
// (game modes, class substitutions, difficulty, a scene file to play) and the automation commands
// that run one per frame.
#include "app/Game.h"

#include "ai/strategy/AiValueDumps.h"

#include "app/GameMetricsSource.h"
#include "core/Automation.h"
#include "core/DebugLog.h"
#include "environment/particles/ParticleDebugSwitches.h"
#include "net/MultiPlayer.h"
#include "platform/process/ProcessPaths.h"
#include "screens/frontend/Achievements.h"
#include "screens/hud/Selector.h"
#include "screens/multiplayer/MultiGameLobby.h"
#include "screens/views/InGameView.h"
#include "screens/views/LibrariesMenu.h"
#include "screens/views/MainMenuView.h"
#include "screens/views/OptionsView.h"
#include "units/classes/IdReplacementTable.h"
#include "units/naval/Ship.h"
#include "units/net/NetEntity.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"
#include "world/update/WorldClock.h"

#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kCommandLineMission = "command_line_mission";
// The current folder is used only when it fits the buffer it was read into.
constexpr size_t kMaxCurrentFolder = 255;

std::vector<cString> SplitAtBlanks(const cString& text) {
    std::vector<cString> tokens;
    if (text.Length() == 0) return tokens;
    const std::string_view all(text.CStr(), static_cast<size_t>(text.Length()));
    size_t start = 0;
    while (true) {
        const size_t blank = all.find(' ', start);
        const std::string_view token = all.substr(start, blank == std::string_view::npos ? all.npos : blank - start);
        tokens.emplace_back(std::string(token).c_str());
        if (blank == std::string_view::npos) break;
        start = blank + 1;
    }
    return tokens;
}

bool Is(const cString& token, const char* word) {
    return std::strcmp(token.CStr(), word) == 0;
}

bool StartsWith(const cString& token, const char* prefix) {
    return std::strncmp(token.CStr(), prefix, std::strlen(prefix)) == 0;
}

// The token without one leading and one trailing double quote.
cString Unquoted(const cString& token) {
    int32_t start = 0;
    int32_t end = token.Length();
    if (end > 0 && token.CStr()[0] == '"') start = 1;
    if (end > start && token.CStr()[end - 1] == '"') --end;
    return token.Mid(start, end - start);
}

bool CurrentFolder(std::string& folder) {
    return platform::GetCurrentFolder(folder) && folder.size() <= kMaxCurrentFolder;
}

// "helm": the local player claims the ship's helm role and gives the helm its orders, as the
// captain's screen does on a player's first steering input. Single play and a host apply both at
// once; a client sends both to the host, which steers the ship by them.
void TakeAutomationHelm(GameWorld& world, const cAutomationCommands::sStep& step) {
    auto* ship = dynamic_cast<MShip*>(SEntity::FindByName(world.worldObjects.get(), step.helmUnit.CStr()));
    if (!ship) {
        DebugPrintf("GGame: helm %s: no such ship", step.helmUnit.CStr());
        return;
    }
    constexpr int32_t kHelmRoleMask = 2;
    MNetEntity::SendRoleOwner(ship, kHelmRoleMask, 1);
    ship->SetHelm(step.helmThrottle, step.helmRudder, false);
    DebugPrintf("GGame: helm %s id %d %.2f %.2f", step.helmUnit.CStr(), ship->Id(), step.helmThrottle, step.helmRudder);
}

// "select": the local player takes the unit as a pick in the unit list does.
void SelectAutomationUnit(GameWorld& world, const cString& name) {
    SEntity* unit = SEntity::FindByName(world.worldObjects.get(), name.CStr());
    if (!unit || !g_InGameView || !g_InGameView->selector) {
        DebugPrintf("GGame: select %s: no such unit", name.CStr());
        return;
    }
    g_InGameView->selector->SetSelectedUnit(unit);
    DebugPrintf("GGame: select %s id %d", name.CStr(), unit->Id());
}

struct sModeWord {
    const char* word;
    int32_t mode;
};
constexpr sModeWord kModeWords[] = {{"siege", 6}, {"duel", 4}, {"competitive", 7}, {"escort", 5},
                                    {"ic1", 0},   {"ic2", 1},  {"ic3", 2},         {"ic4", 3}};
constexpr const char* kDuelWords[] = {"DD_duel", "CL_duel",  "CA_duel",     "BB_duel",
                                      "PT_duel", "Sub_duel", "fighter_duel"};
constexpr int32_t kDuelMode = 4;

// "library" opens the libraries screen's units page from the main menu through its libraries menu;
// with "units3d" in the 3-D view of its first unit.
void OpenAutomationLibrary(bool view3d) {
    GIAchievements* library = g_MainMenuView ? g_MainMenuView->Achievements() : nullptr;
    if (!library || !g_MainMenuView->IsActive()) {
        DebugPrintf("GGame: library: the main menu is not shown");
        return;
    }
    g_MainMenuView->Highlight(GVMainMenu::kLibraries);
    g_MainMenuView->OpenLibrariesMenu();
    constexpr int32_t kUnitsEntry = 1;
    g_MainMenuView->LibrariesMenu()->Highlight(kUnitsEntry);
    g_MainMenuView->LibrariesMenu()->Choose();
    if (view3d && library->ViewMode() == 0) library->ToggleView();
    DebugPrintf("GGame: library page %d view %d class %d", library->page, library->ViewMode(), library->ViewedClass());
}
} // namespace

void GGame::ParseCommandLine() {
    const std::vector<cString> tokens = SplitAtBlanks(commandLine);
    cString subScene;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const cString& token = tokens[i];
        if (StartsWith(token, "*")) continue;
        if (Is(token, "replace")) {
            const int32_t a = i + 1 < tokens.size() ? tokens[i + 1].ToInt() : 0;
            const int32_t b = i + 2 < tokens.size() ? tokens[i + 2].ToInt() : 0;
            // Class numbers outside the table are refused rather than written past it.
            GetIdReplacementTable()->Replace(a, b);
            i += 2;
            continue;
        }
        if (StartsWith(token, "diff:")) {
            profile.difficulty = MPlayerProfile::DifficultyFromName(token.Mid(5, token.Length() - 5));
            continue;
        }
        if (Is(token, "auto")) {
            i += 2;
            continue;
        }
        if (Is(token, "frames") || Is(token, "worldsteps")) {
            QueueAutomationCommand(token);
            if (i + 1 < tokens.size()) QueueAutomationCommand(tokens[++i]);
            continue;
        }
        if (Is(token, "kill") || Is(token, "select")) {
            QueueAutomationCommand(token);
            if (i + 1 < tokens.size()) QueueAutomationCommand(tokens[++i]);
            continue;
        }
        if (Is(token, "aidump")) {
            QueueAutomationCommand(token);
            for (int32_t k = 0; k < 2 && i + 1 < tokens.size(); ++k)
                QueueAutomationCommand(tokens[++i]);
            continue;
        }
        if (Is(token, "helm")) {
            QueueAutomationCommand(token);
            for (int32_t k = 0; k < 3 && i + 1 < tokens.size(); ++k)
                QueueAutomationCommand(tokens[++i]);
            continue;
        }
        if (Is(token, "options")) {
            QueueAutomationCommand(token);
            if (i + 1 < tokens.size() && Is(tokens[i + 1], "commit")) QueueAutomationCommand(tokens[++i]);
            continue;
        }
        if (Is(token, "library")) {
            QueueAutomationCommand(token);
            if (i + 1 < tokens.size() && Is(tokens[i + 1], "units3d")) QueueAutomationCommand(tokens[++i]);
            continue;
        }
        if (Is(token, "term") || Is(token, "pause") || Is(token, "quit") || Is(token, "freecamera")) {
            QueueAutomationCommand(token);
            continue;
        }
        if (Is(token, "debugdisplay")) {
            debugDisplay = 1;
            continue;
        }
        if (Is(token, "unitchoice")) {
            // The menus' join chooses its unit and nose art in the lobby.
            sessionAutomation.chooseInLibrary = true;
            continue;
        }
        if (StartsWith(token, "say:")) {
            // The chat line the menus' join or host sends in the lobby.
            sessionAutomation.sayLine = std::string(token.CStr() + 4);
            continue;
        }
        if (Is(token, "host") || Is(token, "join") || Is(token, "menujoin") || Is(token, "menuhost")) {
            QueueAutomationCommand(token);
            // The scene a host offers comes with the word; it is not a single-play mission.
            if (Is(token, "host") && i + 1 < tokens.size() &&
                cAutomationCommands::IsSceneName(Unquoted(tokens[i + 1]))) {
                std::string folder;
                sessionAutomation.scene = cAutomationCommands::MissionPath(
                    Unquoted(tokens[++i]), CurrentFolder(folder) ? folder.c_str() : nullptr);
            }
            continue;
        }
        if (StartsWith(token, "SubScene:")) {
            subScene = token.Mid(9, token.Length() - 9);
            subSceneName = subScene;
            continue;
        }
        const cString unquoted = Unquoted(token);
        if (cAutomationCommands::IsSceneName(unquoted)) {
            std::string folder;
            const cString path =
                cAutomationCommands::MissionPath(unquoted, CurrentFolder(folder) ? folder.c_str() : nullptr);
            SetMissionName(kCommandLineMission);
            SetMission(path, subScene);
            subSceneName = subScene;
            if (!scenes.empty()) RequestState(kStateNextScene);
            RequestState(kStateLoadScene);
            // The list holds the scene twice: request 14 selects the second entry before request 10
            // loads it.
            AddMissionScene(path, false, subScene);
            SelectMissionScene(0);
            subSceneName = subScene;
            ResetPlayerSlots();
            continue;
        }
        if (Is(token, "nohints")) {
            hintsOff = true;
            continue;
        }
        if (Is(token, "listparticles")) {
            // The particle manager's log tally by type, once a second.
            GetParticleDebugSwitches()->listParticles = true;
            continue;
        }
        if (Is(token, "singlethread")) {
            GetWorldClock().multiThreaded = false;
            continue;
        }
        bool matched = false;
        for (const sModeWord& mode : kModeWords) {
            if (Is(token, mode.word)) {
                SetGameMode(mode.mode, true);
                matched = true;
                break;
            }
        }
        if (matched) continue;
        for (int32_t duelClass = 0; duelClass < static_cast<int32_t>(std::size(kDuelWords)); ++duelClass) {
            if (Is(token, kDuelWords[duelClass])) {
                SetGameMode(kDuelMode, true);
                world.session.duelClass = duelClass;
                GIMultiGameLobby::SetUnitTypeSetting(duelClass);
                break;
            }
        }
    }
    commandLine = cString();
}

void GGame::RunAutomationCommand() {
    // The commands behind "host" or "join" wait until the match has started.
    if (sessionAutomation.role != 0 && !StepSessionAutomation()) return;
    if (automationCommands.Empty()) return;
    std::string folder;
    const char* current = CurrentFolder(folder) ? folder.c_str() : nullptr;
    // "options" opens the options view the way the main menu's "Options" does (without waiting for
    // the state request); "options commit" also commits their main page. The queue's rule takes
    // each word as one it does not know.
    if (stateRequests.empty() && automationCommands.At(0).EqualsNoCase("options")) {
        automationCommands.RunNext(state, false, current);
        const bool commit = !automationCommands.Empty() && automationCommands.At(0).EqualsNoCase("commit");
        if (commit) automationCommands.RunNext(state, false, current);
        if (state != kStateOptions) {
            if (g_MainMenuView && g_MainMenuView->IsActive()) {
                g_MainMenuView->Highlight(GVMainMenu::kOptions);
                g_MainMenuView->Deactivate();
            }
            EnterOptions();
        }
        if (commit && g_OptionsView && g_OptionsView->Options()) g_OptionsView->Options()->Commit();
        return;
    }
    // "library" and "library units3d" open the libraries screen's units page, the second in its 3-D
    // view, the way the libraries menu's "Units and weapons" does.
    if (stateRequests.empty() && automationCommands.At(0).EqualsNoCase("library")) {
        automationCommands.RunNext(state, false, current);
        const bool view3d = !automationCommands.Empty() && automationCommands.At(0).EqualsNoCase("units3d");
        if (view3d) automationCommands.RunNext(state, false, current);
        OpenAutomationLibrary(view3d);
        return;
    }
    // The title and a single-play scene waiting for its start key stay until someone presses; the
    // automation's own test presses for the player, so there the wait holds until it has.
    const bool singlePlay = world.session.Mode() == MMultiPlayer::kModeNone || world.session.skirmish;
    const cAutomation* automation = cAutomation::Instance();
    const bool waitsForPlayer =
        (state == kStateTitle || (state == kStateSceneLoaded && singlePlay)) && !(automation && automation->IsActive());
    automationCommands.SetWorldSteps(WorldStepCount());
    const cAutomationCommands::sStep step =
        automationCommands.RunNext(state, !stateRequests.empty(), current, waitsForPlayer);
    if (step.request != 0) RequestState(step.request);
    if (step.killUnit.Length() > 0) KillAutomationUnit(step.killUnit);
    if (step.selectUnit.Length() > 0) SelectAutomationUnit(world, step.selectUnit);
    if (step.helmUnit.Length() > 0) TakeAutomationHelm(world, step);
    if (step.aiDump != cAutomationCommands::kAiDumpNone) RunAiDump(step.aiDump, step.aiDumpSelector);

    if (step.session != 0) {
        sessionAutomation.role = step.session;
        sessionAutomation.phase = 0;
    }
    if (step.scenePath.Length() == 0) return;
    SetMissionName(kCommandLineMission);
    AddMissionScene(step.scenePath, false, cString());
    SelectMissionScene(static_cast<int32_t>(scenes.size()) - 1);
    RequestState(kStateLoadScene);
}

void GGame::KillAutomationUnit(const cString& name) {
    SEntity* unit = SEntity::FindByName(world.worldObjects.get(), name.CStr());
    if (!unit) {
        DebugPrintf("GGame: kill %s: no such unit", name.CStr());
        return;
    }
    if (world.session.Mode() == MMultiPlayer::kModeClient) {
        DebugPrintf("GGame: kill %s left to the host", name.CStr());
        return;
    }
    DebugPrintf("GGame: kill %s id %d", name.CStr(), unit->Id());
    unit->Remove(KillReason::kHarm);
}

void GGame::RunAiDump(int32_t kind, const cString& selector) {
    const std::string text(selector.CStr());
    switch (kind) {
    case cAutomationCommands::kAiDumpTable:
        DumpVehicleVsTable(text);
        break;
    case cAutomationCommands::kAiDumpTo:
        DumpVehicleVsTableTo(text);
        break;
    case cAutomationCommands::kAiDumpFrom:
        DumpVehicleVsTableFrom(text);
        break;
    case cAutomationCommands::kAiDumpGroups:
        DumpAiGroupsTargetValue(text);
        break;
    case cAutomationCommands::kAiDumpCompose: {
        // The trial has no file: its report goes to the log, a line at a time.
        std::istringstream report(TestComposeAttackGroup(text));
        for (std::string line; std::getline(report, line);)
            DebugPrintf("aidump compose: %s", line.c_str());
        return;
    }
    default:
        return;
    }
    DebugPrintf("GGame: aidump %d %s written", kind, selector.CStr());
}

bool IsCommandLineMission(const cString& missionKey) {
    return std::strcmp(missionKey.CStr(), kCommandLineMission) == 0;
}
