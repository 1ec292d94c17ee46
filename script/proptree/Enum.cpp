#include "script/proptree/Enum.h"

#include "core/DebugLog.h"
#include "core/text/LexerBase.h"
#include "core/text/TextHelpers.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "script/proptree/PropText.h"

#include <algorithm>
#include <climits>
#include <string>

CEnum::CEnum() : kind("E") {}

void CEnum::SetName(const char* text) {
    name = cString(TruncatedText(text, kNameSize - 1).c_str());
}

void CEnum::Add(const char* enumerator, int32_t id) {
    const cNameKey key(enumerator);
    if (enumerators.Find(key)) {
        DebugPrintf("CEnum %s:Duplicated ID %s (%d)", name.CStr(), key.text, id);
        return;
    }
    lowestId = std::min(lowestId, id);
    highestId = std::max(highestId, id);
    enumerators.Insert(key, id);
}

void CEnum::AddNext(const char* enumerator) {
    const int32_t id = (highestId < 0 || highestId == INT32_MAX) ? 0 : highestId + 1;
    Add(enumerator, id);
}

bool CEnum::IdOf(const char* enumerator, int32_t& id) const {
    const auto* entry = enumerators.Find(enumerator);
    id = entry ? entry->value : 0;
    return entry != nullptr;
}

bool CEnum::Has(const char* enumerator) const {
    return enumerators.Find(enumerator) != nullptr;
}

const char* CEnum::NameOf(int32_t id) const {
    const char* found = nullptr;
    enumerators.ForEach([&](const auto& entry) {
        if (!found && entry.value == id) found = entry.name.CStr();
    });
    return found;
}

void CEnum::LoadFromScript(const char* tableName, cScriptContext* context) {
    SetName(tableName);
    kind = cString("LUA_S");
    if (!context || !context->State()) return;
    const cScriptValue table = context->Globals().FieldString(name);
    if (!table.IsTable()) return;
    cScriptValue key, record;
    for (bool more = table.First(key, record); more; more = table.Next(key, record)) {
        const cString enumerator = record.Field("Name").ToText();
        Add(enumerator.CStr(), key.ToInt());
    }
}

bool CEnum::Parse(cLexerBase& lexer) {
    if (!lexer.PeekIs("}")) {
        do {
            if (AtTextEnd(lexer)) {
                ReportTextError(lexer, "the text ends inside the enum block");
                return false;
            }
            const std::string enumerator = TruncatedText(lexer.NextToken(), kEnumeratorSize - 1);
            lexer.Accept();
            lexer.Expect("=");
            bool ok = false;
            const int32_t id = lexer.ReadInt(ok);
            if (lexer.PeekIs(";")) lexer.Accept();
            Add(enumerator.c_str(), id);
        } while (!lexer.PeekIs("}"));
    }
    lexer.Expect("}");
    return true;
}

void CEnum::GetNames(cStringArray& names, bool sort) const {
    names.Resize(0);
    enumerators.ForEach([&](const auto& entry) { names.Add(entry.name); });
    if (sort && names.Count() > 1) {
        cString* first = &names[0];
        std::sort(first, first + names.Count(),
                  [](const cString& a, const cString& b) { return StrCmpNoCaseNull(a.CStr(), b.CStr()) < 0; });
    }
}
