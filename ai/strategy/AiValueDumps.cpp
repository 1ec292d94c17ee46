#include "ai/strategy/AiValueDumps.h"

#include "ai/AiGroup.h"
#include "ai/HighLvlAI.h"
#include "ai/HighLvlAIGlobalsStore.h"
#include "ai/strategy/AiUnitDesc.h"
#include "ai/strategy/ComposeAttackGroup.h"
#include "ai/strategy/UnitCollection.h"
#include "ai/strategy/VehicleVsTable.h"
#include "core/DebugLog.h"
#include "core/random/RandomThreads.h"
#include "core/text/AppendFormat.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "units/BulletClass.h"
#include "units/classes/IdReplacementTable.h"
#include "units/classes/VehicleClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/devices/DeviceClass.h"
#include "units/devices/FireMode.h"
#include "world/entity/Entity.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

constexpr int32_t kWeaponPlatform = 32;
// Type selectors look at the class indices below this.
constexpr int32_t kSelectableClasses = 256;
constexpr size_t kNameField = 40;

cScriptValue VehicleClassTable() {
    cScriptContext* context = GetGameScriptContext();
    return context ? context->Globals().Field("VehicleClass") : cScriptValue();
}

bool IsClassEntry(int32_t index) {
    return index >= 0 && VehicleClassTable().Index(index).IsTable();
}

// The class of an index whose entry is a table; null otherwise.
const MVehicleClass* ClassAt(int32_t index) {
    return IsClassEntry(index) ? GetVehicleClass(index, false) : nullptr;
}

const char* NameOf(const MVehicleClass* c) {
    return c ? c->Name().CStr() : "";
}

bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == '-';
}

// The items of a list: the text trimmed of blanks, commas and hyphens at both ends, split at
// commas, each item with its leading blanks, commas and hyphens skipped.
std::vector<std::string> SplitItems(const std::string& selector) {
    size_t begin = 0;
    size_t end = selector.size();
    while (begin < end && IsSeparator(selector[begin]))
        ++begin;
    while (end > begin && IsSeparator(selector[end - 1]))
        --end;
    std::vector<std::string> items;
    size_t at = begin;
    while (at < end) {
        size_t comma = selector.find(',', at);
        if (comma == std::string::npos || comma > end) comma = end;
        size_t first = at;
        while (first < comma && IsSeparator(selector[first]))
            ++first;
        if (first < comma) items.push_back(selector.substr(first, comma - first));
        at = comma + 1;
    }
    return items;
}

// A decimal number at the start of the text; false without a digit.
bool ReadNumber(const char*& text, int32_t& out) {
    while (*text == ' ' || *text == '\t')
        ++text;
    if (!std::isdigit(static_cast<unsigned char>(*text))) return false;
    long value = 0;
    while (std::isdigit(static_cast<unsigned char>(*text))) {
        value = std::min(value * 10 + (*text - '0'), 1L << 30);
        ++text;
    }
    out = static_cast<int32_t>(value);
    return true;
}

