#pragma once
// The factories of the scene-resource objects that model files hold, and their registration with
// the resource manager.
class cResourceFactory;

// Registers the factories of "Aux", "ZoneDesc", "Note", "GeomMesh" and "ConvexObject", in this
// order, once while the game object is built; a second call changes nothing.
void RegisterSceneResourceTypes();

// Each factory is made on first use and lives as long as the process.
cResourceFactory* GetAuxFactory();
cResourceFactory* GetZoneDescFactory();
cResourceFactory* GetNoteFactory();
cResourceFactory* GetGeomMeshFactory();
cResourceFactory* GetConvexObjectFactory();
