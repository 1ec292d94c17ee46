#pragma once
// The drawing resources of a GUI element's scene node: stream 0 of "SimpleColor.mvfm" vertices,
// an optional 16-bit index buffer and the first subset with the element's material. Elements write
// their geometry here whenever it changes; the render batches of the camera stores draw it.
//
// The streams are managed buffers, not the renderer's per-frame dynamic ones: GUI geometry changes
// seldom and must stay drawn in the frames in which nothing rewrites it.
#include "core/String.h"
#include "gui/core/GuiVertex.h"

#include <cstdint>
#include <span>

class c3dObject;
class cMaterial;
class cMesh;
class cMeshSubset;

// The vertex format of every GUI stream.
inline constexpr const char* kGuiVertexFormat = "SimpleColor.mvfm";

// The node's mesh, made empty when it has none; null without a node.
cMesh* GuiNodeMesh(c3dObject* node);
// Writes the vertices into stream 0, made (again) when missing or too small. False without a
// renderer or when the buffer cannot be locked.
bool WriteGuiVertices(cMesh* mesh, std::span<const sGuiVertex> vertices);
// Writes 16-bit indices into the mesh's index buffer, made (again) when missing or too small.
bool WriteGuiIndices(cMesh* mesh, std::span<const uint16_t> indices);
// The mesh's first subset, made when missing. It gets a new material on the shader file when it
// has none or when remake is set; made tells whether a material was made.
cMeshSubset* GuiSubset(cMesh* mesh, const cString& shaderName, bool remake, bool* made = nullptr);
// Makes the subset draw one quad: a strip of the first four vertices, not indexed.
void SetGuiQuadStrip(cMeshSubset* subset);
// The material of the mesh's first subset, or null.
cMaterial* GuiMaterial(const c3dObject* node);
