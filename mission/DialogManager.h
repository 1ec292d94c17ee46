#pragma once
// The radio dialogue queue of a scene (the game's manager slot 16). Scripts start dialogues under
// ids; the queue plays one at a time to its end, choosing the next by priority (larger first),
// then request time (earlier first), then id (without case). A playing dialogue is never cut by
// one started later. The messages screen drives it: it calls Update whenever it has nothing left
// to show or wait for, and shows what the queue hands it (cDialogDisplay).
#include "core/String.h"
#include "core/StringNoCaseMap.h"
#include "mission/DialogRequest.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class cDialogDisplay;
class cScriptValue;

class MDialogManager {
public:
    static constexpr const char* kGlobalsFile = "Scripts/datatables/DialogGlobals.lua";
    // No dialogue at or below this priority is ever chosen.
    static constexpr float kLowestPriority = -10000000000.0f;

    MDialogManager() = default;
    virtual ~MDialogManager() = default;
    MDialogManager(const MDialogManager&) = delete;
    MDialogManager& operator=(const MDialogManager&) = delete;

    // Reads "DialogCharacters", "DialogDefaultPauseTime" and "DialogColors"; a missing file leaves
    // the maps empty and the pause 0.
    void LoadGlobals();
    bool GlobalsLoaded() const { return globalsLoaded; }

    // Reads the request table into the dialogue of the id (a new one when it is not queued). now
    // is the simulated time, the default request time. An empty id starts nothing.
    void Start(const cString& id, const cScriptValue& table, float now);
    // The playing dialogue ends after its current step; a waiting one goes at once.
    void Break(const cString& id);
    // Removes the dialogue; the playing one's message is cut and the queue goes idle.
    void Kill(const cString& id);
    void Clear();
    // The queued ids, the playing one included, in order without case.
    void GetActiveDialogIds(std::vector<cString>& ids) const;
    // Advances the queue by one step; false when it has nothing to play.
    bool Update();

    // A client's start of a dialogue its host forwarded (MT_MANAGE_DIALOGS): the text is read in
    // the saved-text sandbox and only the message ids of Dialogues[id] are taken, as message steps
    // after the opening step. False, starting nothing, for a text that fails.
    bool ReadDialogs(const cString& dialogId, const cString& script, float now);

    // The screen that plays the dialogues (null: none, the steps still advance).
    void SetDisplay(cDialogDisplay* screen) { display = screen; }
    // The "subtitle" option: panels show only while it is on.
    void SetSubtitlesShown(bool shown) { subtitlesShown = shown; }

    // The character's picture; an unknown name is added with picture 0.
    int32_t Picture(const cString& character);
    // The colour of a number (red, green, blue, alpha, 0 to 1); an unknown one is added as zero.
    const std::array<float, 4>& Color(int32_t number);

    const cString& ActDialogId() const { return actDialogID; }
    int32_t DialogState() const { return dialogState; }
    size_t QueuedCount() const { return dialogs.size(); }
    DialogRequest* Find(const cString& id);
    float DefaultPause() const { return defaultPause; }
    // The opening step's character: the name that sorts first, empty without characters.
    cString DefaultCharacter() const;

private:
    bool IsQueued(const DialogRequest* request) const;
    void ChooseNext();
    void PlayNextStep(DialogRequest& request);
    // Runs set-panel, hide-panel and callback steps from nextUnit; true when it stopped at a
    // message or pause step (and refreshed the panels).
    bool RunInstantSteps(DialogRequest& request);
    void RefreshPanels(DialogRequest& request);
    void ClearAllPanels();

    cStringNoCaseMap<int32_t> characters;
    std::map<int32_t, std::array<float, 4>> colors;
    cStringNoCaseMap<std::unique_ptr<DialogRequest>> dialogs;
    cString actDialogID;
    float defaultPause = 0.0f;
    int32_t dialogState = 0;
    bool globalsLoaded = false;
    bool subtitlesShown = true;
    cDialogDisplay* display = nullptr;
};
