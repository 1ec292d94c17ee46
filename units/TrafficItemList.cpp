#include "units/TrafficItemList.h"

#include "core/text/LexerBase.h"

#include <strings.h>

TrafficItemList* GetTrafficItemList() {
    return TrafficItemList::GetOrCreate();
}

void TrafficItemList::Read(cLexerBase& lexer) {
    if (!lexer.TryExpect("{")) return;
    int depth = 1;
    while (depth > 0) {
        const char* token = lexer.NextToken();
        if (token[0] == '\0' && !lexer.IsQuoted()) return;
        lexer.Accept();
        if (lexer.IsQuoted()) continue;
        if (depth == 1 && strcasecmp(token, "item") == 0) ++count;
        if (token[0] == '{' && token[1] == '\0') ++depth;
        if (token[0] == '}' && token[1] == '\0') --depth;
    }
}
