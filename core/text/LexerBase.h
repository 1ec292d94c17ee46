#pragma once
// The token rules shared by the engine's two text lexers: cTextLexer reads from a whole file held
// in memory, cStreamLexer one byte at a time from an open file. Only the byte source differs, so
// both give exactly the same tokens, line counts and look-ahead behaviour.
//
// Tokens are read with one token of look-ahead: NextToken produces a token and keeps it pending
// until the caller accepts it, so a parser can test a token and leave it for the next rule.
// Whitespace is blank, tab, carriage return, line feed and comma; "//" and "/* */" comments are
// skipped between tokens; a double quote starts a string running to the next double quote (no
// escapes); each character of the separator set (";" plus the caller's extras) is a token of its
// own; any other run of characters up to whitespace or a separator is a word.
#include "core/String.h"

#include <cstdint>
#include <string>

// The mode in which the lexers' files are opened: read access to an existing file (devices read
// only the low four bits).
constexpr uint32_t kLexerOpenMode = 50;

class cLexerBase {
public:
    // A token holds at most kTokenSize - 1 characters; the rest of a longer one is dropped.
    static constexpr int32_t kTokenSize = 1024;

    virtual ~cLexerBase() = default;
    cLexerBase(const cLexerBase&) = delete;
    cLexerBase& operator=(const cLexerBase&) = delete;

    // The look-ahead character, read when none is held; 0 at the end.
    char PeekChar();
    // Consumes the look-ahead character and reads the next one.
    char NextChar();
    // The pending token, reading a new one when none is pending; empty at the end of the input.
    const char* NextToken();
    // Copies the pending token to the last accepted one and stops it being pending.
    void Accept();
    // Consumes whitespace up to the next other character or the end.
    void SkipWhitespace();

    // When the token equals word (ignoring case): Accept and true; else SkipWhitespace, false.
    bool Expect(const char* word);
    // When the token equals word (ignoring case): Accept and true; else false, nothing skipped.
    bool TryExpect(const char* word);
    bool AcceptIf(const char* word) { return TryExpect(word); }
    // Whether the token equals word (ignoring case); nothing is accepted.
    bool PeekIs(const char* word);

    // Accepts and returns the token when the input had not ended before it and the token is not
    // empty or was quoted; otherwise SkipWhitespace and the (still pending) token.
    const char* NextTokenOrLine();
    // Accepts and returns a non-empty token with ok set; otherwise ok clear, SkipWhitespace and
    // the pending token.
    const char* ReadNonEmpty(bool& ok);
    const char* ReadText(bool& ok) { return ReadNonEmpty(ok); }

    // Number readers: the token parsed as the C library's "%d" or "%f" would (leading blanks, a
    // sign and a prefix of the token). Success accepts the token; failure runs SkipWhitespace,
    // clears ok and leaves the token pending.
    int32_t ReadInt(bool& ok);
    float ReadFloat(bool& ok);
    // An integer token that is 0 or 1; anything else fails.
    bool ReadBool(bool& ok);

    // Whether the token parses as a number; nothing is accepted.
    bool IsIntNext();
    bool IsFloatNext();
    bool IsInt() { return IsIntNext(); }
    bool IsFloat() { return IsFloatNext(); }

    // Look-ahead readers that never accept or skip.
    const char* PeekNonEmpty(bool& ok);
    int32_t PeekInt(bool& ok);
    float PeekFloat(bool& ok);
    bool PeekBool(bool& ok);

    const char* Token() const { return token; }
    const char* LastAccepted() const { return lastAccepted; }
    bool IsQuoted() const { return quoted; }
    bool IsTokenPending() const { return tokenPending; }
    bool AtEnd() const { return atEnd; }
    bool AtEndBeforeToken() const { return atEndBeforeToken; }
    // Line feeds read so far.
    int32_t Line() const { return line; }
    // The name of the file being read, or "unknown file".
    const cString& FileName() const { return fileName; }

protected:
    // separators: the extra one-character tokens besides ";", or null; name: the source's name,
    // "unknown file" when empty.
    cLexerBase(const char* extraSeparators, const cString& name);
    // The next byte of the source; false at its end.
    virtual bool ReadByte(char& c) = 0;

private:
    bool IsSeparator(char c) const;
    void AppendToToken(char c);
    bool ParseInt(int32_t& value);
    bool ParseFloat(float& value);

    char token[kTokenSize] = {};
    char lastAccepted[kTokenSize] = {};
    int32_t tokenLength = 0;
    bool tokenPending = false;
    bool quoted = false;
    char previousChar = 0;
    char currentChar = 0;
    bool currentValid = false;
    bool atEnd = false;
    bool atEndBeforeToken = false;
    std::string separators;
    int32_t line = 0;
    cString fileName;
};
