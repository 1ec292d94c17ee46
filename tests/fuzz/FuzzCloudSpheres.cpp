// Reads the input as a cloud sphere file, builds a cloud model from what it held (ten placement
// attempts a sphere) and lights and writes it.
#include "FuzzFiles.h"
#include "environment/sky/CloudModel.h"
#include "environment/sky/SkyObjectFactory.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static cSkyObjectFactory* factory = new cSkyObjectFactory();
    (void)factory;
    StoreInput("clouds/fuzz.msph", data, size);
    sCloudSpheres spheres;
    LoadCloudSpheres(cString("clouds/fuzz.msph"), spheres);
    cRefPtr<cCloudModel> model;
    model.Attach(new cCloudModel(nullptr, nullptr, spheres, cString("puff.tga"), 0.01f));
    model->Light(0, cVector3{0.0f, 1.0f, 0.0f}, 0.5f, 3.0f);
    model->Light(1, cVector3{0.0f, -1.0f, 0.0f}, 0.5f, 3.0f);
    std::vector<uint8_t> vertices(static_cast<size_t>(model->PuffCount()) * cCloudPuff::kBytes);
    model->WriteVertices(vertices.data());
    return 0;
}
