#include "scene/resources/ResourceGroup.h"

#include "scene/resources/Aux.h"
#include "scene/resources/ConvexObject.h"
#include "scene/resources/GeomMesh.h"

void MResourceGroup::Add(cSceneResource* resource) {
    AddToContainer(resource);
    if (!resource) return;
    if (MAux* aux = ClassCast<MAux>(resource))
        auxObjects.push_back(aux);
    else if (MConvexObject* convex = ClassCast<MConvexObject>(resource))
        convexObjects.push_back(convex);
    else if (MGeomMesh* mesh = ClassCast<MGeomMesh>(resource))
        geomMeshes.push_back(mesh);
}
