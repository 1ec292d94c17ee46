#include "scene/resources/Aux.h"

#include "scene/resources/ChildChunks.h"

DEFINE_CLASS_INFO(MAux, cSceneResource, "MAux")

MAux* MAux::Create(cChunkNode& node) {
    return CreatePointListResource(node).Detach();
}

cRefPtr<MAux> CreatePointListResource(cChunkNode& node) {
    cRefPtr<MAux> aux;
    aux.Attach(new MAux());
    aux->Load(node);
    return aux;
}

void MAux::Load(cChunkNode& node) {
    ForEachChildChunk(node, [this](cChunkNode& child) {
        const cString& name = child.Name();
        if (name.EqualsNoCase("Identifier")) {
            identifier = child.ReadString();
            index = child.ReadInt();
        } else if (name.EqualsNoCase("Category")) {
            category = child.ReadString();
        } else if (name.EqualsNoCase("Points")) {
            // Whole triples only: a cut-off last one is dropped.
            while (child.HasRemaining(12)) {
                cVector3 point;
                point.x = child.ReadFloat();
                point.y = child.ReadFloat();
                point.z = child.ReadFloat();
                points.push_back(point);
            }
        }
    });
}
