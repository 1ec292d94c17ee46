// Reads the input as a whole model file, as the resource manager does, with every factory of the
// engine registered; a file that loads is instantiated, animated through its first groups and
// released.
#include "files/ChunkNode.h"
#include "files/ChunkReader.h"
#include "files/MemoryFile.h"
#include "scene/3dNode.h"
#include "scene/ModelRefusal.h"
#include "scene/ModelResource.h"
#include "scene/ResourceManager.h"
#include "scene/resources/AnimationResource.h"
#include "scene/resources/BoneResource.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cResourceManager* manager = GetResourceManager();
    manager->RegisterFactory(GetAnimationResourceFactory());
    manager->RegisterFactory(GetBoneResourceFactory());
    cRefPtr<cFile> file;
    file.Attach(MemoryFileFromBytes(data, static_cast<int32_t>(size)));
    cChunkReader reader(file.Get());
    cRefPtr<cChunkNode> root = reader.OpenRoot();
    if (!root) return 0;
    ClearModelRefusal();
    cRefPtr<cModelResource> model;
    model.Attach(new cModelResource("fuzz.mmod"));
    const bool loaded = manager->ReadModel(*root, *model);
    ClearModelRefusal();
    if (!loaded) return 0;
    cRefPtr<cModelInstance> instance;
    instance.Attach(model->Instantiate(0));
    if (c3dNode* top = instance ? instance->GetRoot() : nullptr) {
        for (int32_t group = 0; group < 3; ++group)
            for (float time : {0.0f, 0.7f, 5.0f, -1.0f})
                top->Animate(group, time, true);
        top->ReleaseTree();
    }
    return 0;
}
