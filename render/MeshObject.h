#pragma once
// Drawables made in code: a node with one mesh of one subset on a named vertex format and shader
// file, for procedural geometry (particles, the ocean, post effects, debug shapes); and the
// instanced twin of a subset, whose second stream carries one record per instance.
#include "core/String.h"
#include "render/resources/VertexFormat.h"

#include <cstdint>

class c3dObject;
class cD3DIndexBuffer;
class cMaterial;
class cMesh;
class cMeshSubset;

// A new drawable (one reference, the caller's). vertexCount 0 makes a dynamic stream the caller
// fills every frame, else a managed one of that many vertices; indexCount above 0 adds a managed
// index buffer (16-bit up to 65535 vertices, 32-bit above). The subset draws primitiveCount
// primitives of primitiveType from vertex 0 and index 0 with a material on the shader file.
c3dObject* CreateMeshObject(const cString& name, const cString& vertexFormatName, const cString& shaderFileName,
                            int32_t primitiveType, uint32_t vertexCount, int32_t primitiveCount, uint32_t indexCount);

// The same mesh and subset made for a node that exists already, with a given material (the subset
// takes its own reference); the node holds the new mesh. Null for a null node or without memory.
cMesh* AttachNewMesh(c3dObject* object, const cString& vertexFormatName, cMaterial* material, int32_t primitiveType,
                     uint32_t vertexCount, int32_t primitiveCount, uint32_t indexCount);
// Gives an empty mesh its stream, index buffer and one subset as above.
void FillMesh(cMesh* mesh, const cString& vertexFormatName, cMaterial* material, int32_t primitiveType,
              uint32_t vertexCount, int32_t primitiveCount, uint32_t indexCount);

// The 16-bit index buffer (one reference, the caller's) that draws quads 0 to quads - 1 as
// triangle lists, quad k as (4k, 4k + 1, 4k + 2) and (4k + 2, 4k + 1, 4k + 3): the layout of every
// camera-facing card (particles, drops on the lens). At most 16384 quads (their vertices must
// have 16-bit numbers); null without a renderer or for no quads.
cD3DIndexBuffer* CreateQuadIndexBuffer(uint32_t quads);

// The instanced twin of a subset of a mesh (one reference, the caller's): stream 0 is the subset's
// geometry stream, stream 1 a dynamic stream of the per-instance format marked as instance data;
// the index buffer is the mesh's and the material a copy of the subset's (same shader and
// textures, so that the twin can be coloured on its own). Null without a renderer or format.
// With ownCapacity, stream 1 is a buffer of that many records of its own instead of the shared
// dynamic stream: writing it then never waits for draws still reading the shared stream.
c3dObject* CreateInstancedMeshObject(const cString& name, cVertexFormat* instanceFormat, cMesh* sourceMesh,
                                     cMeshSubset* sourceSubset, uint32_t ownCapacity = 0);
