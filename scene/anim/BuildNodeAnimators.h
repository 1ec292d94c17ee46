#pragma once
// The last steps of instantiating a model: the animators of its nodes (baked matrix animations,
// then keyframe tracks), the bones of its skinned objects, its cameras' lenses and targets, and the
// bones and bone bounds of its matrix-indexed objects.
class cModelInstance;

void BuildNodeAnimators(cModelInstance& instance);
void ComputeBoneBounds(cModelInstance& instance);
