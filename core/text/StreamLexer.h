#pragma once
// A text lexer that keeps its file open and reads it one byte at a time, for small definition
// files read once (the language list, sound definitions, flag profiles). It gives exactly the
// tokens of cTextLexer (the rules are cLexerBase's) without holding the file's contents.
#include "core/String.h"
#include "core/text/LexerBase.h"

class cFile;

class cStreamLexer : public cLexerBase {
public:
    // Opens name through the file system for reading; extraSeparators may be null. A name that
    // cannot be opened gives a lexer at its end: every token is empty.
    cStreamLexer(const cString& name, const char* extraSeparators);
    ~cStreamLexer() override;

    bool HasFile() const { return file != nullptr; }

protected:
    bool ReadByte(char& c) override;

private:
    cFile* file = nullptr;
};

// The name the sound and property code knows this lexer by.
using cTextTokenizer = cStreamLexer;
