#pragma once
// Minimal: the traffic section of a scene file is passed over by counting braces; the items, their
// paths and properties are not kept.
//
// The ambient traffic of a scene: items that move along the scene's paths.
#include "core/Singleton.h"

class cLexerBase;

class TrafficItemList : public cSingleton<TrafficItemList> {
public:
    void Clear() { count = 0; }
    // Reads the section after its "traffic" keyword: "{" { "item" name "{" ... "}" } "}".
    void Read(cLexerBase& lexer);
    // The items read since the last Clear.
    int count = 0;
};

TrafficItemList* GetTrafficItemList();
