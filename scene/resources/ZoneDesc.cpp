#include "scene/resources/ZoneDesc.h"

#include "scene/resources/ChildChunks.h"
#include "scene/resources/GeomMesh.h"

DEFINE_CLASS_INFO(MZoneDesc, cSceneResource, "MZoneDesc")

MZoneDesc* MZoneDesc::Create(cChunkNode& node) {
    auto* zoneDesc = new MZoneDesc();
    zoneDesc->Load(node);
    return zoneDesc;
}

void MZoneDesc::Load(cChunkNode& node) {
    ForEachChildChunk(node, [this](cChunkNode& child) {
        const cString& chunk = child.Name();
        if (chunk.EqualsNoCase("Name")) {
            name = child.ReadString();
            zone = GetZoneType(name.CStr());
        } else if (chunk.EqualsNoCase("Index")) {
            index = child.ReadInt();
        } else if (chunk.EqualsNoCase("Armor")) {
            armour = child.ReadInt();
        } else if (chunk.EqualsNoCase("Sphere")) {
            centre.x = child.ReadFloat();
            centre.y = child.ReadFloat();
            centre.z = child.ReadFloat();
            radius = child.ReadFloat();
        }
    });
}
