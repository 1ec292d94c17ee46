#pragma once
// A drawable whose mesh has one subset per shader name, each with a material on a definition of
// that name (of the given kind), under the parent (a root without one): the shape tests that look
// for subsets by their shader's name build their models of these.
#include "render/Material.h"
#include "render/ShaderDefinition.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"

#include <initializer_list>

template <class Definition = cShaderDefinition>
c3dObject* ShaderSubsetDrawable(const char* name, std::initializer_list<const char*> shaders, c3dNode* parent) {
    cRefPtr<cMesh> mesh;
    mesh.Attach(new cMesh);
    for (const char* shader : shaders) {
        cRefPtr<cShaderDefinition> definition;
        definition.Attach(new Definition(cString(shader)));
        cRefPtr<cMaterial> material;
        material.Attach(new cMaterial(definition.Get()));
        cRefPtr<cMeshSubset> subset;
        subset.Attach(CreateDrawBatch());
        subset->SetMaterial(material.Get());
        mesh->AddSubset(subset.Get());
    }
    auto* object = new c3dObject(cString(name));
    object->SetMesh(0, mesh.Get());
    if (parent) object->SetParent(parent);
    return object;
}
