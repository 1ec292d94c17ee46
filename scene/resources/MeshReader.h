#pragma once
// Reads the body shared by the "Mesh", "SkinedMesh" and "MatrixIndexedMesh" chunks of a model file
// into one cMesh: its index buffer, vertex streams with their decompression tables, subsets with
// their materials, textures and lighting colours, LOD value and ranges and weight-map names.
//
// The file is not trusted: every count is checked against the bytes its chunk holds before
// anything is allocated, every index against the table it indexes, every subset range against the
// buffers, and every known chunk must be read to its last byte. A body that breaks any of these is
// refused whole (see ModelRefusal.h). Without a renderer the body is checked all the same, and the
// mesh gets no buffers.
#include <cstdint>

class cChunkNode;
class cMesh;

// A new mesh (one reference, the caller's) and the body's slot value; null when refused.
cMesh* ReadMeshBody(cChunkNode& node, uint32_t& slotValue);
