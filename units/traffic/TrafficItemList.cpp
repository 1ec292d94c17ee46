#include "units/traffic/TrafficItemList.h"

#include "core/DebugLog.h"
#include "core/text/LexerBase.h"
#include "script/proptree/PropTree.h"
#include "world/GameWorld.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"
#include "world/paths/PathBase.h"

#include <strings.h>

namespace {

bool AtEnd(cLexerBase& lexer, const char* token) {
    return token[0] == '\0' && !lexer.IsQuoted();
}

bool Is(const char* token, const char* word) {
    return strcasecmp(token, word) == 0;
}

} // namespace

TrafficItemList* GetTrafficItemList() {
    return TrafficItemList::GetOrCreate();
}

PathBase* GetPathByEntityName(const char* name) {
    if (!name || !name[0] || !g_World || !g_World->worldObjects) return nullptr;
    return GetEntityPath(FindEntityInLists(g_World->worldObjects.get(), name));
}

bool TrafficItemList::Fail(cLexerBase& lexer, const char* what) {
    DebugPrintf("%s(%d): traffic section: %s", lexer.FileName().CStr(), static_cast<int>(lexer.Line()), what);
    return false;
}

bool TrafficItemList::Read(cLexerBase& lexer) {
    if (!lexer.Expect("{")) return Fail(lexer, "\"{\" expected");
    int32_t depth = 1;
    while (depth > 0) {
        const char* token = lexer.NextToken();
        if (AtEnd(lexer, token)) return Fail(lexer, "the text ends inside the section");
        if (!lexer.IsQuoted() && Is(token, "item")) {
            if (!ReadItem(lexer)) return false;
            continue;
        }
        lexer.Accept();
        if (lexer.IsQuoted()) continue;
        if (Is(token, "{")) ++depth;
        if (Is(token, "}")) --depth;
    }
    return true;
}

bool TrafficItemList::ReadItem(cLexerBase& lexer) {
    if (!lexer.Expect("item")) return Fail(lexer, "\"item\" expected");
    const char* nameToken = lexer.NextToken();
    if (AtEnd(lexer, nameToken)) return Fail(lexer, "an item is cut");
    const cString itemName(nameToken);
    lexer.Accept();
    if (!lexer.Expect("{") || !lexer.Expect("path") || !lexer.Expect("="))
        return Fail(lexer, "an item needs \"{ path = name\"");
    const char* pathName = lexer.NextToken();
    if (AtEnd(lexer, pathName)) return Fail(lexer, "an item is cut");
    auto item = std::make_unique<TrafficParams>(TrafficParams::SceneDefaults());
    item->path = GetPathByEntityName(pathName);
    lexer.Accept();
    TrafficParams* added = item.get();
    items.push_back(std::move(item));
    names.push_back(itemName);
    if (lexer.TryExpect("properties")) {
        CPropTree properties;
        if (!properties.Parse(lexer, false, nullptr)) return Fail(lexer, "bad item properties");
        added->ReadProperties(properties);
    }
    if (!lexer.Expect("}")) return Fail(lexer, "\"}\" expected after an item");
    return true;
}

void TrafficItemList::Remove(const TrafficParams* item) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == item) {
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
            names.erase(names.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}