// The words of a selector text: '(', ')' and ',' count as blanks.
std::vector<std::string> SelectorWords(std::string selector) {
    for (char& c : selector)
        if (c == '(' || c == ')' || c == ',') c = ' ';
    std::istringstream in(selector);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The type code of a unit type name, without regard to case; -1 for none.
int32_t TypeCodeOfName(const std::string& name) {
    for (int32_t code = 0; code < EntityType::kCount; ++code) {
        const char* typeName = EntityTypeName(code);
        if (std::strlen(typeName) != name.size()) continue;
        bool same = true;
        for (size_t i = 0; same && i < name.size(); ++i)
            same = std::toupper(static_cast<unsigned char>(name[i])) == typeName[i];
        if (same) return code;
    }
    return -1;
}

// The classes a selector names, by index.
std::vector<const MVehicleClass*> SelectClasses(const std::string& selector, bool all) {
    std::vector<const MVehicleClass*> out;
    const char* text = selector.c_str();
    int32_t index = 0;
    if (ReadNumber(text, index) && *text == '\0') {
        if (const MVehicleClass* c = ClassAt(index)) out.push_back(c);
        return out;
    }
    const int32_t type = TypeCodeOfName(selector);
    if (type < 0) return out;
    cIdReplacementTable* ids = GetIdReplacementTable();
    for (int32_t i = 0; i < kSelectableClasses; ++i) {
        if (!all && !ids->GetClassSlot(i)) continue;
        const MVehicleClass* c = ClassAt(i);
        if (c && c->IsKindOf(type)) out.push_back(c);
    }
    return out;
}

// The 40-character name column of a dump row.
std::string NameField(const char* name) {
    std::string field = "  - ";
    field += name;
    field.append(48, ' ');
    field.resize(kNameField);
    return field;
}

// The ordnance the equipment's first device fires, named for a column header.
std::string EquipmentColumnName(const MVehicleClass* c, int32_t equipment) {
    if (equipment != 0) {
        const MEquipment* items = c->GetEquipment(equipment);
        const MDeviceClass* device =
            items && !items->empty() ? GetDeviceClass(items->front().mountClass, false) : nullptr;
        const MFireMode* mode = device && device->IsKindOf(kWeaponPlatform) ? device->GetDefaultFireMode() : nullptr;
        if (mode && mode->bulletClass) return mode->bulletClass->Name().CStr();
    }
    return "No Equipment";
}

struct DumpRow {
    std::string name;
    int32_t neutral = 0;
    std::vector<float> values;
    std::vector<float> weighted;
};

// Largest first weighted value first; rows whose first value is at most 0.001 are dropped.
void SortRows(std::vector<DumpRow>& rows) {
    std::erase_if(rows, [](const DumpRow& row) { return row.values.empty() || !(row.values[0] > 0.001f); });
    std::stable_sort(rows.begin(), rows.end(),
                     [](const DumpRow& a, const DumpRow& b) { return a.weighted[0] > b.weighted[0]; });
}

// The target class's flags to rate it with: enemy, and neutral too for a command building.
std::vector<int32_t> TargetFlags(const MVehicleClass* target) {
    if (target->IsKindOf(EntityType::kCommandBuilding)) return {0, 1};
    return {0};
}

float TypeWeight(const MVehicleClass* target) {
    return HighLvlAI::GetUnitTypeWeight(target->GetTypeId());
}

struct Selection {
    std::string attackerText;
    std::string targetText;
    std::vector<const MVehicleClass*> attackers;
    std::vector<const MVehicleClass*> targets;
};

Selection Select(const std::string& selector) {
    Selection s;
    const std::vector<std::string> words = SelectorWords(selector);
    if (words.size() > 0) s.attackerText = words[0];
    if (words.size() > 1) s.targetText = words[1];
    const bool all = words.size() > 2 && words[2].rfind("all", 0) == 0;
    s.attackers = SelectClasses(s.attackerText, all);
    s.targets = SelectClasses(s.targetText, all);
    return s;
}

void WriteFile(const std::string& name, const std::string& text) {
    std::FILE* file = std::fopen(name.c_str(), "w");
    if (!file) {
        DebugPrintf("AI dump: cannot write %s", name.c_str());
        return;
    }
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

} // namespace

void ParseClassEquipmentList(const std::string& selector, std::vector<int32_t>& classes,
                             std::vector<int32_t>& equipments, std::string& messages) {
    for (const std::string& item : SplitItems(selector)) {
        const char* text = item.c_str();
        int32_t index = -1;
        if (!ReadNumber(text, index)) {
            messages += "invalid vehicle class index: " + item + "\n";
            continue;
        }
        int32_t equipment = 0;
        while (*text == ' ' || *text == '\t')
            ++text;
        if (*text == '-') {
            ++text;
            ReadNumber(text, equipment);
        }
        const MVehicleClass* c = ClassAt(index);
        if (!c) {
            AppendFormat(messages, "invalid vehicle class index: %d\n", index);
            continue;
        }
        if (equipment > c->GetEquipmentCount()) {
            AppendFormat(messages, "invalid equipment index: %d for vehicle class: %s (%d)\n", equipment, NameOf(c),
                         index);
            continue;
        }
        classes.push_back(index);
        equipments.push_back(equipment);
    }
}

void ParseClassList(const std::string& selector, std::vector<int32_t>& classes, std::vector<int32_t>& equipments,
                    std::string& messages) {
    for (const std::string& item : SplitItems(selector)) {
        const char* text = item.c_str();
        int32_t index = -1;
        const MVehicleClass* c = ReadNumber(text, index) ? ClassAt(index) : nullptr;
        if (!c) {
            messages += "invalid vehicle class index: " + (index < 0 ? item : std::to_string(index)) + "\n";
            continue;
        }
        classes.push_back(index);
        equipments.push_back(c->defaultEquipment);
    }
}

std::string VehicleVsTableText(const std::string& selector) {
    std::string text = selector + "\n\n";
    std::vector<int32_t> classes;
    std::vector<int32_t> equipments;
    std::string messages;
    ParseClassEquipmentList(selector, classes, equipments, messages);
    text += messages + "\n";
    for (size_t i = 0; i < classes.size(); ++i)
        AppendFormat(text, "%6d-%d : %s\n", classes[i], equipments[i],
                     GetClassEquipmentName(ClassAt(classes[i]), equipments[i]).CStr());
    text += "\n        ";
    for (size_t i = 0; i < classes.size(); ++i)
        AppendFormat(text, "%6d-%d", classes[i], equipments[i]);
    text += "\n";
    for (size_t i = 0; i < classes.size(); ++i) {
        const MVehicleClass* attacker = ClassAt(classes[i]);
        AppendFormat(text, "%6d-%d", classes[i], equipments[i]);
        for (size_t j = 0; j < classes.size(); ++j) {
            const MVehicleClass* target = ClassAt(classes[j]);
            for (int32_t flag : TargetFlags(target))
                AppendFormat(text, "%8.3f", BuildVehicleVsTable(attacker, equipments[i], target, flag));
        }
        text += "\n";
    }
    return text;
}

std::string VehicleVsTableToText(const std::string& selector) {
    if (!VehicleClassTable().IsTable()) return {};
    const Selection s = Select(selector);
    std::string text;
    AppendFormat(text, "    %s  VS  %s \n", s.attackerText.c_str(), s.targetText.c_str());
    for (const MVehicleClass* attacker : s.attackers) {
        AppendFormat(text, "\n  %s against: \n", NameOf(attacker));
        std::vector<int32_t> columns;
        const int32_t count = attacker->GetEquipmentCount();
        columns.push_back(count > 0 ? attacker->defaultEquipment : 0);
        for (int32_t e = 0; e <= count; ++e)
            if (e != columns[0]) columns.push_back(e);
        if (count > 0) {
            text.append(50, ' ');
            for (int32_t e : columns)
                AppendFormat(text, " %16s ", EquipmentColumnName(attacker, e).c_str());
            text += "\n";
        }
        std::vector<DumpRow> rows;
        for (const MVehicleClass* target : s.targets)
            for (int32_t flag : TargetFlags(target)) {
                DumpRow row{NameOf(target), flag, {}, {}};
                for (int32_t e : columns) {
                    const float value = BuildVehicleVsTable(attacker, e, target, flag);
                    row.values.push_back(value);
                    row.weighted.push_back(value * TypeWeight(target));
                }
                rows.push_back(row);
            }
        SortRows(rows);
        for (const DumpRow& row : rows) {
            text += NameField(row.name.c_str());
            AppendFormat(text, " %s:   ", row.neutral ? "neutral" : "enemy  ");
            for (size_t k = 0; k < row.values.size(); ++k)
                AppendFormat(text, " %6.2f (%6.2f),  ", row.values[k], row.weighted[k]);
            text += "\n";
        }
    }
    return text;
}

std::string VehicleVsTableFromText(const std::string& selector) {
    if (!VehicleClassTable().IsTable()) return {};
    const Selection s = Select(selector);
    std::string text;
    AppendFormat(text, "    %s  VS  %s \n", s.attackerText.c_str(), s.targetText.c_str());
    for (const MVehicleClass* target : s.targets) {
        const bool building = target->IsKindOf(EntityType::kCommandBuilding);
        for (int32_t flag : TargetFlags(target)) {
            AppendFormat(text, "\n  %s %s target weight from: \n", NameOf(target),
                         building ? (flag ? "neutral" : "enemy") : "");
            std::vector<DumpRow> rows;
            for (const MVehicleClass* attacker : s.attackers) {
                const float value = BuildVehicleVsTable(attacker, attacker->defaultEquipment, target, flag);
                rows.push_back({NameOf(attacker), flag, {value}, {value * TypeWeight(target)}});
            }
            SortRows(rows);
            for (const DumpRow& row : rows) {
                text += NameField(row.name.c_str());
                AppendFormat(text, ":    %6.2f (%6.2f)\n", row.values[0], row.weighted[0]);
            }
        }
    }
    return text;
}

std::string DumpFileNamePart(const std::string& text) {
    std::string out;
    for (char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') out += c;
    return out;
}

void DumpVehicleVsTable(const std::string& selector) {
    WriteFile("aiVStable.txt", VehicleVsTableText(selector));
}

void DumpVehicleVsTableTo(const std::string& selector) {
    const Selection s = Select(selector);
    WriteFile("aiVStable_" + DumpFileNamePart(s.attackerText) + "_to_" + DumpFileNamePart(s.targetText) + ".txt",
              VehicleVsTableToText(selector));
}

void DumpVehicleVsTableFrom(const std::string& selector) {
    const Selection s = Select(selector);
    WriteFile("aiVStable_" + DumpFileNamePart(s.attackerText) + "_from_" + DumpFileNamePart(s.targetText) + ".txt",
              VehicleVsTableFromText(selector));
}

void DumpAiGroupsTargetValue(const std::string& selector) {
    const std::vector<std::string> words = SelectorWords(selector);
    if (words.size() < 2) return;
    const AiGroup* first = AiGroup::FindById(std::atoi(words[0].c_str()));
    const AiGroup* second = AiGroup::FindById(std::atoi(words[1].c_str()));
    if (!first || !second) return;
    const int32_t previous = GetCurrentAiPlayerSlot();
    SetCurrentAiPlayerSlot(std::max(first->playerIndex, 0));
    std::string text;
    AiGroupVsAiGroupValue(*first, *second, false, -1.0f, &text, false, 1.0f);
    SetCurrentAiPlayerSlot(previous);
    WriteFile("aiGroupsTargetValue.txt", text);
}

std::string TestComposeAttackGroup(const std::string& selector) {
    std::vector<std::string> fields;
    for (size_t at = 0;;) {
        const size_t semicolon = selector.find(';', at);
        fields.push_back(selector.substr(at, semicolon == std::string::npos ? std::string::npos : semicolon - at));
        if (semicolon == std::string::npos) break;
        at = semicolon + 1;
    }
    if (fields.size() < 3) return "invalid parameter sequence";
    std::string report;
    std::vector<int32_t> available;
    std::vector<int32_t> availableEquipments;
    ParseClassList(fields[0], available, availableEquipments, report);
    std::vector<int32_t> targetClasses;
    std::vector<int32_t> targetEquipments;
    ParseClassEquipmentList(fields[1], targetClasses, targetEquipments, report);
    const float resourceLimit = static_cast<float>(std::atof(fields[2].c_str()));
    const float overWeigh = fields.size() > 3 ? static_cast<float>(std::atof(fields[3].c_str())) : 1.0f;

    report += "- availableAttackerClasses:\n";
    std::vector<const MVehicleClass*> candidates;
    for (int32_t index : available) {
        const MVehicleClass* c = ClassAt(index);
        AppendFormat(report, "%d: %s cost: %d\n", index, GetClassEquipmentName(c, 0).CStr(), c->cost);
        candidates.push_back(c);
    }
    report += "- targetClasses:\n";
    const AiParamBlock& p = HighLvlAI::GetParams();
    std::vector<AiUnitDesc> targets;
    for (size_t i = 0; i < targetClasses.size(); ++i) {
        const MVehicleClass* c = ClassAt(targetClasses[i]);
        AppendFormat(report, "%d-%d: %s cost: %d\n", targetClasses[i], targetEquipments[i],
                     GetClassEquipmentName(c, targetEquipments[i]).CStr(), c->cost);
        AiUnitDesc desc;
        SetAiUnitDesc(desc, c, targetEquipments[i], HighLvlAI::GetUnitTypeWeight(c->GetTypeId()), 0,
                      RandomFloat(1, p.valueRandomMul[0], p.valueRandomMul[1]), false, 0.0f, 0.0f);
        targets.push_back(desc);
    }
    AppendFormat(report, "- resourceLimit: %g\n", resourceLimit);
    AppendFormat(report, "- overWeighFactor: %g\n", overWeigh);

    std::vector<AiUnitDesc> group;
    ComposeRequest request;
    request.resourceLimit = resourceLimit;
    request.resourcePoints = ClassListCost(candidates, overWeigh);
    request.allowMixing = true;
    request.distance = 100.0f;
    ComposeSkirmishAttackGroup(group, targets, candidates, request);
    report += "+ RESULT: attackerClasses:\n";
    for (const AiUnitDesc& member : group)
        report += std::string(GetClassEquipmentName(member.vehicleClass, member.equipment).CStr()) + "\n";
    return report;
}
