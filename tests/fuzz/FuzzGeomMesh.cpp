// Reads every child of the input's root chunk as a hit mesh, the root's first value being the
// file version as in a model file, and queries what loads.
#include "core/math/Matrix4.h"
#include "files/ChunkNode.h"
#include "files/ChunkReader.h"
#include "files/MemoryFile.h"
#include "scene/resources/GeomMesh.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    cRefPtr<cFile> file;
    file.Attach(MemoryFileFromBytes(data, static_cast<int32_t>(size)));
    cChunkReader reader(file.Get());
    cRefPtr<cChunkNode> root = reader.OpenRoot();
    if (!root) return 0;
    root->ReadUIntStored();
    while (cRefPtr<cChunkNode> child = root->OpenChild()) {
        cRefPtr<MGeomMesh> mesh;
        mesh.Attach(MGeomMesh::Create(*child));
        child->Close();
        if (!mesh) continue;
        const cMatrix4 identity;
        MGeomMesh::SegmentHit hit;
        mesh->IntersectSegmentWorld(identity, identity, {-100, -100, -100}, {100, 100, 100}, hit);
        std::vector<MGeomMesh::PartInRange> parts;
        mesh->QuerySphere(identity, identity, {0, 0, 0}, 50.0f, parts);
        for (const MGeomMeshPart& part : mesh->Parts()) {
            cVector3 centre;
            part.GetCentre(centre);
        }
    }
    return 0;
}
