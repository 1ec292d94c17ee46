#pragma once
// A text lexer that reads an open file one byte at a time, for small definition files read once
// (the language list, sound definitions, flag profiles). It gives exactly the tokens of cTextLexer
// (the rules are cLexerBase's) without holding the file's contents.
#include "core/String.h"
#include "core/text/LexerBase.h"

class cByteStream;

class cStreamLexer : public cLexerBase {
public:
    // Reads source from its current position; the caller keeps it open for the lexer's life.
    // extraSeparators may be null; name is the source's name for messages. A null source (a file
    // that could not be opened) gives a lexer at its end: every token is empty.
    cStreamLexer(cByteStream* source, const char* extraSeparators, const cString& name = cString());

    bool HasFile() const { return stream != nullptr; }

protected:
    bool ReadByte(char& c) override;

private:
    cByteStream* stream = nullptr;
};

// The name the sound and property code knows this lexer by.
using cTextTokenizer = cStreamLexer;
