#include "mission/HintSystem.h"

#include "core/DebugLog.h"
#include "core/SingletonRegistry.h"
#include "core/text/TextHelpers.h"
#include "mission/HintHost.h"
#include "mission/HintTriggerView.h"
#include "script/ScriptContext.h"
#include "script/ScriptLimitGuard.h"
#include "script/ScriptValue.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

bool SameId(const cString& a, const cString& b) {
    return StrCmpNoCaseNull(a.CStr(), b.CStr()) == 0;
}

bool Holds(const std::vector<cString>& list, const cString& id) {
    return std::any_of(list.begin(), list.end(), [&](const cString& other) { return SameId(other, id); });
}

void EraseAll(std::vector<cString>& list, const cString& id) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](const cString& other) { return SameId(other, id); }),
               list.end());
}

cString Text(const cScriptValue& table, const char* key, const char* defaultText = "") {
    cString out;
    table.Field(key).ToStringOr(out, defaultText);
    return out;
}

} // namespace

MHintSystem* GetHintSystem() {
    cSingletonRegistry* registry = GetSingletonRegistry();
    cLockGuard guard(registry->Lock());
    if (MHintSystem* system = MHintSystem::Instance()) return system;
    // The registry deletes it at exit.
    return new MHintSystem();
}

MHintSystem::MHintSystem() = default;

MHintSystem::~MHintSystem() = default;

void MHintSystem::SetHost(cHintHost* newHost) {
    ownedHost.reset();
    host = newHost;
}

void MHintSystem::AdoptHost(std::unique_ptr<cHintHost> newHost) {
    ownedHost = std::move(newHost);
    host = ownedHost.get();
}

void MHintSystem::SetTriggerView(const cHintTriggerView* view) {
    ownedTriggerView.reset();
    triggerView = view;
}

void MHintSystem::AdoptTriggerView(std::unique_ptr<cHintTriggerView> view) {
    ownedTriggerView = std::move(view);
    triggerView = ownedTriggerView.get();
}

bool MHintSystem::ReadHint(const cScriptValue& table, bool isOther) {
    cString id;
    table.Field("id").ToStringOr(id, "");
    if (id.Length() == 0) return false;
    MHintSystemHint hint;
    hint.Title = Text(table, "Title");
    hint.Description = Text(table, "Description");
    hint.LuaCommand = Text(table, "LuaCommand");
    hint.AlliedTitle = Text(table, "AlliedTitle");
    hint.AlliedDescription = Text(table, "AlliedDescription");
    hint.AlliedLuaCommand = Text(table, "AlliedLuaCommand");
    hint.JapaneseTitle = Text(table, "JapaneseTitle");
    hint.JapaneseDescription = Text(table, "JapaneseDescription");
    hint.JapaneseLuaCommand = Text(table, "JapaneseLuaCommand");
    hint.isOther = isOther;
    const cScriptValue list = table.Field("TitleDescList");
    size_t slot = 0;
    cScriptValue key, value;
    for (bool more = list.First(key, value); more; more = list.Next(key, value)) {
        // Entries past the eighth have no slot.
        if (slot >= hint.TitleDescList.size()) continue;
        HintTexts& texts = hint.TitleDescList[slot++];
        if (!value.IsTable()) continue;
        texts.Title = Text(value, "Title");
        texts.Description = Text(value, "Description");
        texts.LuaCommand = Text(value, "LuaCommand");
    }
    hint.critical = table.Field("critical").ToBoolOr(false);
    hint.storingrule = Text(table, "storingrule", "repeatable");
    hint.cooldowntime = table.Field("cooldowntime").ToIntOr(0);
    hint.duration = table.Field("duration").ToIntOr(12);
    hint.Type = Text(table, "Type", "hints.gameplay_general_hint");
    hint.hidden = table.Field("hidden").ToBoolOr(false);
    hint.missionspecific = table.Field("missionspecific").ToBoolOr(false);
    if (hint.missionspecific) hint.Type = cString(kMissionType);
    hints[id] = hint;
    return true;
}

