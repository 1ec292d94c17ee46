#pragma once
// The demo island's mesh: the island's height function (tools/island/IslandShape.h) sampled on the
// terrain's 9.375-unit lattice over the model's square, two triangles a cell split from the cell's
// high-x corner to its high-z corner.
#include "tools/model/ModelWriter.h"

// Appends the island's vertices and triangles; the first index it wrote.
uint32_t IslandMesh(sShapeBuilder& shapes);
