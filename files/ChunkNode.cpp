#include "files/ChunkNode.h"
#include "files/ChunkReader.h"

#include <new>

cChunkNode::cChunkNode(cChunkReader* reader, cChunkNode* parent, const cString& name, uint32_t bodySize)
    : reader(reader), parent(parent), name(name), depth(parent ? parent->depth + 1 : 0), bodySize(bodySize),
      remaining(bodySize) {}

cChunkNode::~cChunkNode() {
    // Skipping here too keeps the parent's next read on its next item when a loader simply drops
    // a node it has not finished.
    if (reader) Finish();
}

cRefPtr<cChunkNode> cChunkNode::OpenChild() {
    if (!reader || reader->GetDepth() == cChunkReader::kMaxOpenNodes) return {};
    cString childName;
    uint32_t childSize = 0;
    int64_t consumed = 0;
    const bool read = reader->ReadHeader(remaining, childName, childSize, consumed);
    Consume(consumed);
    if (!read) return {};
    cRefPtr<cChunkNode> child;
    child.Attach(new (std::nothrow) cChunkNode(reader, this, childName, childSize));
    if (child) reader->Push(child.Get());
    return child;
}

cChunkReader* cChunkNode::Close() {
    cChunkReader* closed = reader;
    if (reader) Finish();
    return closed;
}

void cChunkNode::Finish() {
    // The child's header was counted when it was opened; its body is counted now, read or not.
    if (parent) parent->Consume(bodySize);
    if (remaining > 0) {
        cFile* file = reader->File();
        file->Seek(remaining, cFile::kSeekCurrent);
        remaining = 0;
    }
    reader->Pop(this);
    reader = nullptr;
}

int32_t cChunkNode::ReadInt() {
    return static_cast<int32_t>(ReadUInt());
}

uint32_t cChunkNode::ReadUInt() {
    if (!reader) return 0;
    uint32_t got = 0;
    const uint32_t value = reader->File()->ReadUInt32(&got);
    ConsumeRead(sizeof(uint32_t), got);
    return value;
}

float cChunkNode::ReadFloat() {
    if (!reader) return 0.0f;
    uint32_t got = 0;
    const float value = reader->File()->ReadFloat(&got);
    ConsumeRead(sizeof(float), got);
    return value;
}

uint32_t cChunkNode::ReadBytes(void* buffer, uint32_t count) {
    if (!reader) return 0;
    const uint32_t got = reader->File()->Read(buffer, count, nullptr);
    ConsumeRead(count, got);
    return got;
}

cString cChunkNode::ReadString() {
    if (!reader) return {};
    uint32_t got = 0;
    cString value = reader->File()->ReadString(&got);
    // At least the length's four bytes, or the file has ended.
    ConsumeRead(sizeof(uint32_t), got);
    return value;
}

cChunkNode& cChunkNode::GetInt(int32_t& out) {
    out = ReadInt();
    return *this;
}

cChunkNode& cChunkNode::GetFloat(float& out) {
    out = ReadFloat();
    return *this;
}

uint32_t cChunkNode::ReadUIntStored() {
    const uint32_t value = ReadUInt();
    if (reader) reader->lastValue = value;
    return value;
}