void MHintSystem::Load() {
    newHintsByType.clear();
    hints.clear();
    cScriptContext context;
    if (context.Open(cScriptContext::kMaskBaseMath, kDataScriptLimits)) {
        context.RunFileAll(cString(kFileName), false);
        const cScriptValue root = context.Globals().Field("HintSystemMessages");
        const struct {
            const char* group;
            const char* category;
            bool isOther;
        } categories[] = {{"SYSTEM", "Weapon", false},
                          {"SYSTEM", "Unit", false},
                          {"SYSTEM", "Gameplay", false},
                          {"OTHER", "Single", true},
                          {"OTHER", "Multi", true}};
        for (const auto& category : categories) {
            const cScriptValue table = root.Field(category.group).Field(category.category);
            cScriptValue key, value;
            for (bool more = table.First(key, value); more; more = table.Next(key, value))
                if (value.IsTable() && !ReadHint(value, category.isOther))
                    DebugPrintf("HintSystem: a hint of %s without an id is skipped", category.category);
        }
    }
    RebuildKnownHints();
    shownHintId = cString();
    timedHintId = cString();
    lastCategory = kNoCategory;
    timedHintTime = 0.0f;
    forceNext = false;
}

const MHintSystemHint* MHintSystem::Find(const cString& id) const {
    const auto found = hints.find(id);
    return found == hints.end() ? nullptr : &found->second;
}

bool MHintSystem::ChooseTexts(const MHintSystemHint& hint, HintTexts& texts) const {
    texts = {};
    if (hint.Description.Length() > 0) {
        texts = {hint.Title, hint.Description, hint.LuaCommand};
        return true;
    }
    const int32_t party = host ? host->LocalParty() : -1;
    if (party != 0 && party != 1) return true;
    const bool allied = party == 0;
    const cString& ownDescription = allied ? hint.AlliedDescription : hint.JapaneseDescription;
    const cString& otherDescription = allied ? hint.JapaneseDescription : hint.AlliedDescription;
    if (ownDescription.Length() > 0) {
        texts = allied ? HintTexts{hint.AlliedTitle, hint.AlliedDescription, hint.AlliedLuaCommand}
                       : HintTexts{hint.JapaneseTitle, hint.JapaneseDescription, hint.JapaneseLuaCommand};
        return true;
    }
    const int32_t slot = host ? host->LocalSlot() : -1;
    // A slot outside the list's eight has no text of its own.
    if (slot >= 0 && slot < MHintSystemHint::kSlots &&
        hint.TitleDescList[static_cast<size_t>(slot)].Description.Length() > 0) {
        texts = hint.TitleDescList[static_cast<size_t>(slot)];
        return true;
    }
    return otherDescription.Length() == 0;
}

void MHintSystem::ShowHint(const cString& id, bool requested) {
    if (forceNext) {
        forceNext = false;
    } else {
        const int32_t option = host ? host->HintsOption() : 0;
        if (option == 0 || (option == 1 && !requested)) return;
    }
    const MHintSystemHint* hint = Find(id);
    if (!hint) return;
    if (shownHintId.Length() > 0) {
        const MHintSystemHint* current = Find(shownHintId);
        const bool currentCritical = current && current->critical;
        const bool currentOther = current && current->isOther;
        if (!(hint->critical && !currentCritical)) {
            if ((requested && hint->isOther && currentOther) || (host && host->MultiMenuVisible())) {
                pending.push_back(id);
                return;
            }
            if (!hint->isOther && currentOther) return;
        }
    }
    if (SameId(hint->storingrule, cString("unique"))) {
        if (host && host->IsHintSeen(id)) return;
    } else if (SameId(hint->storingrule, cString("missionunique"))) {
        if (Holds(missionStored, id)) return;
    } else if (SameId(hint->storingrule, cString("cooldown")) && hint->cooldowntime != 0) {
        if (cooldowns.count(id)) return;
        cooldowns[id] = static_cast<float>(hint->cooldowntime);
    }
    HintTexts texts;
    if (!ChooseTexts(*hint, texts)) return;
    if (texts.Description.Length() > 0 && host && !host->XboxCompatibility()) {
        const cString pcKey = texts.Description.Concat(cString("_pc"));
        if (strcmp(host->LocalisedText(pcKey).CStr(), pcKey.CStr()) != 0) texts.Description = pcKey;
    }
    // The hint on screen into the last quarter of its time counts as seen.
    if (timedHintId.Length() > 0 && host && static_cast<float>(host->RemainingTime()) < timedHintTime / 4.0f) {
        if (const MHintSystemHint* timed = Find(timedHintId)) {
            bool recorded = false;
            if (SameId(timed->storingrule, cString("unique"))) {
                host->AddSeenHint(timedHintId);
                recorded = true;
            } else if (SameId(timed->storingrule, cString("missionunique"))) {
                missionStored.push_back(timedHintId);
                recorded = true;
            }
            if (recorded && SameId(timedHintId, id)) return;
        }
    }
    // The record may go when the command reloads the hints: keep what the rest needs.
    const MHintSystemHint shown = *hint;
    if (host) host->CloseHintBox();
    if (texts.LuaCommand.Length() > 0 && host) {
        if (host->RunCommand(texts.LuaCommand))
            DebugPrintf("%s lua parancs vegrehajtva a HintSystemben.", texts.LuaCommand.CStr());
        else
            DebugPrintf("Nem sikerult vegrehajtani a: %s lua parancsot a HintSystemben.", texts.LuaCommand.CStr());
    }
    if (!shown.hidden && host) host->ShowHintBox(shown.critical, texts.Description, texts.Title, shown.duration);
    NoteType(shown, id);
    if (shown.critical || shown.hidden || shown.duration != 0) {
        if (!shown.missionspecific) {
            if (host) host->AddSeenHint(id);
        } else {
            EraseAll(missionSpecificShown, id);
            missionSpecificShown.insert(missionSpecificShown.begin(), id);
        }
    }
    if (shown.critical || shown.hidden) {
        if (SameId(shown.storingrule, cString("unique"))) {
            if (host) host->AddSeenHint(id);
        } else if (SameId(shown.storingrule, cString("missionunique"))) {
            missionStored.push_back(id);
        }
        timedHintId = cString();
        timedHintTime = 0.0f;
    } else if (shown.duration != 0) {
        timedHintId = id;
        timedHintTime = host ? static_cast<float>(host->DisplayTime()) : 0.0f;
    } else {
        timedHintId = cString();
        timedHintTime = 0.0f;
    }
    shownHintId = id;
}

