#include "gui/text/ParticleDefReader.h"

#include "files/FileSystem.h"

bool cParticleDefReader::Open(const cString& name) {
    text.clear();
    position = 0;
    cFileSystem* fileSystem = GetFileSystem();
    if (!fileSystem) return false;
    cString found = name;
    fileSystem->FindFile(found);
    uint32_t size = 0;
    uint8_t* data = fileSystem->ReadWholeFile(found, &size);
    if (!data) return false;
    text.assign(reinterpret_cast<const char*>(data), size);
    fileSystem->FreeFileData(data);
    return true;
}

void cParticleDefReader::SetText(const char* bytes, size_t size) {
    text.assign(bytes, size);
    position = 0;
}

bool cParticleDefReader::NextLine(std::string& line) {
    line.clear();
    if (position >= text.size()) return false;
    size_t end = text.find('\n', position);
    if (end == std::string::npos) end = text.size();
    size_t pos = position;
    while (pos < end && static_cast<unsigned char>(text[pos]) < '!')
        ++pos;
    for (; pos < end; ++pos)
        if (static_cast<unsigned char>(text[pos]) >= 32) line.push_back(text[pos]);
    position = end + 1;
    return true;
}
