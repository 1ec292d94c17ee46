#pragma once
// What the batches and pipes read of an item's mesh subset, its material and the material's shader.
#include "core/String.h"

#include <cstdint>

struct cRenderItem;
struct cInstanceGroup;
class cShaderDefinition;
class cShaderFileDesc;
class cPipeData;
class c3dObject;
class cLightSet;
class cMeshSubset;
class cMesh;
class cTexture;

// The definition of the item's subset's material; null without one.
cShaderDefinition* ItemDefinition(const cRenderItem& item);
// The description of that definition when it was read from a file; null otherwise.
const cShaderFileDesc* ItemDescription(const cRenderItem& item);
cPipeData* ItemPipeData(const cRenderItem& item);
// The mesh's fade of the item's LOD value over the last range fraction (1 without a mesh).
float ItemLodFade(const cRenderItem& item, float rangeFraction);
// Whether the item's material has a pass of that index to draw it with (at the item's dissolve).
bool ItemDrawsInPass(const cRenderItem& item, int32_t passIndex);
// Whether the item's pass of that index (at its dissolve) draws with the texture.
bool ItemReadsTexture(const cRenderItem& item, int32_t passIndex, const cTexture* texture);
// The identifier of the material's texture in slot 0, 0 without one.
uint32_t ItemTextureId(const cRenderItem& item);

// Whether an item of a subset whose pipe data names a twin may be drawn in the twin's group and
// look as it does on its own: opaque, its material still on the shader the twin stands for, no
// draw hook, a plain object (no bones) lit by the scene's light set (which the group's draw
// takes). Any other item is drawn on its own.
bool ItemJoinsTwinGroup(const cRenderItem& item, const cLightSet* sceneLights);

// The instanced object of a group's draw: a twin of the item's subset with an instance stream,
// its first subset's diffuse colour set to colour when one is given (one reference; null when it
// cannot be made). For pipe data with a twin the object's material draws with the twin and
// keeps the source material's colours and constants.
// A twin's object holds records for capacity copies (at least kTwinGroupCapacity).
c3dObject* BuildInstancedObject(const cRenderItem& item, const float* colour, uint32_t capacity = 0);
// Brings an instanced object kept from an earlier frame up to date with the item's subset: its
// material takes up the source's state again (with the colour, and the constants for a twin),
// its draw range the source's.
// False when the object no longer fits the source (other geometry, indices or shader): it must
// then be built anew.
bool RefreshInstancedObject(c3dObject* object, const cRenderItem& item, const float* colour);
// The records a twin's group's instance buffer holds at first (it is made anew, twice as large,
// for a frame with more copies).
constexpr uint32_t kTwinGroupCapacity = 256;
// Writes the group's items of one index into the object's instance stream and sets the instance
// count; false when the stream could not be locked or holds fewer records than the items.
bool WriteInstances(c3dObject* object, const cInstanceGroup& group, int32_t index);
// The records the object's own instance buffer holds; no limit for the shared dynamic stream, 0
// without an instance stream.
uint32_t InstanceCapacity(c3dObject* object);
// The object's first subset and its mesh.
cMeshSubset* FirstSubset(c3dObject* object);
cMesh* ObjectMesh(c3dObject* object);
void SetObjectLightSet(c3dObject* object, cLightSet* set);
