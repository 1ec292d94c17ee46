// Reads the children of the input's root chunk with the registered scene-resource factories, the
// root's first value being the file version as in a model file, and files what loads in a model
// resource and an instance of it; then reads the same bytes as a whole model file, as the resource
// manager does.
#include "files/ChunkNode.h"
#include "files/ChunkReader.h"
#include "files/MemoryFile.h"
#include "scene/ResourceManager.h"
#include "scene/resources/SceneGeometryInstance.h"
#include "scene/resources/SceneGeometryResource.h"
#include "scene/resources/SceneResourceTypes.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RegisterSceneResourceTypes();
    cRefPtr<cFile> file;
    file.Attach(MemoryFileFromBytes(data, static_cast<int32_t>(size)));
    cChunkReader reader(file.Get());
    cRefPtr<cChunkNode> root = reader.OpenRoot();
    if (!root) return 0;
    root->ReadUIntStored();
    cRefPtr<cSceneGeometryResource> model;
    model.Attach(new cSceneGeometryResource());
    cRefPtr<cSceneGeometryInstance> instance;
    instance.Attach(model->CreateInstance());
    while (cRefPtr<cChunkNode> child = root->OpenChild()) {
        cRefPtr<cSceneResource> object;
        if (cResourceFactory* factory = GetResourceManager()->FindFactory(child->Name().CStr()))
            object.Attach(factory->Create(*child));
        child->Close();
        model->AddObject(object.Get());
        instance->AddObject(object.Get(), nullptr);
    }
    model->FindAux("fire", 0);
    FindNamedPart(*instance, "barrel");

    cRefPtr<cFile> again;
    again.Attach(MemoryFileFromBytes(data, static_cast<int32_t>(size)));
    cChunkReader wholeReader(again.Get());
    if (cRefPtr<cChunkNode> wholeRoot = wholeReader.OpenRoot()) {
        cRefPtr<cSceneGeometryResource> whole;
        whole.Attach(new cSceneGeometryResource());
        GetResourceManager()->ReadModel(*wholeRoot, *whole);
        whole->FindAux("fire", 0);
    }
    return 0;
}
