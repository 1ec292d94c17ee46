#pragma once
// One map model placed in the map's scene: the model's instance, its root and drawable and the
// material the map colours. The map's objective markers, a marker's leader arrow and the other
// per-frame models of the map are these; a unit marker places its own two the same way.
//
// CreateMapModelNode and FindSubsetMaterialByShaderName are what both use to put a map model into a
// scene and find its coloured material.
#include "core/RefCounted.h"

#include <cstdint>

class SEntity;
class c3dNode;
class c3dObject;
class cMaterial;
class cModelInstance;
class cModelResource;
class cScene;

// The first material, in subset order, of the object's mesh whose shader definition's name contains
// text; null when none (also for a null object or one without a mesh).
cMaterial* FindSubsetMaterialByShaderName(c3dObject* object, const char* text);

// Instances the model (level of detail 6) and moves its root into the scene; the drawable is the root
// when that is an object, else its first child; the material is the drawable's first "mapmodel" one,
// or with alpha its first "alphablend" one, whose "cAlpha" is then bound to *alpha. False (outputs as
// far as they were found) without a model or an instance; a missing material leaves it null.
bool CreateMapModelNode(cModelResource* model, cScene* scene, cRefPtr<cModelInstance>& instance, c3dNode*& root,
                        c3dObject*& object, cMaterial*& material, float* alpha);

// Takes the root out of its scene and lets the tree go (nothing for a root already released).
void ReleaseMapModelNode(cRefPtr<cModelInstance>& instance, c3dNode*& root);

// Sets a material's diffuse colour (null is fine).
void SetMapMaterialColour(cMaterial* material, const float rgba[4]);

class MapModelInstance {
public:
    // The model in the scene with its material coloured; with alpha the "alphablend" material, its
    // "cAlpha" bound to this holder's alpha.
    MapModelInstance(cScene* scene, cModelResource* model, const float colour[4], bool withAlpha);
    virtual ~MapModelInstance();
    MapModelInstance(const MapModelInstance&) = delete;
    MapModelInstance& operator=(const MapModelInstance&) = delete;

    cRefPtr<cModelInstance> instance;
    c3dNode* root = nullptr;
    c3dObject* object = nullptr;
    cMaterial* material = nullptr;
    int32_t value = 0;
    float spin = 0.0f;
    // Bound to "cAlpha" when asked for: the holder must not move.
    float alpha = 1.0f;
    float scale = 1.0f;
    SEntity* entity = nullptr;
};
