// Reads every child of the input's root chunk as a point list, the root's first value being the
// file version as in a model file, and files what loads in a resource index and an object set.
#include "files/ChunkNode.h"
#include "files/ChunkReader.h"
#include "files/MemoryFile.h"
#include "scene/resources/Aux.h"
#include "scene/resources/ResourceIndex.h"
#include "scene/resources/SceneGeometryResource.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cRefPtr<cFile> file;
    file.Attach(MemoryFileFromBytes(data, static_cast<int32_t>(size)));
    cChunkReader reader(file.Get());
    cRefPtr<cChunkNode> root = reader.OpenRoot();
    if (!root) return 0;
    root->ReadUIntStored();
    cRefPtr<MResourceIndex> index;
    index.Attach(new MResourceIndex());
    cRefPtr<MSceneObjectSet> set;
    set.Attach(new MSceneObjectSet());
    int32_t value = 0;
    while (cRefPtr<cChunkNode> child = root->OpenChild()) {
        // Every list is read whole: a count that lies about the chunk must not reach past it.
        cRefPtr<MAux> list = CreatePointListResource(*child);
        child->Close();
        index->Add(list.Get(), value++);
        set->AddObject(list.Get());
    }
    return 0;
}
