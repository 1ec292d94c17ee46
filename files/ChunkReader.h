#pragma once
// Reads a chunk tree, the binary container of models, meshes, clouds and terrain. A chunk is a
// u32 name length, the name, a u32 body size and the body; the body holds values and child chunks
// in the order the chunk's format defines. The reader opens the root chunk; each node (see
// cChunkNode) opens its children and counts what is read inside it, so that a loader may stop
// reading a chunk early and still land on the parent's next item.
#include "core/RefCounted.h"
#include "core/String.h"
#include "files/File.h"

#include <cstdint>

class cChunkNode;

class cChunkReader {
public:
    // Nodes open at a time; a deeper node is refused.
    static constexpr int32_t kMaxOpenNodes = 10;

    // A reader without a file: give it one with SetFile.
    cChunkReader() = default;
    // Reads file from its current position; the reader takes a reference of its own.
    explicit cChunkReader(cFile* file);
    // Nodes still open lose their reader: their reads deliver nothing afterwards.
    ~cChunkReader();
    cChunkReader(const cChunkReader&) = delete;
    cChunkReader& operator=(const cChunkReader&) = delete;

    void SetFile(cFile* file);
    cFile* File() const { return file.Get(); }

    // The chunk at the file's position as the root node; null when there is no file, its header
    // cannot be read in full, its name or body runs past the end of the file, or kMaxOpenNodes
    // nodes are open.
    cRefPtr<cChunkNode> OpenRoot();

    // The name of the innermost open node; empty when none is open.
    cString GetCurrentName() const;
    // The number of open nodes.
    int32_t GetDepth() const { return openCount; }
    // The value of the last cChunkNode::ReadUIntStored; 0xFFFFFFFF before any.
    uint32_t GetLastValue() const { return lastValue; }

private:
    friend class cChunkNode;

    // Reads a chunk header: the name and the body size, which both must fit in budget bytes (the
    // body after the header). consumed receives the bytes read, whatever the outcome.
    bool ReadHeader(int64_t budget, cString& name, uint32_t& bodySize, int64_t& consumed);
    // Makes node the innermost open node; false when kMaxOpenNodes are open.
    bool Push(cChunkNode* node);
    void Pop(cChunkNode* node);

    cRefPtr<cFile> file;
    // The open nodes from the root inwards; they remove themselves when they close.
    cChunkNode* openNodes[kMaxOpenNodes] = {};
    int32_t openCount = 0;
    uint32_t lastValue = 0xFFFFFFFFu;
};