void MHintSystem::NoteType(const MHintSystemHint& hint, const cString& id) {
    const cString key = SameId(hint.Type, cString(kMissionType)) ? cString("AAAAAA").Concat(hint.Type) : hint.Type;
    const auto known = knownHintsByType.find(key);
    if (known == knownHintsByType.end()) {
        knownHintsByType[key] = {id};
        newHintsByType[key] = {id};
        return;
    }
    if (Holds(known->second, id)) {
        EraseAll(known->second, id);
        known->second.push_back(id);
        return;
    }
    known->second.push_back(id);
    newHintsByType[key].push_back(id);
}

void MHintSystem::ShowHintForced(const cString& id) {
    forceNext = true;
    ShowHint(id, true);
}

bool MHintSystem::IsHintStored(const cString& id) const {
    return (host && host->IsHintSeen(id)) || Holds(missionStored, id);
}

void MHintSystem::AddStoredHint(const cString& id) {
    const MHintSystemHint* hint = Find(id);
    if (!hint || IsHintStored(id)) return;
    if (SameId(hint->storingrule, cString("unique"))) {
        if (host) host->AddSeenHint(id);
    } else if (SameId(hint->storingrule, cString("missionunique"))) {
        missionStored.push_back(id);
    }
}

void MHintSystem::RemoveStoredHint(const cString& id) {
    if (!IsHintStored(id)) return;
    if (host && host->ControlsUnitOfCategory(lastCategory)) lastCategory = kNoCategory;
    if (host && host->IsHintSeen(id))
        host->RemoveSeenHint(id);
    else
        EraseAll(missionStored, id);
}

bool MHintSystem::IsHintCritical(const cString& id) const {
    if (id.Length() == 0) return false;
    const MHintSystemHint* hint = Find(id);
    return hint && hint->critical;
}

void MHintSystem::ResetMission() {
    missionStored.clear();
    pending.clear();
}

void MHintSystem::RebuildKnownHints() {
    knownHintsByType.clear();
    if (!host) return;
    for (const cString& id : host->SeenHints()) {
        const MHintSystemHint* hint = Find(id);
        if (hint && !hint->missionspecific) knownHintsByType[hint->Type].push_back(id);
    }
}

void MHintSystem::MarkHintRead(const cString& type, const cString& id) {
    const auto found = newHintsByType.find(type);
    if (found != newHintsByType.end()) EraseAll(found->second, id);
}

void MHintSystem::UpdateCooldowns(float frameTime) {
    for (auto it = cooldowns.begin(); it != cooldowns.end();) {
        it->second -= frameTime;
        if (it->second < 0.0f)
            it = cooldowns.erase(it);
        else
            ++it;
    }
}

void MHintSystem::ShowPendingHint() {
    if (!host || !host->CanShowPending() || pending.empty() || shownHintId.Length() > 0) return;
    const cString id = pending.front();
    pending.pop_front();
    ShowHint(id, true);
}
