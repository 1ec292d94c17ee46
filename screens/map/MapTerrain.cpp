#include "screens/map/MapTerrain.h"

#include "core/classes/ClassInfo.h"
#include "environment/terrain/Terrain.h"
#include "render/Material.h"
#include "render/ShaderDefinition.h"
#include "render/Simple3dSceneHandler.h"
#include "scene/3dNode.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "scene/ModelResource.h"
#include "scene/Scene.h"
#include "scene/resources/SceneGeometryResource.h"
#include "world/GameWorld.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/Landscape.h"

#include <cctype>
#include <cstring>
#include <strings.h>

namespace {

// A drawable whose first material is one of the ocean's wave-damping shaders: the world keeps
// those hidden.
bool IsWaveDamping(c3dNode* node) {
    auto* object = ClassCast<c3dObject>(node);
    cMesh* mesh = object ? object->GetMesh() : nullptr;
    cMeshSubset* subset = mesh && mesh->GetSubsetCount() > 0 ? mesh->GetSubset(0) : nullptr;
    cMaterial* material = subset ? subset->GetMaterial() : nullptr;
    const cShaderDefinition* shader = material ? material->GetShaderDefinition() : nullptr;
    return shader && std::strstr(shader->GetName().CStr(), "wavedamp") != nullptr;
}

bool IsNamed(const c3dNode* node, const char* name) {
    return std::strcmp(node->GetName().CStr(), name) == 0;
}

} // namespace

MapTerrain::~MapTerrain() {
    Release();
}

std::vector<MapTerrain::sPiece> MapTerrain::WorldPieces() {
    std::vector<sPiece> pieces;
    if (!g_World || !g_World->worldObjects) return pieces;
    for (SEntity* entity : g_World->worldObjects->TypeList(EntityType::kLandscape)) {
        const auto* landscape = static_cast<const MLandscape*>(entity);
        if (landscape->ModelResource()) pieces.push_back({landscape->ModelResource(), landscape->ModelRoot()});
    }
    return pieces;
}

bool MapTerrain::IsMapZoneName(const char* name) {
    static constexpr char kSuffix[] = "mapzone";
    constexpr size_t kLength = sizeof kSuffix - 1;
    const size_t length = name ? std::strlen(name) : 0;
    return length >= kLength && strcasecmp(name + length - kLength, kSuffix) == 0;
}

void MapTerrain::Build(Simple3dSceneHandler& handler, const std::vector<sPiece>& pieces, bool hideMapZones) {
    cScene* scene = handler.GetScene();
    if (!scene) return;
    for (const sPiece& piece : pieces) {
        if (!piece.model) continue;
        cRefPtr<cModelInstance> instance;
        instance.Attach(piece.model->Instantiate(6, 1.0f));
        c3dNode* root = instance ? instance->GetRoot() : nullptr;
        if (!root) continue;
        // Both nodes copy the model's materials: the map's constants must stay off the world's.
        c3dNode* shallows = root->Clone(cMesh::kCopyMaterials, nullptr);
        c3dNode* land = root->Clone(cMesh::kCopyMaterials, nullptr);
        // The instance's own tree was only the pattern; its nodes are the caller's to release.
        root->Detach();
        if (!shallows || !land) {
            if (shallows) shallows->ReleaseTree();
            if (land) land->ReleaseTree();
            continue;
        }
        const cMatrix4 world = piece.worldRoot ? piece.worldRoot->GetWorldMatrix() : cMatrix4();
        shallows->SetLocalMatrix(world);
        shallows->SetScene(scene);
        if (hideMapZones)
            for (c3dNode* node : {shallows, land})
                for (c3dNode* child = node->GetFirstChild(); child; child = child->GetNextSibling())
                    if (IsMapZoneName(child->GetName().CStr())) child->SetDissolve(0.0f, false);
        handler.SetupMaterials(shallows, true);
        handler.SetupMaterials(land, false);
        // The copy rides on the instance, a little further from the map's camera, which looks
        // straight down: the picture is the same, but the shallows shading, drawn after it over the
        // same ground, wins the depth test and paints the sea over every part under the water.
        cMatrix4 below;
        below.SetTranslation({0.0f, -kLandDrop, 0.0f});
        land->SetLocalMatrix(below);
        land->SetParent(shallows);
        land->SetScene(scene);
        models.emplace_back(piece.model);
        instances.push_back(shallows);
        copies.push_back(land);
    }
}

