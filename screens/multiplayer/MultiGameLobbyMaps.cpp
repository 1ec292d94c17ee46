// The lobby's maps: the map record of a scene, the host's stepping and validating of the map
// against the game mode, and the radar picture of a map with its crop and size per game mode.
// A hosted session's scene list holds one scene per map record in record order, so the number of
// scenes is the number of maps.
#include "screens/multiplayer/MultiGameLobby.h"

#include "screens/MissionTree.h"
#include "screens/MultiMapRecord.h"
#include "world/GameWorld.h"
#include "world/WorldParams.h"

#include <cmath>

namespace {

// Two scene ids that show the records of two others.
constexpr int32_t kAliasedSceneA = 41;
constexpr int32_t kAliasedSceneB = 42;
constexpr int32_t kAliasA = 38;
constexpr int32_t kAliasB = 39;

// The radar shots cover this square of the world on both axes.
constexpr float kPictureHalfExtent = 15000.0f;
// The icon's longer side in pixels of the 960 x 720 reference screen.
constexpr float kPictureSide = 150.0f;
constexpr float kReferenceWidth = 960.0f;
constexpr float kReferenceHeight = 720.0f;

constexpr std::array<const char*, GIMultiGameLobby::kPictureStates> kPictureSuffixes{
    "_C.tga", "_D.tga", "_E.tga", "_ICH.tga", "_ICL.tga", "_ICM.tga", "_ICS.tga", "_S.tga"};

const std::vector<sMultiMapRecord>* MapRecords() {
    const GIMissionTree* tree = GIMissionTree::Instance();
    return tree ? &tree->MultiMaps() : nullptr;
}

int32_t MapCount() {
    const cGameFlow* flow = GetGameFlow();
    return flow ? flow->SceneCount() : 0;
}

const sMultiMapRecord* RecordAt(int32_t index) {
    const std::vector<sMultiMapRecord>* maps = MapRecords();
    if (!maps || index < 0 || index >= static_cast<int32_t>(maps->size())) return nullptr;
    return &(*maps)[static_cast<size_t>(index)];
}

bool OffersMode(int32_t position) {
    const int32_t mode = GIMultiGameLobby::Settings().values[kSettingGameMode];
    return GIMultiGameLobby::IsValueOffered(RecordAt(position), kSettingGameMode, mode);
}

} // namespace

int32_t GIMultiGameLobby::SceneUniqueId(int32_t sceneIndex) {
    const cGameFlow* flow = GetGameFlow();
    if (!flow || sceneIndex < 0 || sceneIndex >= flow->SceneCount()) return 0;
    const WorldParams* scene = flow->SceneParams(sceneIndex);
    return scene ? scene->uniqueId : 0;
}

int32_t GIMultiGameLobby::CurrentSceneUniqueId() {
    return g_World && g_World->currentScene ? g_World->currentScene->uniqueId : 0;
}

int32_t GIMultiGameLobby::MissionIndexForScene(int32_t sceneIndex) {
    // A scene index outside the list, below it as well as beyond it, gives the first record.
    if (sceneIndex < 0 || sceneIndex >= MapCount()) return 0;
    int32_t id = SceneUniqueId(sceneIndex);
    if (id == kAliasedSceneA) id = kAliasA;
    if (id == kAliasedSceneB) id = kAliasB;
    const std::vector<sMultiMapRecord>* maps = MapRecords();
    if (!maps) return 0;
    const cString text = cString::FromInt(id);
    for (size_t i = 0; i < maps->size(); ++i)
        if ((*maps)[i].id.EqualsNoCaseStr(text)) return static_cast<int32_t>(i);
    return 0;
}

const sMultiMapRecord* GIMultiGameLobby::GetCurrentMapRecord() {
    const cGameFlow* flow = GetGameFlow();
    return RecordAt(MissionIndexForScene(flow ? flow->SelectedScene() : 0));
}

const sMultiMapRecord* GIMultiGameLobby::GetSelectedMapRecord() {
    return RecordAt(MissionIndexForScene(Settings().mapIndex));
}

void GIMultiGameLobby::StepMap(int32_t dir) {
    const int32_t count = MapCount();
    if (count <= 0) return;
    LobbySettingsBlock& block = Settings();
    int32_t position = block.mapIndex;
    for (int32_t tries = 0; tries < count; ++tries) {
        position = ((position + count + dir) % count + count) % count;
        if (OffersMode(position)) break;
    }
    block.mapIndex = position;
}

void GIMultiGameLobby::ValidateMapForMode() {
    const int32_t count = MapCount();
    cGameFlow* flow = GetGameFlow();
    if (count <= 0 || !flow) return;
    const int32_t current = flow->SelectedScene();
    const int32_t start = (current % count + count) % count;
    for (int32_t tries = 0; tries < count; ++tries) {
        const int32_t position = (start + tries) % count;
        if (!OffersMode(position)) continue;
        if (position != current) {
            Settings().mapIndex = position;
            flow->SelectSessionScene(position);
        }
        return;
    }
}

GIMultiGameLobby::sMapPicture GIMultiGameLobby::MapPictureFor(const sMultiMapRecord& record, int32_t gameMode,
                                                              int32_t mapSize) {
    sMapPicture picture;
    int32_t area = -1;
    if (gameMode >= 0 && gameMode <= 3) {
        if (mapSize < 0 || mapSize > 3) return picture;
        // 1v1 shows the small island-capture shot, 4v4 the huge one.
        picture.state = 6 - mapSize;
        area = sMultiMapRecord::kAreaIslandCapture1v1 + mapSize;
    } else if (gameMode == 4) {
        picture.state = 1;
        area = sMultiMapRecord::kAreaDuel;
    } else if (gameMode == 5) {
        picture.state = 2;
        area = sMultiMapRecord::kAreaEscort;
    } else if (gameMode == 6) {
        picture.state = 7;
        area = sMultiMapRecord::kAreaSiege;
    } else if (gameMode == 7) {
        picture.state = 0;
        area = sMultiMapRecord::kAreaCompetitive;
    } else {
        return picture;
    }
    const sMultiMapRecord::sCorners& corners = record.areas[static_cast<size_t>(area)];
    const float side = 2.0f * kPictureHalfExtent;
    picture.u0 = (corners.nw.x + kPictureHalfExtent) / side;
    picture.v0 = 1.0f - (corners.nw.z + kPictureHalfExtent) / side;
    picture.u1 = (corners.se.x + kPictureHalfExtent) / side;
    picture.v1 = 1.0f - (corners.se.z + kPictureHalfExtent) / side;
    const float wide = std::fabs(corners.nw.x - corners.se.x);
    const float tall = std::fabs(corners.nw.z - corners.se.z);
    const float fullWidth = kPictureSide / kReferenceWidth;
    const float fullHeight = kPictureSide / kReferenceHeight;
    // An area without extent (corners missing from the data) shows the square picture.
    if (wide == tall || wide == 0.0f || tall == 0.0f) {
        picture.width = fullWidth;
        picture.height = fullHeight;
    } else if (wide < tall) {
        picture.width = wide / tall * kPictureSide / kReferenceWidth;
        picture.height = fullHeight;
    } else {
        picture.width = fullWidth;
        picture.height = kPictureSide / (wide / tall) / kReferenceHeight;
    }
    return picture;
}

cString GIMultiGameLobby::PictureTexture(const sMultiMapRecord& record, int32_t state) {
    if (state < 0 || state >= kPictureStates) return cString();
    return cString("gui/radarshots/")
        .Concat(record.PictureBase())
        .Concat(cString(kPictureSuffixes[static_cast<size_t>(state)]));
}
