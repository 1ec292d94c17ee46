#pragma once
// The tokenizer of the engine's hand-written text formats (scene, cut-scene, options and
// property-tree files): the whole text is held in memory and cut into tokens by the rules of
// cLexerBase.
#include "core/text/LexerBase.h"

#include <cstdint>
#include <memory>

class cTextLexer : public cLexerBase {
public:
    // Reads a copy of size bytes of text; extraSeparators may be null.
    cTextLexer(const char* text, int32_t size, const char* extraSeparators);

    // Index of the next byte to read and the size of the text, for progress reports.
    int32_t Position() const { return position; }
    int32_t Size() const { return size; }

protected:
    bool ReadByte(char& c) override;

private:
    std::unique_ptr<char[]> ownedData;
    const char* data = nullptr;
    int32_t size = 0;
    int32_t position = 0;
};
