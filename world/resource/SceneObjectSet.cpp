#include "world/resource/SceneObjectSet.h"

#include "world/resource/Aux.h"
#include "world/resource/ConvexObject.h"
#include "world/resource/GeomMesh.h"

void MSceneObjectSet::Add(cSceneResource* resource) {
    AddToContainer(resource);
    if (MAux* aux = ClassCast<MAux>(resource))
        auxObjects.push_back(aux);
    else if (MConvexObject* convex = ClassCast<MConvexObject>(resource))
        convexObjects.push_back(convex);
    else if (MGeomMesh* mesh = ClassCast<MGeomMesh>(resource))
        geomMeshes.push_back(mesh);
}
