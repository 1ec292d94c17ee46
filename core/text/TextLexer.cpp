#include "core/text/TextLexer.h"

#include "files/File.h"
#include "files/FileSystem.h"

#include <cstring>

cTextLexer::cTextLexer(const cString& name, const char* extraSeparators) : cLexerBase(extraSeparators, name) {
    cFileSystem* fileSystem = GetFileSystem();
    cFile* file = fileSystem ? fileSystem->OpenFile(name, kLexerOpenMode) : nullptr;
    ReadWhole(file);
    ReleaseRef(file);
}

cTextLexer::cTextLexer(cFile* file, const char* extraSeparators) : cLexerBase(extraSeparators, cString()) {
    ReadWhole(file);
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

void cTextLexer::ReadWhole(cFile* file) {
    if (!file) return;
    // The size comes from the file; a file that delivers fewer bytes is read as far as it goes.
    int64_t fileSize = file->GetSize64();
    if (fileSize <= 0 || fileSize > INT32_MAX) return;
    cRefPtr<cByteBuffer> whole;
    whole.Attach(cByteBuffer::Create(static_cast<int32_t>(fileSize)));
    if (!whole) return;
    uint32_t count = 0;
    file->Read(whole->Data(), static_cast<uint32_t>(fileSize), &count);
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
