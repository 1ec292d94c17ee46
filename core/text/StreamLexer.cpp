#include "core/text/StreamLexer.h"

#include "core/ByteStream.h"

cStreamLexer::cStreamLexer(cByteStream* source, const char* extraSeparators, const cString& name)
    : cLexerBase(extraSeparators, name), stream(source) {}

bool cStreamLexer::ReadByte(char& c) {
    if (!stream) return false;
    uint32_t count = 0;
    stream->Read(&c, 1, &count);
    return count == 1;
}
