#pragma once
// The tokenizer of the engine's hand-written text formats (scene, cut-scene, options and
// property-tree files): the whole text is held in memory and cut into tokens by the rules of
// cLexerBase.
#include "core/ByteBuffer.h"
#include "core/text/LexerBase.h"

#include <cstdint>

class cFile;

class cTextLexer : public cLexerBase {
public:
    // Opens name through the file system for reading and reads it whole; extraSeparators may be
    // null. A name that cannot be opened or read gives a lexer at its end: every token is empty.
    cTextLexer(const cString& name, const char* extraSeparators);
    // Reads an open file whole from its current position; the source is named "unknown file".
    cTextLexer(cFile* file, const char* extraSeparators);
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
    void ReadWhole(cFile* file);
    void Hold(cByteBuffer* held);

    cRefPtr<cByteBuffer> buffer;
    const char* data = nullptr;
    int32_t size = 0;
    int32_t position = 0;
};
