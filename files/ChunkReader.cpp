#include "files/ChunkReader.h"
#include "files/ChunkNode.h"

#include <new>

cChunkReader::cChunkReader(cFile* file) {
    SetFile(file);
}

cChunkReader::~cChunkReader() {
    for (int32_t i = 0; i < openCount; ++i)
        openNodes[i]->reader = nullptr;
}

void cChunkReader::SetFile(cFile* newFile) {
    file.Assign(newFile);
}

cRefPtr<cChunkNode> cChunkReader::OpenRoot() {
    if (!file || openCount == kMaxOpenNodes) return {};
    // The root must fit in what is left of the file.
    const int64_t budget = file->GetSize64() - file->Tell();
    cString name;
    uint32_t bodySize = 0;
    int64_t consumed = 0;
    if (!ReadHeader(budget, name, bodySize, consumed)) return {};
    cRefPtr<cChunkNode> node;
    node.Attach(new (std::nothrow) cChunkNode(this, nullptr, name, bodySize));
    if (node) Push(node.Get());
    return node;
}

cString cChunkReader::GetCurrentName() const {
    return openCount > 0 ? openNodes[openCount - 1]->Name() : cString();
}

bool cChunkReader::ReadHeader(int64_t budget, cString& name, uint32_t& bodySize, int64_t& consumed) {
    consumed = 0;
    if (budget < 8) return false;
    uint32_t got = 0;
    const uint32_t nameLength = file->ReadUInt32(&got);
    consumed += got;
    if (got != 4 || nameLength > budget - 8) return false;
    name.Release();
    if (nameLength > 0) {
        if (!name.Resize(static_cast<int32_t>(nameLength), false)) return false;
        got = file->Read(name.Data(), nameLength, nullptr);
        consumed += got;
        if (got != nameLength) return false;
    }
    bodySize = file->ReadUInt32(&got);
    consumed += got;
    return got == 4 && bodySize <= budget - 8 - static_cast<int64_t>(nameLength);
}

bool cChunkReader::Push(cChunkNode* node) {
    if (openCount == kMaxOpenNodes) return false;
    openNodes[openCount++] = node;
    return true;
}

void cChunkReader::Pop(cChunkNode* node) {
    // Nodes normally close from the innermost out; one closed out of order leaves the others.
    for (int32_t i = openCount - 1; i >= 0; --i) {
        if (openNodes[i] != node) continue;
        for (int32_t j = i; j + 1 < openCount; ++j)
            openNodes[j] = openNodes[j + 1];
        --openCount;
        return;
    }
}
