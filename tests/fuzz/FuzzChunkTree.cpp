// Walks whatever chunk tree the input holds: every node reads a value and a string, then opens its
// children until none is left.
#include "files/ChunkNode.h"
#include "files/ChunkReader.h"
#include "files/MemoryFile.h"

#include <cstddef>
#include <cstdint>

namespace {

void Visit(cChunkNode& node) {
    node.ReadUIntStored();
    if (node.HasRemaining(4)) node.ReadString();
    while (node.HasRemaining(8)) {
        cRefPtr<cChunkNode> child = node.OpenChild();
        if (!child) break;
        Visit(*child);
        // Every other child is dropped instead of closed: both must leave the parent in step.
        if (child->Depth() % 2) child->Close();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cRefPtr<cFile> file;
    file.Attach(MemoryFileFromBytes(data, static_cast<int32_t>(size)));
    cChunkReader reader(file.Get());
    while (cRefPtr<cChunkNode> root = reader.OpenRoot())
        Visit(*root);
    return 0;
}
