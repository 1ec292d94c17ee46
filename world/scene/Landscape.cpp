#include "world/scene/Landscape.h"

#include "environment/WaterEnvironment.h"
#include "environment/ocean/OceanSurface.h"
#include "files/FileSystem.h"
#include "physics/PhysicsScene.h"
#include "physics/geometry/Conversions.h"
#include "physics/shapes/Shape.h"
#include "render/EnvironmentSettings.h"
#include "render/Material.h"
#include "render/ShaderDefinition.h"
#include "scene/3dNode.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"
#include "scene/SceneGeometryFactory.h"
#include "scene/resources/ConvexObject.h"
#include "scene/resources/SceneGeometryInstance.h"
#include "scene/resources/SceneGeometryResource.h"
#include "script/proptree/PropTree.h"
#include "world/DecalList.h"
#include "world/DecalManager.h"
#include "world/GameWorld.h"
#include "world/TerrainGrid.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/HitRecord.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/EntityModel.h"
#include "world/scene/PropRead.h"

#include <cmath>
#include <string>

namespace {

// The copy flags of the reflection node.
constexpr uint32_t kReflectionCopyFlags = 6;
// Collision groups of the ground's shapes: model hulls and terrain tiles.
constexpr uint32_t kHullGroup = 1;
constexpr uint32_t kTileGroup = 8;

Dyn::Scene* PhysicsScene() {
    return g_World ? g_World->physicsScene : nullptr;
}

cWaterEnvironment* Water() {
    return g_World ? g_World->waterEnvironment.Get() : nullptr;
}

// The model of a map's terrain, shared through the resource manager. A file that cannot be read
// gives an empty model, so the landscape still stands, without parts.
cSceneGeometryResource* LoadModelResource(const cString& fileName) {
    if (cSceneGeometryResource* model = ToResource(fileName)) return model;
    return GetSceneGeometryFactory()->Create();
}

// A static body of one shape, appended to the list.
void AddStaticBody(Dyn::Scene& scene, const Dyn::Matrix34& transform, void* user, const Dyn::ShapeDesc& shape,
                   std::vector<Dyn::Body*>& bodies) {
    Dyn::BodyDesc desc;
    desc.transform = transform;
    desc.flags = Dyn::kBodyStatic;
    desc.SetUserData(user, nullptr);
    const Dyn::ShapeDesc* shapes[1] = {&shape};
    desc.shapes = shapes;
    desc.shapeCount = 1;
    if (Dyn::Body* body = scene.CreateBody(desc)) bodies.push_back(body);
}

} // namespace

MLandscape::MLandscape(int32_t wantedId) : SGameEntity(false, wantedId) {
    type = EntityType::kLandscape;
}

MLandscape::~MLandscape() {
    // The world deletes its landscapes at the end of a scene without marking them first.
    if (gridItem.InGrid())
        if (cSpatialGrid* grid = cSpatialGrid::Instance()) grid->Remove(&gridItem);
    ReleaseTerrain();
    if (inLandscapeList && world) LeaveWorldList();
}

void MLandscape::JoinWorldList() {
    SGameEntity::JoinWorldList();
    if (!world || inLandscapeList) return;
    world->JoinTypeList(EntityType::kLandscape, this);
    inLandscapeList = true;
}

void MLandscape::LeaveWorldList() {
    SGameEntity::LeaveWorldList();
    if (!world || !inLandscapeList) return;
    world->LeaveTypeList(EntityType::kLandscape, this);
    inLandscapeList = false;
}

c3dNode* MLandscape::ModelRoot() const {
    return modelInstance ? modelInstance->GetRoot() : nullptr;
}

cString MLandscape::ModelFilePath(const cString& mapName) {
    return cString("models/terrain/").Concat(mapName).Concat(cString(".mmod"));
}

// --- Loading ---

