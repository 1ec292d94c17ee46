#pragma once
// The tokenizer of the engine's hand-written text formats (scene, cut-scene, options and
// property-tree files): the whole text is held in memory and cut into tokens by the rules of
// cLexerBase.
#include "core/ByteBuffer.h"
#include "core/text/LexerBase.h"

#include <cstdint>

class cByteStream;

class cTextLexer : public cLexerBase {
public:
    // Reads an open stream whole from its current position; the caller may close it once the
    // lexer is made. extraSeparators may be null; name is the source's name for messages ("unknown
    // file" when empty). A null stream (a file that could not be opened) or one that cannot be read
    // gives a lexer at its end: every token is empty.
    cTextLexer(cByteStream* stream, const char* extraSeparators, const cString& name = cString());
    // Reads a buffer without copying it, keeping a reference to it; separators are just ";".
    explicit cTextLexer(cByteBuffer* buffer, const char* sourceName = nullptr);
    // Reads a copy of size bytes of text.
    cTextLexer(const char* text, int32_t size, const char* extraSeparators);

    // Index of the next byte to read and the size of the text, for progress reports.
    int32_t Position() const { return position; }
    int32_t Size() const { return size; }

protected:
    bool ReadByte(char& c) override;

private:
    void ReadWhole(cByteStream* stream);
    void Hold(cByteBuffer* held);

    cRefPtr<cByteBuffer> buffer;
    const char* data = nullptr;
    int32_t size = 0;
    int32_t position = 0;
};
