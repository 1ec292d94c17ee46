#include "core/text/TextLexer.h"

#include "core/ByteStream.h"

#include <cstring>

cTextLexer::cTextLexer(cByteStream* stream, const char* extraSeparators, const cString& name)
    : cLexerBase(extraSeparators, name) {
    ReadWhole(stream);
}

cTextLexer::cTextLexer(cByteBuffer* buffer, const char* sourceName) : cLexerBase(nullptr, cString(sourceName)) {
    Hold(buffer);
}

cTextLexer::cTextLexer(const char* text, int32_t size, const char* extraSeparators)
    : cLexerBase(extraSeparators, cString()) {
    if (!text || size <= 0) return;
    cRefPtr<cByteBuffer> copy;
    copy.Attach(cByteBuffer::Create(size));
    if (!copy) return;
    std::memcpy(copy->Data(), text, static_cast<size_t>(size));
    Hold(copy.Get());
}

void cTextLexer::ReadWhole(cByteStream* stream) {
    if (!stream) return;
    // The size comes from the stream; one that delivers fewer bytes is read as far as it goes.
    int64_t fileSize = stream->GetSize64();
    if (fileSize <= 0 || fileSize > INT32_MAX) return;
    cRefPtr<cByteBuffer> whole;
    whole.Attach(cByteBuffer::Create(static_cast<int32_t>(fileSize)));
    if (!whole) return;
    uint32_t count = 0;
    stream->Read(whole->Data(), static_cast<uint32_t>(fileSize), &count);
    Hold(whole.Get());
    size = static_cast<int32_t>(count);
}

void cTextLexer::Hold(cByteBuffer* held) {
    buffer.Assign(held);
    data = held ? reinterpret_cast<const char*>(held->Data()) : nullptr;
    size = held ? held->Size() : 0;
}

bool cTextLexer::ReadByte(char& c) {
    if (position >= size) return false;
    c = data[position++];
    return true;
}
