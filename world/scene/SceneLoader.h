#pragma once
// The scene loader (GetSceneLoader): reads a ".scn" scene file and builds its world. A scene file
// is a header (the scene's root properties), entity blocks nested parent over child, an ambient
// traffic section and two editor-only group sections:
//
//   header   "header" "{" { "uniqueID" int ";" | "NextUID" int ";" | "precache" block
//                          | "properties" block } "}"
//   entity   "entity" name "(" template ")" "{" "localframe" 16 numbers ";" [ "template" name ";" ]
//            [ "uid" int ";" ] "properties" [ "(" class... ")" ] block { entity } "}"
//   traffic  "traffic" "{" ... "}"; groups "groups" "{" ... "}"; "SceneBrowserGroups" "{" ... "}"
//
// Each entity block becomes an entity through the create operation registered for its template
// (WorldParams::RegisterEntityTypes; the units' templates come from the unit source). The game-mode filter decides
// which entities exist in the current mode; entities marked "Hidden" are kept as records that scripts and the cloud
// placement spawn copies of later; the vehicle classes the scene needs are collected; initial commands are given once
// every entity exists.
//
// Missing punctuation is tolerated: an expected word or mark that is not there is not consumed.
// Damaged input never crashes the loader: blocks nest at most kMaxEntityDepth deep, unknown
// templates and classes are skipped and reported once per load.
#include "core/Singleton.h"
#include "core/String.h"
#include "core/math/Matrix4.h"
#include "script/proptree/PropTree.h"
#include "world/WorldParams.h"
#include "world/scene/NameHashMap.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class CPropTree;
class SEntity;
class WorldOperator;
class WorldParams;
class cLexerBase;
class cSceneUnitSource;

// The create operation of a template: (type code, entity name, parent or null, local frame,
// properties, the loader's flags word) -> the new entity or null.
using EntityCreateFn = SEntity* (*)(int32_t typeCode, const char* name, SEntity* parent, const cMatrix4& local,
                                    CPropTree& properties, int32_t flags);
// The prepare operation: marks and loads what the entity will need; runs in the precache pass and
// for held-back entities.
using EntityPrepareFn = void (*)(CPropTree& properties);

struct EntityTypeRecord {
    int32_t typeCode = 0;
    EntityCreateFn create = nullptr;
    EntityPrepareFn prepare = nullptr;
};

// An entity kept from the scene file rather than created: the "Hidden" entities that can be
// spawned later, and (as scene entity records) every entity without a mode block, so that the world
// can be rebuilt for play after the in-engine movie.
struct HiddenEntityRecord {
    std::unique_ptr<CPropTree> properties;
    cString name;
    cString typeName;
    int32_t party = 0;
    cMatrix4 localFrame;
    cString parentName;
};

class MSceneLoader : public cSingleton<MSceneLoader> {
public:
    static constexpr int32_t kMaxEntityName = 127;
    // Entity blocks nest at most this deep; a deeper one stops the read.
    static constexpr int32_t kMaxEntityDepth = 64;
    // "NumSlots" of an air field counts at most this many slots.
    static constexpr int32_t kMaxSlots = 1000;
    // Vehicle class ids index tables of this size.
    static constexpr int32_t kClassIdCount = 2048;
    static constexpr const char* kWeatherFile = "SCRIPTS\\datatables\\Weather.lua";

    MSceneLoader();
    ~MSceneLoader() override;

    // --- Templates ---
    // A second registration of a name replaces its record.
    void RegisterEntityType(const char* name, int32_t typeCode, EntityCreateFn create, EntityPrepareFn prepare);
    const EntityTypeRecord* FindEntityType(const char* name) const;
    const EntityTypeRecord* FindEntityTypeByCode(int32_t code) const;
    const char* GetTypeName(int32_t code) const;
    // 0 for a name that is not registered.
    int32_t GetTypeCode(const char* name) const;
    int32_t EntityTypeCount() const { return types.Count(); }

    // --- Loading ---
    // Reads the scene file: header only (full and precache false), the precache pass (precache) or
    // the full pass (full), which creates the entities. False, reported, when the file cannot be
    // opened. The loader's world is the game's unless SetWorld chose one.
    bool Load(const cString& path, int32_t flags, bool full, WorldParams& scene, const cString& subScene,
              bool precache);
    // The world entities are created in; null means the game's.
    void SetWorld(WorldOperator* target) { world = target; }
    WorldOperator* World() const;
    // What the loader asks of the units (their templates, classes and orders); null leaves the
    // scene without units. The source outlives its registration.
    void SetUnitSource(cSceneUnitSource* source) { units = source; }
    cSceneUnitSource* UnitSource() const { return units; }
    // The game's current mode (single play, 8, without a game object).
    static int32_t GameMode();

    // "%s_LS_%i.trn" of the scene base path and the uid for a landscape (code 68); else empty.
    cString MakeLayerFileName(int32_t uid, int32_t typeCode) const;
    const cString& ScenePath() const { return scenePath; }
    const cString& SceneBasePath() const { return sceneBasePath; }

