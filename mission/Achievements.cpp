#include "mission/Achievements.h"

#include "script/ScriptContext.h"

namespace {

std::unique_ptr<MAchievements> g_achievements;

bool IsAbsent(const cScriptValue& value) {
    return value.IsInvalid() || value.IsNil();
}

void ReadEntry(const cScriptValue& entry, AchievementDef& d) {
    entry.Field("Description").ReadInto(cTypedRef::String(&d.Description));
    entry.Field("GUITexture").ReadInto(cTypedRef::String(&d.GUITexture));
    entry.Field("Name").ReadInto(cTypedRef::String(&d.Name));
    entry.Field("Sound").ReadInto(cTypedRef::String(&d.Sound));
    d.ID = entry.Field("ID").ToInt();
    d.Multi = entry.Field("Multi").ToBool();
    d.Score = entry.Field("Score").ToIntOr(0);
    d.XLastAchievementID = entry.Field("XLastAchievementID").ToIntOr(-1);
    const cScriptValue params = entry.Field("Params");
    if (!IsAbsent(params)) {
        for (int32_t i = 1; i <= MAchievements::kMaxParams; ++i) {
            const cScriptValue value = params.Index(i);
            if (!IsAbsent(value))
                d.Params.push_back(value.ToIntOr(0));
            else if (i == 1)
                d.Params.push_back(0);
        }
    }
    const cScriptValue unlock = entry.Field("Unlock");
    unlock.Field("Type").ReadInto(cTypedRef::String(&d.unlockType));
    const cScriptValue indices = unlock.Field("Index");
    for (int32_t i = 1;; ++i) {
        const cScriptValue value = indices.Index(i);
        if (IsAbsent(value)) break;
        d.unlockIndices.push_back(value.ToInt());
    }
}

} // namespace

MAchievements::MAchievements() {
    Load();
}

void MAchievements::Load() {
    codes.clear();
    definitions.clear();
    count = 0;
    cScriptContext context;
    if (!context.Open(cScriptContext::kMaskBaseMath, kDataScriptLimits)) return;
    context.RunFileAll(kFileName, false);
    const cScriptValue table = context.Globals().Field("Achievements");
    cScriptValue key;
    cScriptValue value;
    for (bool more = table.First(key, value); more; more = table.Next(key, value)) {
        if (!key.IsString()) continue;
        const cString code(key.ToString());
        AchievementDef& d = definitions[code];
        codes.push_back(code);
        ReadEntry(value, d);
        ++count;
    }
}

int32_t MAchievements::GetOnlineId(const cString& code) const {
    const auto found = definitions.find(code);
    return found != definitions.end() ? found->second.XLastAchievementID : 0;
}

cString MAchievements::GetName(const cString& code) {
    return definitions[code].Name;
}

cString MAchievements::GetTexture(const cString& code) {
    return definitions[code].GUITexture;
}

MAchievements* GetAchievements() {
    return g_achievements.get();
}

void LoadAchievements() {
    g_achievements = std::make_unique<MAchievements>();
}

void ReleaseAchievements() {
    g_achievements.reset();
}
