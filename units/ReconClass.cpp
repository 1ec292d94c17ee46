#include "units/ReconClass.h"

#include "script/GameScriptContext.h"
#include "core/String.h"
#include "core/math/Vector4.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"

#include <strings.h>

namespace {

const char* const kObserverNames[] = {"ObserverAir",          "ObserverSurface",    "ObserverPeriscopeIn",
                                      "ObserverPeriscopeOut", "ObserverUnderwater", "ObserverDeepUnderwater"};
const char* const kSubjectNames[] = {"SubjectAir",          "SubjectSurface",    "SubjectPeriscopeIn",
                                     "SubjectPeriscopeOut", "SubjectUnderwater", "SubjectDeepUnderwater"};

int32_t KindFromName(const char* const (&names)[6], const char* name) {
    if (!name) return -1;
    for (int32_t i = 0; i < 6; ++i)
        if (strcasecmp(names[i], name) == 0) return i;
    return -1;
}

// A key of a table walk as a name: only string keys name anything (converting a number key in its
// slot would break the walk).
const char* KeyName(const cScriptValue& key) {
    return key.IsString() ? key.ToString() : nullptr;
}

cReconEntry ReadEntry(const cScriptValue& element) {
    cReconEntry entry;
    entry.dist = element.Field("Dist").ToFloatOr(0.0f);
    entry.distSq = entry.dist * entry.dist;
    entry.gainHalf = element.Field("Gain").ToFloatOr(0.0f) * 0.5f;
    const int32_t maxLevel = element.Field("MaxLevel").ToIntOr(2);
    entry.maxValue = maxLevel == 0 ? 0.0f : maxLevel == 1 ? 0.25f : 1.0f;
    entry.rawType = element.Field("RawType").ToIntOr(0);
    const cScriptValue angle = element.Field("Angle");
    entry.hasAngle = angle.IsNumber();
    entry.angle = entry.hasAngle ? angle.ToFloat() : 0.0f;
    return entry;
}

cReconGuiRange ReadGuiRange(const cScriptValue& element) {
    cReconGuiRange range;
    range.rawType = element.Field("RawType").ToIntOr(0);
    range.range = element.Field("Range").ToFloatOr(0.0f);
    const cScriptValue angle = element.Field("Angle");
    range.hasAngle = angle.IsNumber();
    range.angle = range.hasAngle ? angle.ToFloat() : 0.0f;
    const cVector4 color = element.Field("Color").GetVector4();
    range.color[0] = color.x;
    range.color[1] = color.y;
    range.color[2] = color.z;
    range.color[3] = color.w;
    return range;
}

// Calls read with every table element of list, in table order.
template <class Read> void ForEachTableElement(const cScriptValue& list, Read&& read) {
    cScriptValue key;
    cScriptValue value;
    for (bool more = list.First(key, value); more; more = list.Next(key, value))
        if (value.IsTable()) read(value);
}

const std::vector<cReconEntry> kNoEntries;
const std::vector<cReconGuiRange> kNoRanges;

} // namespace

int32_t ReconClass::ObserverKindFromName(const char* name) {
    return KindFromName(kObserverNames, name);
}

int32_t ReconClass::SubjectKindFromName(const char* name) {
    return KindFromName(kSubjectNames, name);
}

void ReconClass::ReadDetails(const cScriptValue& entry) {
    if (!entry.IsTable()) return;
    const cScriptValue details = entry.Field("Details");
    if (!details.IsTable()) return;
    cScriptValue key;
    cScriptValue value;
    for (bool more = details.First(key, value); more; more = details.Next(key, value)) {
        const int32_t observer = ObserverKindFromName(KeyName(key));
        if (observer >= 0 && value.IsTable()) ReadObserver(blocks[observer], value);
    }
}

void ReconClass::ReadObserver(ObserverBlock& block, const cScriptValue& table) {
    cScriptValue key;
    cScriptValue value;
    for (bool more = table.First(key, value); more; more = table.Next(key, value)) {
        const char* name = KeyName(key);
        if (!name) continue;
        const int32_t subject = SubjectKindFromName(name);
        if (subject >= 0) {
            std::vector<cReconEntry>& entries = block.subjects[subject];
            ForEachTableElement(value, [&](const cScriptValue& element) { entries.push_back(ReadEntry(element)); });
        } else if (strcasecmp(name, "GUIRange") == 0) {
            ForEachTableElement(value,
                                [&](const cScriptValue& element) { block.guiRanges.push_back(ReadGuiRange(element)); });
        }
    }
}

const std::vector<cReconEntry>& ReconClass::Entries(int32_t observer, int32_t subject) const {
    if (observer < 0 || observer >= ReconKind::kCount || subject < 0 || subject >= ReconKind::kCount) return kNoEntries;
    return blocks[observer].subjects[subject];
}

const std::vector<cReconGuiRange>& ReconClass::GuiRanges(int32_t observer) const {
    if (observer < 0 || observer >= ReconKind::kCount) return kNoRanges;
    return blocks[observer].guiRanges;
}

cRefPtr<ReconClass> ReconClassRegistry::Get(int32_t n) {
    if (n < 0 || n >= kMaxClasses) return {};
    if (n >= Size()) classes.resize(static_cast<size_t>(n) + 1);
    if (classes[static_cast<size_t>(n)]) return classes[static_cast<size_t>(n)];

    cRefPtr<ReconClass> created;
    created.Attach(new ReconClass());
    if (cScriptContext* context = GetGameScriptContext()) {
        const cScriptValue element = context->Globals().Field("ReconClass").Index(n);
        if (element.IsTable()) {
            element.SetFieldInt("ID", n);
            element.SetFieldBool("Got", true);
        }
        created->ReadDetails(element);
    }
    classes[static_cast<size_t>(n)] = created;
    return created;
}

cRefPtr<ReconClass> GetReconClass(int32_t n) {
    ReconClassRegistry* registry = ReconClassRegistry::GetOrCreate();
    return registry ? registry->Get(n) : cRefPtr<ReconClass>();
}
