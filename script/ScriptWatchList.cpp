#include "script/ScriptWatchList.h"

#include "files/FileSystem.h"
#include "script/ScriptContext.h"
#include "script/ScriptTableText.h"
#include "script/ScriptValue.h"

#include <string>

namespace {

std::string ValueText(const cScriptValue& value) {
    cString text;
    ScriptTableWriteValue(text, value);
    return text.CStr();
}

} // namespace

void cScriptWatchList::Add(const cString& name) {
    RemoveNoCase(watches, name);
    watches.push_back(name);
}

void cScriptWatchList::Remove(const cString& name) {
    RemoveNoCase(watches, name);
}

void cScriptWatchList::LoadWatchFile(cScriptContext& context) {
    cFileSystem* fs = GetFileSystem();
    if (!fs || !fs->FileExists(cString(kWatchFile))) return;
    context.RunFileAll(cString(kWatchFile), false);
    for (const char* list : {"__AddWatch", "__RemoveWatch"}) {
        const cScriptValue table = context.Globals().Field(list);
        cScriptValue key, value;
        for (bool more = table.First(key, value); more; more = table.Next(key, value)) {
            const char* text = value.IsString() ? value.ToString() : nullptr;
            if (!text) continue;
            if (list[2] == 'A')
                Add(cString(text));
            else
                Remove(cString(text));
        }
    }
    context.DoString("__AddWatch = nil\n__RemoveWatch = nil\n__PerfAnalyzer = nil\n");
}

cString cScriptWatchList::BuildWatchText(cScriptContext& context) const {
    std::string text;
    for (const cString& watch : watches) {
        text += watch.CStr();
        cScriptValue value;
        bool found = false;
        context.Globals().FieldPath(value, watch.CStr(), found);
        if (!found) {
            text += ": invalid\n";
        } else if (value.IsTable()) {
            text += ": table (";
            text += ScriptTableSummary(value, 3).CStr();
            text += ")\n";
        } else if (value.IsLightUserdata()) {
            uint16_t id = 0;
            cString name;
            const void* pointer = value.ToUserdata();
            if (pointer && objectLookup && objectLookup(pointer, id, name))
                text += ": ptr->" + std::to_string(id) + " (" + name.CStr() + ")\n";
            else
                text += ": ptr->x (invalid)\n";
        } else {
            text += ": " + ValueText(value) + "\n";
        }
    }
    return cString(text.c_str());
}

cString ScriptTableSummary(const cScriptValue& table, int32_t limit) {
    std::string text = "{";
    cScriptValue key, value;
    bool more = table.First(key, value);
    for (; more; more = table.Next(key, value)) {
        if (limit == 0) break;
        text += ValueText(key) + "=";
        text += value.IsTable() ? "{...}" : ValueText(value);
        text += ",";
        --limit;
    }
    if (limit == 0) text += "...";
    text += "}";
    return cString(text.c_str());
}