void MLandscape::ReadProperties() {
    SGameEntity::ReadProperties();
    terrainName = cString();
    const SEntityPropertySource* source = PropertySource();
    const CPropTree* properties =
        source && source->Kind() == SEntityPropertySource::kKindTree ? source->Tree() : nullptr;
    if (properties) {
        terrainName = PropRead::Text(*properties, "FilePath");
        if (PropRead::Has(*properties, "ModelPath")) modelPath = ModelFilePath(terrainName);
    }
    LoadTerrain(terrainName);
    if (properties) CreateShallowWater(*properties);
    EnterGrid();
    if (cDecalManager* decals = cDecalManager::Instance())
        if (!DecalList()) SetDecalList(decals->CreateList());
}

void MLandscape::CreateShallowWater(const CPropTree& properties) {
    cWaterEnvironment* water = Water();
    if (shallowWaterHandle != 0) {
        if (water) water->ReleaseShallowWaterPatch(shallowWaterHandle);
        shallowWaterHandle = 0;
    }
    const CPropTree* block = PropRead::Table(properties, "ShallowWater");
    if (!block || !water) return;
    const cString texture = PropRead::Text(*block, "Texture");
    if (texture.Length() == 0) return;
    // Without "Pos" the patch sits at the landscape itself; without "Size" it has none.
    const CPropValue* pos = block->Find("Pos");
    const cVector3 offset = pos && pos->Type() == kPropVector ? pos->GetVector() : cVector3{};
    const float size = PropRead::Float(*block, "Size");
    const cVector3 at = GetWorldPosition();
    shallowWaterHandle = water->CreateShallowWaterPatch(texture, offset.x + at.x, offset.z + at.z, size, size);
}

void MLandscape::EnterGrid() {
    cVector3 low{}, high{};
    // The box of the terrain's grid (its x and z extent from the origin, its heights); the
    // landscape's position alone without nodes.
    if (terrain && terrain->GetWidth() > 0 && terrain->GetHeightInNodes() > 0) {
        cBoundingBox bounds;
        terrain->GetBounds(bounds);
        low = bounds.min;
        high = {low.x + cTerrain::kNodeSize * static_cast<float>(terrain->GetWidth()), bounds.max.y,
                low.z + cTerrain::kNodeSize * static_cast<float>(terrain->GetHeightInNodes())};
        if (high.y < low.y) high.y = low.y;
    } else {
        low = high = terrain && terrain->GetGroupNode() ? terrain->GetGroupNode()->WorldMatrix().Translation()
                                                        : GetWorldMatrix().Translation();
    }
    high.y += kGridBoxHeadroom;
    if (gridItem.GetShapeCount() == 0) gridItem.AddShape(&segmentPart);
    gridItem.SetOwner(this);
    worldMatrixCopy = GetWorldMatrix();
    const cVector3 at = worldMatrixCopy.Translation();
    gridItem.SetLocalBox(low - at, high - at);
    GetSpatialGrid()->Insert(&gridItem, nullptr, true);
}

