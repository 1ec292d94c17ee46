#include "scene/resources/Note.h"

#include "files/ChunkNode.h"

DEFINE_CLASS_INFO(MNote, cSceneResource, "MNote")

MNote* MNote::Create(cChunkNode& node) {
    auto* note = new MNote();
    note->text = node.ReadString();
    return note;
}
