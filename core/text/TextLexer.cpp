#include "core/text/TextLexer.h"

#include <cstring>

cTextLexer::cTextLexer(const char* text, int32_t size, const char* extraSeparators)
    : cLexerBase(extraSeparators, cString()) {
    if (text && size > 0) {
        ownedData.reset(new char[static_cast<size_t>(size)]);
        std::memcpy(ownedData.get(), text, static_cast<size_t>(size));
        data = ownedData.get();
        this->size = size;
    }
}

bool cTextLexer::ReadByte(char& c) {
    if (position >= size) return false;
    c = data[position++];
    return true;
}