void MLandscape::LoadTerrain(const cString& fileName) {
    ReleaseTerrain();
    // The map is named by the file name after its last folder separator ("maps/demo_island" is
    // the map "demo_island").
    const std::string path = fileName.CStr();
    const size_t separator = path.find_last_of("\\/");
    const cString mapName(separator == std::string::npos ? path.c_str() : path.c_str() + separator + 1);
    terrainFromModel = false;
    terrain.Attach(new cTerrain(g_World ? g_World->scene.Get() : nullptr, mapName));
    const cString modelFile = ModelFilePath(mapName);
    cFileSystem* files = GetFileSystem();
    // The game keeps no map bounds yet; the terrain does not use them.
    const float extentA = 0.0f, extentB = 0.0f;
    if (files && files->FileExists(modelFile)) {
        modelResource.Attach(LoadModelResource(modelFile));
        if (modelResource) modelInstance.Attach(static_cast<cSceneGeometryInstance*>(modelResource->Instantiate(0)));
        // The model's nodes hang under the terrain's group, which shows them with the scene; the
        // heightmap's grid starts one node before the model's smallest x and z.
        terrain->SetUpFromModel(mapName, modelResource.Get(), modelInstance ? modelInstance->GetRoot() : nullptr,
                                extentA, extentB, localMatrix);
        c3dNode* node = terrain->GetGroupNode();
        // The sea calms where the model's wave-damp meshes lie: the ocean takes them out of the
        // terrain's group, which holds the placed model (before the reflection's copy is made,
        // which must not show them).
        if (cWaterEnvironment* water = Water(); water && water->GetOcean() && node) {
            dampSourceRoot = node;
            water->GetOcean()->AddWaveDampSource(dampSourceRoot);
        }
        if (cWaterEnvironment* water = Water(); water && node) {
            reflectionNode = node->Clone(kReflectionCopyFlags, nullptr);
            reflectionNode->SetScene(nullptr);
            water->AddReflectedNode(reflectionNode);
            HideOceanWaveDampParts(node);
        }
        terrainFromModel = true;
        collisionModel = std::make_unique<MEntityModel>();
        MakePartBodies();
        MakeTileBodies();
    } else {
        const cString prefix = cString("terrain/").Concat(mapName);
        terrain->Load(prefix.Concat(cString("_heightmap.tdt")), cString("NULL"),
                      prefix.Concat(cString("_colormap.dds")), extentA, extentB, 0, 255.0f);
    }
    terrain->AttachFoliage(mapName);
    ApplyTerrainShaderConstants(terrain->GetGroupNode());
}

void MLandscape::MakePartBodies() {
    if (Dyn::Scene* scene = PhysicsScene(); scene && modelInstance)
        MakeHullBodies(*scene, *modelInstance, GetWorldMatrix(), this, partBodies);
}

void MLandscape::MakeHullBodies(Dyn::Scene& scene, const cSceneGeometryInstance& instance, const cMatrix4& world,
                                void* user, std::vector<Dyn::Body*>& bodies) {
    const Dyn::Matrix34 placed = Dyn::FromMatrix44(world);
    for (const auto& pair : instance.ConvexObjects()) {
        const MConvexObject* part = pair.object;
        if (!part || !part->hull.hull) continue;
        Dyn::ShapeDesc shape;
        shape.kind = Dyn::kShapeConvexMesh;
        shape.hull = &part->hull;
        shape.groupBits = kHullGroup;
        shape.maskBits = 0;
        shape.restitution = 0.0f;
        shape.friction = 0.0f;
        Dyn::Matrix34 transform = placed;
        transform.translation = {placed.translation.x + part->centre.x, placed.translation.y + part->centre.y,
                                 placed.translation.z + part->centre.z};
        AddStaticBody(scene, transform, user, shape, bodies);
    }
}

void MLandscape::MakeTileBodies() {
    Dyn::Scene* scene = PhysicsScene();
    if (!scene || !terrain) return;
    const Dyn::Matrix34 local = Dyn::FromMatrix44(localMatrix);
    for (int32_t column = 0; column < terrain->GetWidth(); ++column)
        for (int32_t row = 0; row < terrain->GetHeightInNodes(); ++row) {
            const cTerrainNode* node = terrain->GetNode(column, row);
            const cHeightGrid* grid = node ? node->GetGrid() : nullptr;
            if (!grid) continue;
            Dyn::ShapeDesc shape;
            shape.kind = Dyn::kShapeTerrain;
            shape.groupBits = kTileGroup;
            shape.maskBits = 0;
            shape.restitution = 0.0f;
            shape.friction = 0.0f;
            shape.columns = cTerrain::kNodeSamples;
            shape.rows = cTerrain::kNodeSamples;
            shape.cellX = cTerrain::kSampleSpacing;
            shape.cellZ = cTerrain::kSampleSpacing;
            // The samples stay the terrain's: the shape points into the grid's storage. The shapes
            // take floats and 16-bit words; 8-bit nodes make none.
            if (grid->Kind() == cHeightGrid::kKindF32) {
                shape.samples = static_cast<const cHeightGridF32*>(grid)->Samples();
                shape.sampleFormat = 0;
            } else if (grid->Kind() == cHeightGrid::kKindU16) {
                const auto* words = static_cast<const cHeightGridU16*>(grid);
                shape.samples = words->Words();
                shape.sampleFormat = 1;
                shape.heightOffset = words->Base();
                shape.heightDivisor = words->Scale();
            } else {
                continue;
            }
            Dyn::Matrix34 transform = local;
            transform.translation.x += terrain->OriginX() + cTerrain::kNodeSize * static_cast<float>(column);
            transform.translation.z += terrain->OriginZ() + cTerrain::kNodeSize * static_cast<float>(row);
            AddStaticBody(*scene, transform, nullptr, shape, tileBodies);
        }
}

