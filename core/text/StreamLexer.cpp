#include "core/text/StreamLexer.h"

#include "files/File.h"
#include "files/FileSystem.h"

cStreamLexer::cStreamLexer(const cString& name, const char* extraSeparators) : cLexerBase(extraSeparators, name) {
    if (cFileSystem* fileSystem = GetFileSystem()) file = fileSystem->OpenFile(name, kLexerOpenMode);
}

cStreamLexer::~cStreamLexer() {
    ReleaseRef(file);
}

bool cStreamLexer::ReadByte(char& c) {
    if (!file) return false;
    uint32_t count = 0;
    file->Read(&c, 1, &count);
    return count == 1;
}
