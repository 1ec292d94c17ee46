#include "scene/Mesh.h"

void cMesh::AddSubset(cMaterial* material) {
    subsets.push_back(Subset{cRefPtr<cMaterial>(material)});
}