void MLandscape::ReleaseTerrain() {
    Dyn::Scene* scene = PhysicsScene();
    if (scene) {
        for (Dyn::Body* body : partBodies)
            scene->RemoveBody(body);
        for (Dyn::Body* body : tileBodies)
            scene->RemoveBody(body);
    }
    partBodies.clear();
    tileBodies.clear();
    cWaterEnvironment* water = Water();
    if (reflectionNode) {
        if (water) water->RemoveReflectedNode(reflectionNode);
        reflectionNode->Detach();
        reflectionNode = nullptr;
    }
    if (shallowWaterHandle != 0) {
        if (water) water->ReleaseShallowWaterPatch(shallowWaterHandle);
        shallowWaterHandle = 0;
    }
    if (dampSourceRoot) {
        if (water && water->GetOcean()) water->GetOcean()->RemoveWaveDampSource(dampSourceRoot);
        dampSourceRoot = nullptr;
    }
    collisionModel.reset();
    modelInstance.Reset();
    modelResource.Reset();
    terrain.Reset();
}

// --- Render passes ---

namespace {

// Calls visit with every material of the node's mesh, when the node is a drawable with one.
template <class Visit> void ForEachMaterial(c3dNode* node, Visit visit) {
    c3dObject* object = ClassCast<c3dObject>(node);
    if (!object || !object->HasMesh()) return;
    cMesh* mesh = object->GetMesh();
    for (int32_t i = 0; i < mesh->GetSubsetCount(); ++i)
        if (cMaterial* material = mesh->GetSubset(i)->GetMaterial()) visit(*material);
}

} // namespace

void MLandscape::ApplyTerrainShaderConstants(c3dNode* node) {
    if (!node) return;
    TerrainShaderConstants& c = GetTerrainShaderConstants();
    auto single = [&c](const char* key) { return *c.Single(key); };
    TerrainShaderConstants::Packed& p = c.packed;
    p = {{c.shadowShotSize, c.shadowShotOffsetX, c.shadowShotOffsetZ},
         {single("d_Shore_Height"), single("d_Dirt_Height"), c.extra[0], c.extra[1]},
         {single("x_Slope_Noise_Divisor"), single("x_Slope_Noise_Scaler"), single("x_Noise_UVmul")},
         {single("x_Height_Noise_Divisor"), single("x_Height_Noise_Scaler")},
         {single("e_TerrSlope_Scale"), single("e_UV_Scale"), single("e_MaskUV_Scale")},
         {single("eb_UW_TerrSlope_Scale"), single("eb_UW_UV_Scale")}};
    ForEachMaterial(node, [&](cMaterial& material) {
        material.SetConstantVec3("cStaticShot_Size_OffsetX_OffsetY", p.shot);
        material.SetConstantVec4Array("cBasic___ShoreH_DirtH_SimpleDist_SimpleFog", p.basic, 1);
        material.SetConstantVec3("cSnoise___Div_Max_UV", p.slopeNoise);
        material.SetConstantVec2("cHnoise___Div_Max", p.heightNoise);
        material.SetConstantVec3("cGround___slope_UV_maskUV", p.ground);
        material.SetConstantVec2("cUW___slope_UV", p.underwater);
        material.SetConstantVec4("cUWColor0", c.underwaterColours[0].data());
        material.SetConstantVec4("cUWColor1", c.underwaterColours[1].data());
    });
    for (c3dNode* child = node->GetFirstChild(); child; child = child->GetNextSibling())
        ApplyTerrainShaderConstants(child);
}

