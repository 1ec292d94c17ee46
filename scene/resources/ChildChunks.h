#pragma once
// Walks the child chunks of an open node in file order, handing each to visit, and closes each
// afterwards so that what visit left unread is skipped.
#include "files/ChunkNode.h"

template <class Visit> void ForEachChildChunk(cChunkNode& node, Visit&& visit) {
    while (cRefPtr<cChunkNode> child = node.OpenChild()) {
        visit(*child);
        child->Close();
    }
}
