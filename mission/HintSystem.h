#pragma once
// The hint system: short help texts by id, read from "Scripts/datatables/HintSystemMessages.lua".
// It decides from the hints option, the hint's storing rule and the hint on screen whether a hint
// asked for shows now, waits or is dropped, remembers the hints seen (in the profile, and for the
// mission) and keeps the known hints grouped by type for the hint library.
#include "core/RegisteredSingleton.h"
#include "core/String.h"
#include "core/StringNoCaseMap.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class cHintHost;
class cHintTriggerView;
class cScriptValue;

struct HintTexts {
    cString Title;
    cString Description;
    cString LuaCommand;
};

struct MHintSystemHint {
    static constexpr int32_t kSlots = 8;

    cString Title;
    cString Type;
    cString Description;
    cString LuaCommand;
    cString AlliedTitle;
    cString AlliedLuaCommand;
    cString AlliedDescription;
    cString JapaneseTitle;
    cString JapaneseLuaCommand;
    cString JapaneseDescription;
    bool isOther = false;
    // The texts per local player slot.
    std::array<HintTexts, kSlots> TitleDescList;
    bool critical = false;
    bool hidden = false;
    bool missionspecific = false;
    cString storingrule;
    int32_t cooldowntime = 0;
    int32_t duration = 12;
};

class MHintSystem : public cRegisteredSingleton<MHintSystem> {
public:
    static constexpr const char* kFileName = "Scripts/datatables/HintSystemMessages.lua";
    static constexpr const char* kMissionType = "hints.missionhint";
    // No unit category's type hint asked for yet.
    static constexpr int32_t kNoCategory = 19;

    MHintSystem();
    ~MHintSystem() override;

    // The host asked (null: none); AdoptHost hands the system one it keeps until the next.
    void SetHost(cHintHost* newHost);
    cHintHost* Host() const { return host; }
    void AdoptHost(std::unique_ptr<cHintHost> newHost);

    // Reads the file's five categories (tables without an "id" are skipped) and rebuilds the known
    // hints from the profile.
    void Load();
    // Reads one hint table; false when it has no id.
    bool ReadHint(const cScriptValue& table, bool isOther);

    // Shows, queues or drops the hint; requested is true for scripts, the network and the queue.
    void ShowHint(const cString& id, bool requested);
    void ShowHintForced(const cString& id);
    bool IsHintStored(const cString& id) const;
    void AddStoredHint(const cString& id);
    void RemoveStoredHint(const cString& id);
    bool IsHintCritical(const cString& id) const;
    cString GetActiveHintId() const { return shownHintId; }
    void ClearActiveHint() { shownHintId = cString(); }
    // Empties the hints shown in this mission (the "missionunique" rule's list) and the waiting ones.
    void ClearQueue() {
        missionStored.clear();
        pending.clear();
    }
    void ClearMissionShown() { missionStored.clear(); }
    void ResetMission();
    void RebuildKnownHints();
    void ClearNewHints() { newHintsByType.clear(); }
    void MarkHintRead(const cString& type, const cString& id);
    // Per frame: the cooldowns run down by the frame's real time; a waiting hint may come.
    void UpdateCooldowns(float frameTime);
    void ShowPendingHint();

    // --- The first-use triggers, asked every frame after the cooldowns and the waiting hint, in
    // this order: the unit's type, its weapon, its damage, a neutral base near a ship and the
    // support orders. Each asks with requested false; the storing rules decide what shows.
    void SetTriggerView(const cHintTriggerView* view);
    void AdoptTriggerView(std::unique_ptr<cHintTriggerView> view);
    void RunTriggers();
    void OnUnitType();
    void OnWeapon();
    void OnDamage();
    void OnLandingCapture();
    void OnSupportManager();

    const MHintSystemHint* Find(const cString& id) const;
    const std::deque<cString>& Pending() const { return pending; }
    const std::vector<cString>& MissionStored() const { return missionStored; }
    const std::vector<cString>& MissionSpecificShown() const { return missionSpecificShown; }
    const cStringNoCaseMap<std::vector<cString>>& NewHintsByType() const { return newHintsByType; }
    const cStringNoCaseMap<std::vector<cString>>& KnownHintsByType() const { return knownHintsByType; }
    const cString& TimedHintId() const { return timedHintId; }
    float TimedHintTime() const { return timedHintTime; }

    int32_t lastCategory = kNoCategory;

private:
    // Chooses the texts for the local player; false when the hint belongs to the other side.
    bool ChooseTexts(const MHintSystemHint& hint, HintTexts& texts) const;
    void NoteType(const MHintSystemHint& hint, const cString& id);

    // The frame gate of the triggers other than the landing one: no engine movie, no radio message.
    bool TriggersOpen() const;
    bool HintOnScreen() const { return shownHintId.Length() > 0; }
    // Asks for the hint unless it is the one on screen (or the id is empty).
    void AskUnlessShown(const cString& id);

    cHintHost* host = nullptr;
    const cHintTriggerView* triggerView = nullptr;
    std::unique_ptr<cHintTriggerView> ownedTriggerView;
    std::unique_ptr<cHintHost> ownedHost;
    bool forceNext = false;
    cString timedHintId;
    float timedHintTime = 0.0f;
    cStringNoCaseMap<MHintSystemHint> hints;
    cStringNoCaseMap<float> cooldowns;
    std::vector<cString> missionStored;
    std::vector<cString> missionSpecificShown;
    cString shownHintId;
    std::deque<cString> pending;
    cStringNoCaseMap<std::vector<cString>> newHintsByType;
    cStringNoCaseMap<std::vector<cString>> knownHintsByType;
};

// The process's hint system, made on first use.
MHintSystem* GetHintSystem();
