#pragma once
// The multiplayer view's test fixture: the view with its screens over their real layouts, the
// demo's achievements, a profile held in the test, a recording game flow and a session manager on an
// in-process online service.
#include "screens/multiplayer/MultiError.h"
#include "screens/multiplayer/MultiMainMenu.h"

#include "core/LockGuard.h"
#include "core/SingletonRegistry.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/text/FontManager.h"
#include "gui/text/GuiText.h"
#include "gui/text/LocText.h"
#include "mission/Achievements.h"
#include "net/MultiPlayer.h"
#include "online/OnlineService.h"
#include "online/SessionManager.h"
#include "online/XenonSystemManager.h"
#include "platform/socket/Sockets.h"
#include "screens/Backgrounds.h"
#include "screens/DialogBox.h"
#include "screens/multiplayer/MultiMenuHost.h"
#include "screens/multiplayer/MultiMenuValues.h"
#include "screens/multiplayer/OnlineChecks.h"
#include "screens/views/MultiMenuView.h"
#include "support/DataLayout.h"
#include "support/EvenFont.h"
#include "support/ScriptFolder.h"
#include "support/ScriptedRenderer.h"
#include "world/GameFlow.h"
#include "world/GameWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace multimenu_test {

// The game's flow as far as the menus use it: the states they ask for.
class cRecordingFlow : public cGameFlow {
public:
    int32_t State() const override { return state; }
    void RequestState(int32_t request) override { requests.push_back(request); }
    MScriptHost* ScriptHost() override { return nullptr; }
    bool IsPaused() const override { return false; }
    void SetPause(bool, bool, bool) override {}
    void EndScene(bool) override { ++scenesEnded; }
    void SetPostMissionMovie(const cString&, bool) override {}
    void SetLight() override {}
    int32_t LoadingDepth() const override { return 0; }
    void HidePleaseWait() override {}
    int32_t Difficulty() const override { return 1; }
    void OnInitOnce(bool) override {}
    void OnInitTitle() override {}
    void OnCameraMoverCleared() override {}
    cScoringEvents* ScoringEvents() override { return nullptr; }
    bool IsSceneViewOpen() const override { return false; }
    void RequestQuit() override { ++quits; }
    void ClearMissionScenes() override {}

    int32_t state = kStateMultiFrontEnd;
    std::vector<int32_t> requests;
    int32_t scenesEnded = 0;
    int32_t quits = 0;
};

// A profile held in the test.
class cProfileHost : public cMultiMenuHost {
public:
    cString ProfileName() const override { return profileName; }
    cString OnlineName() const override { return onlineName; }
    void SetOnlineName(const cString& name) override { onlineName = name; }
    void SetOnlineIdentity(uint64_t id, uint8_t, bool voice) override {
        playerId = id;
        voicePrivilege = voice;
    }
    int32_t Rank() override { return rank; }
    int32_t MultiplayerPoints() const override { return points; }
    int32_t LastShownMultiplayerPoints() const override { return lastShown; }
    void SetLastShownMultiplayerPoints(int32_t value) override { lastShown = value; }
    int32_t UnlockCount(const cString& name) const override {
        const auto found = unlocks.find(name.CStr());
        return found == unlocks.end() ? 0 : found->second;
    }

    void SaveLobbyFilters(const BrowserFilterSet& filters) override {
        savedFilters = filters;
        ++filterSaves;
    }

    cString profileName = cString("globals.newplayer");
    BrowserFilterSet savedFilters;
    int32_t filterSaves = 0;
    cString onlineName = cString("stale");
    uint64_t playerId = 0;
    bool voicePrivilege = true;
    int32_t rank = 2;
    int32_t points = 3000;
    int32_t lastShown = -1;
    std::map<std::string, int32_t> unlocks;
};

inline std::string DemoAchievements() {
    std::ifstream in(std::string(VARDECK_SOURCE_DIR) + "/data/scripts/datatables/achievements.lua");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The multiplayer view over its real layouts, the demo's achievements and a session manager of
// the class Manager on an in-process online service.
template <class Manager = CSessionManager> class MultiMenuFixture : public ::testing::Test {
protected:
    MultiMenuFixture() {
        AddEvenFont("Main");
        for (const char* name : {"_Common", "_Backgrounds", "_DialogueBox", "_PleaseWait", "_Help", "FE_multimenu",
                                 "FE_multimenu_listbox", "_MultiError", "FE_multimode", "FE_multimode_listbox",
                                 "FE_createserver", "FE_serverbrowser", "FE_serverbrowser_filters"})
            folder.Write(std::string("interface/") + name + ".lua", DataLayout(name));
        folder.Write("interface/_Highlight.lua", "GuiScreen = {}\n");
        folder.Write("interface/_Mouse.lua", "GuiScreen = {}\n");
        folder.Write("Scripts/datatables/Achievements.lua", DemoAchievements());
        LoadAchievements();
        GetGuiManager()->Init();
        GetBackgroundsScreen()->Create();
        platform::InstallSocketBackend(nullptr);
        auto owned = std::make_unique<cOnlineService>();
        service = owned.get();
        cOnlineService::Install(std::move(owned));
        online = new XenonSystemManager();
        sessions = new Manager(nullptr);
        sessions->SetOnlineMode(CSessionManagerBase::kModeSystemLink);
        world.flow = &flow;
        view = std::make_unique<GVMultiMenu>();
        view->SetHost(&profile);
        view->Init();
        // As after the main menu's search entries: the browser keeps its session.
        view->stayInSession = true;
    }
    ~MultiMenuFixture() override {
        view.reset();
        world.flow = nullptr;
        delete sessions;
        delete online;
        cOnlineService::Install(nullptr);
        platform::InstallSocketBackend(nullptr);
        ReleaseAchievements();
        DestroyDialogBoxScreen();
        DestroyBackgroundsScreen();
        DestroyGuiManager();
        cLockGuard guard(GetSingletonRegistry()->Lock());
        delete MMultiMenuValues::Instance();
        delete cFontManager::Instance();
    }

    GIMultiMainMenu& Menu() { return *view->MainMenu(); }
    GIMultiError& Error() { return *view->ErrorScreen(); }

    // The menu opened as the view opens it.
    void Open() {
        view->Activate();
        view->Update(0.0f);
    }

    static std::vector<std::pair<int32_t, std::string>> Entries(const cGuiListbox* list) {
        std::vector<std::pair<int32_t, std::string>> out;
        for (cGuiElement* item : list->GetItemList())
            out.emplace_back(list->GetItemId(item), ClassCast<cGuiText>(item)->GetTextKey().CStr());
        return out;
    }
    std::string TextKey(const char* name) const {
        const auto* text = ClassCast<cGuiText>(view->MainMenu()->Element(name));
        return text ? text->GetTextKey().CStr() : "(none)";
    }
    std::string DialogKey() const {
        const GIDialogBox* box = GIDialogBox::Instance();
        const sDialogRequest* request = box ? box->Current() : nullptr;
        return request ? request->key.CStr() : "";
    }

    cScriptedRenderer gl;
    cScriptFolder folder;
    cLocText texts;
    GameWorld world;
    cRecordingFlow flow;
    cProfileHost profile;
    cOnlineService* service = nullptr;
    XenonSystemManager* online = nullptr;
    Manager* sessions = nullptr;
    std::unique_ptr<GVMultiMenu> view;
};

} // namespace multimenu_test