void MapTerrain::Release() {
    for (c3dNode* node : instances)
        if (node && !node->IsReleased()) node->Detach();
    instances.clear();
    copies.clear();
    models.clear();
}

bool MapTerrain::NodeNameMatches(const char* nodeName, const char* name) {
    if (!nodeName || !name) return false;
    const char* colon = std::strchr(nodeName, ':');
    const char* tail = colon ? colon + 1 : nodeName;
    size_t i = 0;
    for (; tail[i] && name[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(tail[i])) != std::tolower(static_cast<unsigned char>(name[i])))
            return false;
    return tail[i] == '\0' && name[i] == '\0';
}

void MapTerrain::HideNodeByName(const char* name, bool visible) {
    for (const std::vector<c3dNode*>* list : {&instances, &copies})
        for (c3dNode* node : *list)
            for (c3dNode* child = node->GetFirstChild(); child; child = child->GetNextSibling())
                if (NodeNameMatches(child->GetName().CStr(), name)) child->SetDissolve(visible ? 1.0f : 0.0f, false);
}

bool MapTerrain::NodeVisible(const char* name) const {
    for (const std::vector<c3dNode*>* list : {&instances, &copies})
        for (c3dNode* node : *list)
            for (c3dNode* child = node->GetFirstChild(); child; child = child->GetNextSibling())
                if (NodeNameMatches(child->GetName().CStr(), name)) return child->GetDissolve() > 0.0f;
    return false;
}

void MapTerrain::BorrowWorldGroups(cScene* world, cScene* map) {
    if (!world || !map || world == map || !borrowed.empty()) return;
    // Collected first: moving a root changes the list walked.
    for (c3dNode* root = world->GetFirstRoot(); root; root = root->GetNextSibling())
        if (IsNamed(root, cTerrain::kGroupNodeName)) borrowed.emplace_back(root);
    borrowedFrom = world;
    for (const cRefPtr<c3dNode>& group : borrowed) {
        for (c3dNode* child = group->GetFirstChild(); child; child = child->GetNextSibling())
            if (!IsNamed(child, "BushGroup")) child->SetDissolve(0.0f, false);
        group->SetScene(map);
    }
}

void MapTerrain::ReturnWorldGroups(cScene* currentWorld) {
    cScene* home = currentWorld == borrowedFrom ? borrowedFrom : nullptr;
    for (const cRefPtr<c3dNode>& group : borrowed) {
        if (group->IsReleased()) continue;
        for (c3dNode* child = group->GetFirstChild(); child; child = child->GetNextSibling()) {
            if (IsNamed(child, "BushGroup")) continue;
            if (IsNamed(child, "TreeGroup") || !IsWaveDamping(child)) child->SetDissolve(1.0f, false);
        }
        group->SetScene(home);
    }
    borrowed.clear();
    borrowedFrom = nullptr;
}

bool MapTerrain::SceneNodeVisible(cScene* scene, const char* name) {
    if (!scene || !name) return false;
    const c3dNode* node = scene->FindNode(cString(name), true);
    return node && node->GetDissolve() > 0.0f;
}

void MapTerrain::SetSceneNodeVisible(cScene* scene, const char* name, bool visible) {
    if (!scene || !name) return;
    const cString wanted(name);
    c3dNode* node = scene->FindNodeUnder(wanted, cString(cTerrain::kGroupNodeName));
    if (!node) return;
    const float opacity = visible ? 1.0f : 0.0f;
    node->SetDissolve(opacity, false);
    c3dNode* parent = node->GetParent();
    c3dNode* copy = parent ? parent->FindChild(parent->GetName(), true) : nullptr;
    c3dNode* twin = copy ? copy->FindChild(wanted, true) : nullptr;
    if (twin) twin->SetDissolve(opacity, false);
}