    // --- Game modes, class lists, held-back entities ---
    // The game-mode filter: whether the entity is to exist in the current mode.
    bool ReadMultiType(const char* typeName, const char* name, SEntity* parent, const cMatrix4& localFrame,
                       const CPropTree& tree, int32_t flags, const cMatrix4& parentWorld, bool hidden);
    void AddUsedClass(int32_t classId);
    void AddClassOfEntity(const CPropTree& tree, const char* typeName);
    void ReadSpawnLists(const CPropTree& tree, const char* typeName);
    const std::vector<int32_t>& UsedClasses() const { return usedClasses; }
    // The classes requested for preloading (QueueClassForPrecache) since the game last emptied
    // the preload lists; the end of the precache pass collects them into the preload list.
    const std::vector<int32_t>& PrecacheQueue() const;
    // Requests the class (after id substitution) once, for the end of the precache pass.
    void QueueClassForPrecache(int32_t classId);
    // Adds the class, its landing-ship class and the class its catapult launches to the preload
    // list at once.
    void PrecacheClass(int32_t classId);
    // The precache pass's step over the used-class list: every class but ground units' is
    // collected for preloading.
    void PreloadUsedClasses();

    const HiddenEntityRecord* FindHiddenEntity(const char* name) const;
    bool HasHiddenEntity(const char* name) const { return FindHiddenEntity(name) != nullptr; }
    int32_t HiddenEntityCount() const { return static_cast<int32_t>(hiddenEntities.size()); }
    const std::vector<std::unique_ptr<HiddenEntityRecord>>& SceneEntityRecords() const { return sceneRecords; }
    // A new entity from the held-back record, named newName; with an extra class merged under its
    // properties. Null when there is no such record or the mode filter rejects it.
    SEntity* SpawnHiddenEntity(const char* name, const char* newName, const char* extraClass);
    // The same at a position; a heading below 2 pi replaces the record's rotation.
    SEntity* SpawnHiddenEntityAt(const char* name, const char* newName, const cVector3& position, float heading);
    // Removes the movie-only world and creates the scene entity records for play (mode 8).
    void RebuildForGame();

    // While the full pass reads the header, the hidden clouds that the cloud areas copy are not
    // read yet: the areas wait here and are placed once the scene's entities exist.
    bool DefersClouds() const { return deferClouds; }
    void DeferCloudAreas(const WorldParams& scene);

    void ClearSceneEntityRecords() { sceneRecords.clear(); }
    void ClearHiddenEntities() {
        hiddenEntities.clear();
        hiddenIndex.clear();
    }
    void Reset();

    // --- Initial commands ---
    void AddPendingCommand(SEntity* entity, const cString& commandName, const cString& targetName);
    int32_t PendingCommandCount() const { return static_cast<int32_t>(pending.size()); }
    // Gives every pending command whose order and target exist; drops the others.
    void ProcessPendingCommands();
    void ClearPendingCommands() { pending.clear(); }

    // The entities the last full pass created, by template name (for the load report).
    int32_t CreatedCount() const { return createdTotal; }

    // The section readers (public for the tools and tests that read single sections).
    void ReadRootProps(cLexerBase& lexer, WorldParams& scene, bool full, const CPropTree& variant);
    // False when the read had to stop (blocks nested too deep).
    bool ReadEntity(cLexerBase& lexer, SEntity* parent, int32_t flags, const cString& subScene,
                    const cMatrix4& parentWorld, bool create, bool precache, int32_t depth = 1);
    static void ReadGroups(cLexerBase& lexer);
    static void ReadBrowserGroups(cLexerBase& lexer);

private:
    struct sPendingCommand {
        SEntity* entity = nullptr;
        cString command;
        cString target;
    };

    void ChooseWeatherVariant(const cString& subScene, CPropTree& variant);
    SEntity* CreateFromRecord(const HiddenEntityRecord& record, const char* newName, const cMatrix4& frame,
                              const char* extraClass);
    void ReportOnce(const std::string& what);
    void CountCreated(const char* typeName);

    std::vector<int32_t> usedClasses;
    std::vector<std::unique_ptr<HiddenEntityRecord>> hiddenEntities;
    // The place of each held-back record by its name in lower case: a scene holds many, and a walk
    // of the list for each one read would take the square of their number.
    std::unordered_map<std::string, size_t> hiddenIndex;
    bool deferClouds = false;
    // One entry a call of the area reader: each call's clouds are placed.
    struct sDeferredClouds {
        int32_t count = 0;
        std::array<WorldParams::sCloudArea, WorldParams::kMaxCloudAreas> areas{};
    };
    std::vector<sDeferredClouds> deferredClouds;
    std::vector<std::unique_ptr<HiddenEntityRecord>> sceneRecords;
    cNameHashMap<EntityTypeRecord> types;
    cString scenePath;
    cString sceneBasePath;
    std::vector<sPendingCommand> pending;
    std::set<int32_t> keptTypes;
    std::set<int32_t> alwaysCreatedTypes;
    WorldOperator* world = nullptr;
    cSceneUnitSource* units = nullptr;
    // What this load has reported already.
    std::set<std::string> reported;
    std::vector<std::pair<std::string, int32_t>> createdByType;
    int32_t createdTotal = 0;
};

MSceneLoader* GetSceneLoader();