void MLandscape::HideOceanWaveDampParts(c3dNode* node) {
    if (!node) return;
    bool hide = false;
    ForEachMaterial(node, [&hide](cMaterial& material) {
        const cShaderDefinition* shader = material.GetShaderDefinition();
        if (!shader) return;
        const std::string path = shader->GetName().CStr();
        const size_t slash = path.rfind('/');
        const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
        if (file.find("oceanwavedamp") != std::string::npos) hide = true;
    });
    if (hide) node->SetDissolve(0.0f, false);
    for (c3dNode* child = node->GetFirstChild(); child; child = child->GetNextSibling())
        HideOceanWaveDampParts(child);
}

// --- Frame and deletion ---

void MLandscape::UpdateFrame(float) {
    if (reflectionNode) reflectionNode->SetLocalMatrix(localMatrix);
}

void MLandscape::OnMarkedForDeletion() {
    if (cSpatialGrid* grid = cSpatialGrid::Instance()) grid->Remove(&gridItem);
    TerrainGrid::ResetAll();
    gridItem.ClearShapes();
}

void MLandscape::AddDecal(int32_t decalClass, const cVector3& position, const cVector3& direction) {
    if (cDecalList* list = DecalList())
        list->AddDecal(terrain ? terrain->GetGroupNode() : nullptr, position, direction, decalClass);
}

void MLandscape::SetShallowWaterTexture(const cString& textureName) {
    if (shallowWaterHandle == 0) return;
    if (cWaterEnvironment* water = Water()) water->SetShallowWaterTexture(shallowWaterHandle, textureName);
}

// --- Queries ---

float MLandscape::GetHeightAt(float x, float z) const {
    // Asked before its terrain exists, the landscape has no ground to offer.
    return terrain ? terrain->GetHeightLocal(x, z) : cTerrain::kNoGround;
}

float MLandscape::GetWorldHeightAt(float x, float z) const {
    return terrain ? terrain->GetHeight(x, z) : cTerrain::kNoGround;
}

float MLandscape::GetCombinedHeightAt(const float point[2]) const {
    return terrain ? terrain->GetHeightWithLayer(point[0], point[1]) : -1.0f;
}

cVector3& MLandscape::GetNormalAt(cVector3& out, float x, float z) const {
    out = cVector3{};
    if (terrain) terrain->GetNormal(out, x, z);
    return out;
}

void MLandscape::GridToWorld(float out[2], int32_t gridX, int32_t gridZ) const {
    out[0] = out[1] = 0.0f;
    if (terrain) terrain->SampleToWorld(out[0], out[1], gridX, gridZ);
}

float MLandscape::GetGridSpacing() const {
    float a[2], b[2];
    GridToWorld(a, 0, 0);
    GridToWorld(b, 1, 0);
    const float dx = b[0] - a[0], dz = b[1] - a[1];
    const float squared = dx * dx + dz * dz;
    return squared > 1e-10f ? std::sqrt(squared) : 0.0f;
}

bool MLandscape::TestSegment(const cEntitySegment& segment, HitRecord& out) {
    const cVector3 end = segment.start + segment.direction * segment.length;
    return TestSegmentPart(segment.start, end, out);
}

bool MLandscape::TestSegmentPart(const cVector3& start, const cVector3& end, HitRecord& out) {
    cVector3 point;
    if (!terrain || !terrain->IntersectSegment(start, end, point)) return false;
    out.hitPoint = point;
    out.SetHitEntity(this);
    out.zone = kHitZone;
    out.value = kHitValue;
    return true;
}
