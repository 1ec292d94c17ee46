#pragma once
// One open chunk of a chunk tree (see cChunkReader). The node keeps the count of its body bytes
// not yet read: every value read inside it, and the header of every child it opens, lowers the
// count, and closing a child lowers it by the child's body. Whatever is left when the node closes
// is skipped, so the parent's next read starts at the item after this chunk. A node released
// while still open closes itself the same way.
#include "core/RefCounted.h"
#include "core/String.h"

#include <cstdint>

class cChunkReader;

class cChunkNode : public cRefCounted {
public:
    ~cChunkNode() override;

    // The next chunk inside this node; null when the node is closed, the header cannot be read,
    // the child's header and body do not fit in this node's remaining bytes, or the reader already
    // has cChunkReader::kMaxOpenNodes open.
    cRefPtr<cChunkNode> OpenChild();
    // Lowers the parent by this node's body, skips this node's unread bytes and leaves the
    // reader's open nodes; the reader, or null when the node was closed already.
    cChunkReader* Close();

    // Value reads; each lowers the remaining count by the bytes actually read. A short read gives
    // 0 (or an empty string), as do reads of a closed node. A short read means the file ended inside
    // the body (a header may claim more than the file holds): the node then has nothing left, so a
    // loop that reads while HasRemaining ends.
    int32_t ReadInt();
    uint32_t ReadUInt();
    float ReadFloat();
    // Returns the bytes delivered.
    uint32_t ReadBytes(void* buffer, uint32_t count);
    // A u32 length and that many characters.
    cString ReadString();
    cChunkNode& GetInt(int32_t& out);
    cChunkNode& GetFloat(float& out);
    // ReadUInt that also keeps the value as the reader's last value.
    uint32_t ReadUIntStored();

    // The remaining count is not negative and at least n.
    bool HasRemaining(int64_t n) const { return remaining >= 0 && remaining >= n; }

    const cString& Name() const { return name; }
    // 0 for the root, one more for each level below it.
    int32_t Depth() const { return depth; }
    uint32_t BodySize() const { return bodySize; }
    // Body bytes not yet read; negative once reads ran past the body's end.
    int64_t Remaining() const { return remaining; }
    bool IsOpen() const { return reader != nullptr; }
    // The reader the node reads from (null once closed): its last stored value is the format
    // version of the file being loaded.
    cChunkReader* Reader() const { return reader; }

private:
    friend class cChunkReader;

    cChunkNode(cChunkReader* reader, cChunkNode* parent, const cString& name, uint32_t bodySize);
    // Settles the accounting of a closing node.
    void Finish();
    // Counts bytes read inside the node.
    void Consume(int64_t count) { remaining -= count; }
    // Consume for a read that asked for wanted bytes and got got.
    void ConsumeRead(int64_t wanted, int64_t got) {
        Consume(got);
        if (got < wanted && remaining > 0) remaining = 0;
    }

    cChunkReader* reader;
    cRefPtr<cChunkNode> parent;
    cString name;
    int32_t depth;
    uint32_t bodySize;
    int64_t remaining;
};
