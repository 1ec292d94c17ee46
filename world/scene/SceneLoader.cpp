#include "world/scene/SceneLoader.h"

#include "core/DebugLog.h"
#include "core/math/FloatToInt.h"
#include "core/math/MathHelpers.h"
#include "core/text/TextLexer.h"
#include "files/FileRef.h"
#include "files/FileSystem.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "script/proptree/PropText.h"
#include "script/proptree/PropTree.h"
#include "script/proptree/PropTreeLibrary.h"
#include "world/GameModes.h"
#include "world/GameWorld.h"
#include "world/LoadingProgress.h"
#include "world/NetEntityServices.h"
#include "world/OrderTarget.h"
#include "world/SceneTraffic.h"
#include "world/WorldParams.h"
#include "world/entity/Entity.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/SceneUnitSource.h"
#include "world/update/WorldUpdate.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <strings.h>

namespace {

constexpr const char* kSceneSeparators = ";{}=:(,)";
constexpr const char* kDescriptorSeparators = "{}(),;:=";
constexpr int32_t kLoadingStepCount = 2;
constexpr int32_t kIgnoredClass = 684;
constexpr float kFullTurn = 6.2831855f;

// Passes over a braced block whose reader is missing (a scene loaded without a traffic manager):
// up to the matching "}" or the end of the text. Nothing is taken when no "{" follows.
void SkipBlock(cLexerBase& lexer) {
    if (!lexer.TryExpect("{")) return;
    int32_t depth = 1;
    for (;;) {
        const char* token = lexer.NextToken();
        if (token[0] == '\0' && !lexer.IsQuoted()) return;
        const bool quoted = lexer.IsQuoted();
        const bool open = !quoted && token[0] == '{' && token[1] == '\0';
        const bool close = !quoted && token[0] == '}' && token[1] == '\0';
        lexer.Accept();
        if (open) ++depth;
        if (close && --depth <= 0) return;
    }
}

namespace Code {
constexpr int32_t kLandVehicle = 25;
constexpr int32_t kLandFort = 27;
constexpr int32_t kCommandBuilding = 28;
constexpr int32_t kLandingPoint = 29;
constexpr int32_t kWaterMine = 52;
constexpr int32_t kFakeCloud = 61;
constexpr int32_t kLandscape = 68;
constexpr int32_t kGamePath = 71;
constexpr int32_t kSpawnPoint = 77;
constexpr int32_t kFoam = 94;
} // namespace Code

// The name as strcasecmp compares it.
std::string LowerCase(const char* name) {
    std::string lower(name ? name : "");
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool SameNoCase(const char* a, const char* b) {
    return strcasecmp(a ? a : "", b ? b : "") == 0;
}

int32_t IntOf(const CPropTree& tree, const char* name, int32_t missing) {
    const CPropValue* value = tree.Find(name);
    if (!value) return missing;
    if (value->Type() == kPropFloat) return FloatToInt(value->GetFloat());
    return value->GetInt();
}

bool BoolOf(const CPropTree& tree, const char* name) {
    const CPropValue* value = tree.Find(name);
    return value && value->GetBool();
}

const CPropTree* SubtreeOf(const CPropTree& tree, const char* name) {
    const CPropValue* value = tree.Find(name);
    return value && value->Type() == kPropTree ? value->GetTree() : nullptr;
}

void ReportProgress(const cTextLexer& lexer) {
    const float size = lexer.Size() > 0 ? static_cast<float>(lexer.Size()) : 1.0f;
    LoadingProgressStep(kLoadingStepCount, static_cast<float>(lexer.Position()) / size);
}

// Reads one number of a local frame; an unreadable or non-finite one counts as 0.
float ReadFrameNumber(cLexerBase& lexer) {
    bool ok = false;
    const float value = lexer.ReadFloat(ok);
    if (!ok) {
        // The token is not a number: step over it unless it closes the frame.
        if (!lexer.PeekIs(";") && !lexer.PeekIs("}") && lexer.NextToken()[0] != '\0') lexer.Accept();
        return 0.0f;
    }
    return std::isfinite(value) ? value : 0.0f;
}

// Keeps the forward row, re-orthonormalises the rotation and gives it the first row's length as
// its one scale.
void NormaliseFrame(cMatrix4& frame) {
    const float x = frame.m[0][0], y = frame.m[0][1], z = frame.m[0][2];
    const float squared = x * x + y * y + z * z;
    const float scale = squared > 1e-10f ? std::sqrt(squared) : 0.0f;
    MatrixOrthonormalizeForward(frame);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            frame.m[r][c] *= scale;
}

cMatrix4 Multiply(const cMatrix4& a, const cMatrix4& b) {
    cMatrix4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[r][k] * b.m[k][c];
            out.m[r][c] = sum;
        }
    return out;
}

// The play area of a multiplayer mode: the game keeps its areas in the order 1v1 to 4v4, siege,
// competitive, duel, escort, while the modes run 1v1 to 4v4, duel, escort, siege, competitive.
int32_t PlayAreaOfMode(int32_t mode) {
    static constexpr int32_t kAreas[8] = {0, 1, 2, 3, 6, 7, 4, 5};
    return mode >= 0 && mode < 8 ? kAreas[mode] : -1;
}

constexpr const char* kModeKeys[8] = {"MultiIslandCapture1v1",
                                      "MultiIslandCapture2v2",
                                      "MultiIslandCapture3v3",
                                      "MultiIslandCapture4v4",
                                      "MultiDuel",
                                      "MultiEscort",
                                      "MultiSiege",
                                      "MultiCompetitive"};

bool ValidClassId(int32_t id) {
    return id >= 0 && id < MSceneLoader::kClassIdCount;
}

} // namespace

MSceneLoader* GetSceneLoader() {
    return MSceneLoader::GetOrCreate();
}

MSceneLoader::MSceneLoader()
    : keptTypes{Code::kLandscape, Code::kFoam, Code::kLandingPoint, Code::kGamePath, Code::kFakeCloud},
      alwaysCreatedTypes{Code::kGamePath, Code::kFakeCloud} {}

MSceneLoader::~MSceneLoader() {
    Reset();
}

void MSceneLoader::Reset() {
    ClearSceneEntityRecords();
    ClearHiddenEntities();
}

// --- Templates ---

void MSceneLoader::RegisterEntityType(const char* name, int32_t typeCode, EntityCreateFn create,
                                      EntityPrepareFn prepare) {
    types.Set(name, EntityTypeRecord{typeCode, create, prepare});
}

const EntityTypeRecord* MSceneLoader::FindEntityType(const char* name) const {
    return types.Find(name);
}

const EntityTypeRecord* MSceneLoader::FindEntityTypeByCode(int32_t code) const {
    const EntityTypeRecord* found = nullptr;
    types.ForEach([&](const cString&, const EntityTypeRecord& record) {
        if (!found && record.typeCode == code) found = &record;
    });
    return found;
}

const char* MSceneLoader::GetTypeName(int32_t code) const {
    const char* found = nullptr;
    types.ForEach([&](const cString& name, const EntityTypeRecord& record) {
        if (!found && record.typeCode == code) found = name.CStr();
    });
    return found;
}

int32_t MSceneLoader::GetTypeCode(const char* name) const {
    const EntityTypeRecord* record = FindEntityType(name);
    return record ? record->typeCode : 0;
}

// --- Loading ---

WorldOperator* MSceneLoader::World() const {
    if (world) return world;
    return g_World ? g_World->worldObjects.get() : nullptr;
}

int32_t MSceneLoader::GameMode() {
    return g_World ? g_World->GetGameMode() : kGameModeSingle;
}

cString MSceneLoader::MakeLayerFileName(int32_t uid, int32_t typeCode) const {
    if (sceneBasePath.Length() == 0 || typeCode != Code::kLandscape) return cString();
    char text[300];
    std::snprintf(text, sizeof text, "%s_LS_%i.trn", sceneBasePath.CStr(), uid);
    return cString(text);
}

void MSceneLoader::ReportOnce(const std::string& what) {
    if (reported.insert(what).second) DebugPrintf("MSceneLoader::Load %s: %s", scenePath.CStr(), what.c_str());
}

void MSceneLoader::CountCreated(const char* typeName) {
    ++createdTotal;
    for (auto& [name, count] : createdByType)
        if (SameNoCase(name.c_str(), typeName)) {
            ++count;
            return;
        }
    createdByType.emplace_back(typeName, 1);
}

void MSceneLoader::ChooseWeatherVariant(const cString& subScene, CPropTree& variant) {
    cFileSystem* fs = GetFileSystem();
    if (!fs || !fs->FileExists(cString(kWeatherFile))) return;
    cScriptContext context;
    if (!context.Open(cScriptContext::kMaskBaseTable, kDataScriptLimits)) return;
    context.RunFileAll(cString(kWeatherFile), false);
    const cScriptValue weathers = context.Globals().Field("Weathers");
    if (!weathers.IsTable()) return;
    for (int32_t i = 1;; ++i) {
        const cScriptValue entry = weathers.Index(i);
        if (entry.IsNil() || entry.IsInvalid()) break;
        if (!entry.IsTable()) continue;
        cString sceneFile;
        entry.Field("sceneFile").ToStringOr(sceneFile, "");
        if (!SameNoCase(sceneFile.CStr(), scenePath.CStr())) continue;
        const cScriptValue subScenes = entry.Field("SubScenes");
        if (!subScenes.IsTable()) continue;
        for (int32_t k = 1;; ++k) {
            const cScriptValue sub = subScenes.Index(k);
            if (sub.IsNil() || sub.IsInvalid()) break;
            if (!sub.IsTable()) continue;
            cString descriptor;
            cString id;
            sub.Field("Descriptor").ToStringOr(descriptor, "");
            sub.Field("ID").ToStringOr(id, "");
            if (descriptor.Length() == 0) continue;
            if (!fs->FileExists(descriptor)) {
                ReportOnce(std::string("cannot open the weather descriptor ") + descriptor.CStr());
                continue;
            }
            cTextLexer lexer(cFileRef(descriptor, kLexerOpenMode).Get(), kDescriptorSeparators, descriptor);
            if (!SameNoCase(id.CStr(), subScene.CStr())) {
                CPropTree dropped;
                dropped.Parse(lexer, false, nullptr);
                continue;
            }
            variant.Parse(lexer, false, nullptr);
            // The entry's own overrides of the descriptor, where the descriptor has the value.
            const CPropValue* terrainValue = variant.Find("g_Terrain");
            CPropTree* terrain = terrainValue && terrainValue->Type() == kPropTree ? terrainValue->GetTree() : nullptr;
            if (!terrain) continue;
            const cScriptValue shadow = sub.Field("g_StaticShadowTexture");
            if (!shadow.IsNil() && !shadow.IsInvalid() && terrain->Find("g_StaticShadowTexture")) {
                cString text;
                shadow.ToStringOr(text, "");
                terrain->SetString("g_StaticShadowTexture", text.CStr());
            }
            for (const char* key :
                 {"ga_StaticShadowShotOffsetX", "ga_StaticShadowShotOffsetZ", "ga_StaticShadowShotSize"}) {
                const cScriptValue number = sub.Field(key);
                if (!number.IsNil() && !number.IsInvalid() && terrain->Find(key))
                    terrain->SetFloat(key, number.ToFloat());
            }
        }
    }
}

bool MSceneLoader::Load(const cString& path, int32_t flags, bool full, WorldParams& scene, const cString& subScene,
                        bool precache) {
    ClearPendingCommands();
    reported.clear();
    scenePath = path;
    cFileSystem* fs = GetFileSystem();
    if (!fs || !fs->FileExists(path)) {
        DebugPrintf("MSceneLoader::Load %s: cannot open the scene file", path.CStr());
        return false;
    }
    cTextLexer lexer(cFileRef(path, kLexerOpenMode).Get(), kSceneSeparators, path);
    ReportProgress(lexer);
    const int32_t dot = path.FindLastOf(".", path.Length());
    sceneBasePath = dot >= 0 ? path.Mid(0, dot) : cString();

    CPropTree variant;
    ChooseWeatherVariant(subScene, variant);

    // The full pass places the header's cloud areas once the hidden clouds are read.
    deferredClouds.clear();
    deferClouds = full;
    if (lexer.TryExpect("header")) ReadRootProps(lexer, scene, full, variant);
    deferClouds = false;

    if (full || precache) {
        createdTotal = 0;
        createdByType.clear();
        // A mission's classes are collected from its precache pass on; the full pass loads them.
        if (precache) usedClasses.clear();
        // The requested classes (shipyard stocks and the like) join the preload list once.
        bool expanded = false;
        const auto expandRequests = [&] {
            if (expanded) return;
            if (units) units->ExpandClassPreloadRequests();
            expanded = true;
        };
        cSceneTraffic* traffic = g_World ? g_World->traffic.get() : nullptr;
        if (traffic) traffic->ClearSceneSection();
        bool initialised = false;
        const auto initOnce = [&] {
            if (initialised) return;
            SEntity::InitAll(false);
            initialised = true;
        };
        const cMatrix4 identity;
        bool stop = false;
        while (!stop) {
            const char* token = lexer.NextToken();
            if (token[0] == '\0' && !lexer.IsQuoted()) break;
            if (SameNoCase(token, "entity")) {
                lexer.Accept();
                if (!ReadEntity(lexer, nullptr, flags, subScene, identity, true, precache)) break;
            } else if (SameNoCase(token, "traffic")) {
                if (precache) {
                    expandRequests();
                    break;
                }
                lexer.Accept();
                initOnce();
                if (traffic)
                    traffic->ReadSceneSection(lexer);
                else
                    SkipBlock(lexer);
            } else if (SameNoCase(token, "groups")) {
                if (precache) break;
                lexer.Accept();
                initOnce();
                ReadGroups(lexer);
            } else if (SameNoCase(token, "SceneBrowserGroups")) {
                if (precache) break;
                lexer.Accept();
                initOnce();
                ReadBrowserGroups(lexer);
            } else {
                lexer.Accept();
            }
        }
        if (g_World)
            for (const int32_t id : g_World->extraClassIds)
                if (id > 0) usedClasses.push_back(id);
        if (precache) {
            PreloadUsedClasses();
            expandRequests();
        }
        if (full && units) {
            for (int32_t id : usedClasses)
                units->LoadVehicleClass(id);
            // In a session each player's chosen class is loaded for the player's slot.
            if (g_World && g_World->session.Mode() != MMultiPlayer::kModeNone)
                for (PlayerRecord* player : g_World->players)
                    if (player && player->chosenClassId != -1)
                        player->chosenClass = units->LoadVehicleClass(player->chosenClassId);
        }
        initOnce();
    }
    if (full) {
        for (const sDeferredClouds& clouds : deferredClouds)
            WorldParams::PlaceCloudAreas(clouds.areas.data(), clouds.count);
        deferredClouds.clear();
        ProcessPendingCommands();
        // The scene's traffic groups, now that their paths and buildings are there.
        if (cSceneTraffic* traffic = g_World ? g_World->traffic.get() : nullptr) traffic->BuildSceneTraffic();
        std::string counts;
        for (const auto& [name, count] : createdByType)
            counts += " " + name + " " + std::to_string(count);
        DebugPrintf("MSceneLoader::Load %s: %d entities%s", path.CStr(), createdTotal, counts.c_str());
    }
    return true;
}

void MSceneLoader::ReadRootProps(cLexerBase& lexer, WorldParams& scene, bool full, const CPropTree& variant) {
    lexer.Expect("{");
    for (;;) {
        const char* token = lexer.NextToken();
        if ((token[0] == '\0' && !lexer.IsQuoted()) || SameNoCase(token, "}")) break;
        lexer.Accept();
        bool ok = false;
        if (SameNoCase(lexer.LastAccepted(), "properties")) {
            CPropTree tree;
            tree.Parse(lexer, false, nullptr);
            if (CPropTreeLibrary* library = GetPropTreeLibrary(); library && library->Find("SceneRootProps")) {
                tree.MergeFrom(*library->Find("SceneRootProps"), true);
            } else {
                ReportOnce("no library class SceneRootProps");
            }
            tree.CopyValuesFrom(variant);
            WorldParams::ReadSceneRootProps(tree, scene, full);
            if (full) WorldParams::ApplySceneResources(scene);
        } else if (SameNoCase(lexer.LastAccepted(), "uniqueID")) {
            scene.uniqueId = lexer.ReadInt(ok);
            lexer.Expect(";");
        } else if (SameNoCase(lexer.LastAccepted(), "NextUID")) {
            lexer.ReadInt(ok);
            lexer.Expect(";");
        } else if (SameNoCase(lexer.LastAccepted(), "precache")) {
            scene.precache = true;
            CPropTree dropped;
            dropped.Parse(lexer, false, nullptr);
        }
    }
    lexer.Expect("}");
}

bool MSceneLoader::ReadEntity(cLexerBase& lexer, SEntity* parent, int32_t flags, const cString& subScene,
                              const cMatrix4& parentWorld, bool create, bool precache, int32_t depth) {
    if (auto* text = dynamic_cast<cTextLexer*>(&lexer)) ReportProgress(*text);
    if (depth > kMaxEntityDepth) {
        ReportTextError(lexer, "entity blocks nested too deep");
        return false;
    }
    bool ok = false;
    std::string name = lexer.ReadNonEmpty(ok);
    if (!ok) name.clear();
    if (name.size() > static_cast<size_t>(kMaxEntityName)) name.resize(kMaxEntityName);
    if (const size_t w = name.rfind("_W_"); w != std::string::npos)
        create = SameNoCase(name.c_str() + w + 3, subScene.CStr());

    lexer.Expect("(");
    std::string typeName;
    if (!lexer.PeekIs(")")) {
        typeName = lexer.ReadNonEmpty(ok);
        if (!ok) typeName.clear();
    }
    const EntityTypeRecord* type = FindEntityType(typeName.c_str());
    lexer.Expect(")");
    lexer.Expect("{");
    lexer.Expect("localframe");
    cMatrix4 frame;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            frame.m[r][c] = ReadFrameNumber(lexer);
    NormaliseFrame(frame);
    lexer.Expect(";");
    if (lexer.TryExpect("template")) {
        lexer.ReadNonEmpty(ok);
        lexer.Expect(";");
    }
    int32_t uid = 0;
    if (lexer.TryExpect("uid")) {
        uid = lexer.ReadInt(ok);
        if (!ok) uid = 0;
        lexer.Expect(";");
    }
    lexer.Expect("properties");
    auto tree = std::make_unique<CPropTree>();
    if (lexer.TryExpect("(")) {
        CPropTreeLibrary* library = GetPropTreeLibrary();
        while (!lexer.PeekIs(")")) {
            const char* className = lexer.ReadNonEmpty(ok);
            if (!ok) break;
            const CPropTree* classTree = library ? library->Find(className) : nullptr;
            if (classTree)
                tree->MergeFrom(*classTree, true);
            else
                ReportOnce(std::string("no library class ") + className);
        }
        lexer.Expect(")");
    }
    tree->Parse(lexer, false, nullptr);
    const int32_t typeCode = type ? type->typeCode : 0;
    if (uid != 0) tree->SetString("__EXTDATAPATH", MakeLayerFileName(uid, typeCode).CStr());
    if (!type) {
        ReportOnce("unregistered template \"" + typeName + "\"");
        create = false;
    }

    SEntity* created = nullptr;
    bool prepared = false;
    const bool hidden = BoolOf(*tree, "Hidden");
    if (!hidden) {
        if (create && ReadMultiType(typeName.c_str(), name.c_str(), parent, frame, *tree, flags, parentWorld, false)) {
            if (precache) {
                const bool hasType = tree->Find("Type") != nullptr;
                const int32_t code = typeCode;
                if (hasType && code != Code::kGamePath && code != Code::kLandVehicle && code != Code::kLandFort &&
                    code != Code::kCommandBuilding && code != Code::kWaterMine && code != Code::kSpawnPoint) {
                    PrecacheClass(IntOf(*tree, "Type", -1));
                    ReadSpawnLists(*tree, typeName.c_str());
                    if (type->prepare) type->prepare(*tree);
                    prepared = true;
                } else if (code == Code::kSpawnPoint || code == Code::kLandscape) {
                    ReadSpawnLists(*tree, typeName.c_str());
                    if (type->prepare) type->prepare(*tree);
                    prepared = true;
                }
            } else if (type->create) {
                created = type->create(typeCode, name.c_str(), parent, frame, *tree, flags);
                if (created) {
                    // The loader is done with the tree: the entity's property source takes it over.
                    created->SetPropertySource(std::make_unique<SEntityPropertySource>(std::move(tree)));
                    CountCreated(typeName.c_str());
                }
            }
        }
    } else if (create &&
               ReadMultiType(typeName.c_str(), name.c_str(), parent, frame, *tree, flags, parentWorld, true)) {
        if (type->prepare) type->prepare(*tree);
        if (!precache) {
            auto record = std::make_unique<HiddenEntityRecord>();
            record->party = IntOf(*tree, "Party", 0);
            record->properties = std::move(tree);
            record->name = cString(name.c_str());
            record->typeName = cString(typeName.c_str());
            record->localFrame = frame;
            if (parent) record->parentName = cString(parent->GetName());
            // A name read again replaces the record in its place.
            const auto [at, added] = hiddenIndex.emplace(LowerCase(record->name.CStr()), hiddenEntities.size());
            if (added)
                hiddenEntities.push_back(std::move(record));
            else
                hiddenEntities[at->second] = std::move(record);
        }
    }

    const cMatrix4 world = Multiply(frame, parentWorld);
    const bool childCreate = created != nullptr || (precache && prepared);
    while (lexer.TryExpect("entity"))
        if (!ReadEntity(lexer, created, flags, subScene, world, childCreate, precache, depth + 1)) return false;
    lexer.Expect("}");
    return true;
}

void MSceneLoader::ReadGroups(cLexerBase& lexer) {
    bool ok = false;
    lexer.Expect("{");
    while (lexer.TryExpect("group")) {
        lexer.Expect("{");
        lexer.Expect("GroupName");
        lexer.Expect("=");
        lexer.ReadNonEmpty(ok);
        lexer.Expect("Index");
        lexer.Expect("=");
        lexer.ReadInt(ok);
        lexer.Expect("}");
    }
    lexer.Expect("}");
}

void MSceneLoader::ReadBrowserGroups(cLexerBase& lexer) {
    bool ok = false;
    lexer.Expect("{");
    while (lexer.TryExpect("BrowserGroup")) {
        lexer.Expect("{");
        lexer.Expect("GroupName");
        lexer.Expect("=");
        lexer.ReadNonEmpty(ok);
        lexer.Expect("GroupID");
        lexer.Expect("=");
        lexer.ReadInt(ok);
        lexer.Expect("Parent");
        lexer.Expect("=");
        lexer.ReadNonEmpty(ok);
        lexer.Expect("}");
    }
    lexer.Expect("}");
}

// --- Game modes and class lists ---

bool MSceneLoader::ReadMultiType(const char* typeName, const char* name, SEntity* parent, const cMatrix4& localFrame,
                                 const CPropTree& tree, int32_t, const cMatrix4& parentWorld, bool hidden) {
    const auto keepRecord = [&] {
        auto record = std::make_unique<HiddenEntityRecord>();
        record->properties = tree.Clone();
        record->typeName = cString(typeName);
        record->name = cString(name);
        record->party = IntOf(tree, "Party", 0);
        record->localFrame = localFrame;
        if (parent) record->parentName = cString(parent->GetName());
        sceneRecords.push_back(std::move(record));
    };
    const CPropTree* modes = SubtreeOf(tree, "MultiType");
    if (!tree.Find("MultiType")) {
        if (!hidden) keepRecord();
        return true;
    }
    float x = 0.0f;
    float z = 0.0f;
    if (parent) {
        const cVector3 at = parent->GetWorldPosition();
        x = localFrame.m[3][0] + at.x;
        z = localFrame.m[3][2] + at.z;
    } else {
        const cMatrix4 world = Multiply(localFrame, parentWorld);
        x = world.m[3][0];
        z = world.m[3][2];
    }
    if (alwaysCreatedTypes.count(GetTypeCode(typeName))) return true;
    const int32_t mode = GameMode();
    if (mode >= 0 && mode < 8) {
        if (!g_World) return false;
        const GameWorld::sPlayArea& area = g_World->playAreas[static_cast<size_t>(PlayAreaOfMode(mode))];
        const bool inside = area.corner1.x < x && x < area.corner2.x && area.corner2.z < z && z < area.corner1.z;
        return inside && modes && BoolOf(*modes, kModeKeys[mode]);
    }
    if (mode == kGameModeSingle) {
        if (!BoolOf(tree, "GenerateInGame")) return false;
        AddClassOfEntity(tree, typeName);
        return true;
    }
    if (mode == kGameModeEngineMovie) {
        if (BoolOf(tree, "GenerateInGame")) {
            if (!hidden) keepRecord();
            AddClassOfEntity(tree, typeName);
            if (hidden) return true;
        }
        return BoolOf(tree, "GenerateInEngineMovie");
    }
    return mode == 10;
}

void MSceneLoader::AddUsedClass(int32_t classId) {
    if (classId == kIgnoredClass) return;
    if (classId == GetTypeCode("SpawnPoint")) return;
    usedClasses.push_back(classId);
}

void MSceneLoader::QueueClassForPrecache(int32_t classId) {
    if (!ValidClassId(classId) || !units) return;
    units->RequestClassPreload(classId);
}

void MSceneLoader::PrecacheClass(int32_t classId) {
    if (!ValidClassId(classId) || !units) return;
    units->CollectClassPreload(classId);
}

const std::vector<int32_t>& MSceneLoader::PrecacheQueue() const {
    static const std::vector<int32_t> none;
    return units ? units->ClassPreloadRequests() : none;
}

void MSceneLoader::PreloadUsedClasses() {
    cScriptContext* context = GetGameScriptContext();
    if (!context) return;
    const cScriptValue table = context->Globals().Field("VehicleClass");
    for (const int32_t id : usedClasses) {
        if (id == Code::kGamePath || !ValidClassId(id)) continue;
        const cScriptValue entry = table.Index(id);
        if (!entry.IsTable()) continue;
        const cScriptValue type = entry.Field("Type");
        if (!type.IsString()) continue;
        cString text;
        type.ToStringOr(text, "");
        // Ground units are built on the spot; their classes are not preloaded.
        if (SameNoCase(text.CStr(), "CommandBuilding") || SameNoCase(text.CStr(), "LandFort") ||
            SameNoCase(text.CStr(), "LandVehicle"))
            continue;
        PrecacheClass(id);
    }
}

void MSceneLoader::AddClassOfEntity(const CPropTree& tree, const char* typeName) {
    if (!tree.Find("Type") || GetTypeCode(typeName) == Code::kGamePath) return;
    const int32_t id = IntOf(tree, "Type", -1);
    if (ValidClassId(id)) AddUsedClass(id);
}

void MSceneLoader::ReadSpawnLists(const CPropTree& tree, const char* typeName) {
    const bool hiddenGenerator = BoolOf(tree, "Hidden");
    const auto take = [&](int32_t id) {
        if (!ValidClassId(id)) return;
        if (hiddenGenerator)
            AddUsedClass(id);
        else
            QueueClassForPrecache(id);
    };
    char key[32];
    if (SameNoCase(typeName, "AirField") || SameNoCase(typeName, "MotherShipGen")) {
        for (int32_t n = 1; n <= 12; ++n) {
            std::snprintf(key, sizeof key, "PlaneStock %d", n);
            if (const CPropTree* stock = SubtreeOf(tree, key))
                if (IntOf(*stock, "Count", 0) != 0) take(IntOf(*stock, "Type", -1));
        }
        const int32_t slots = std::min(IntOf(tree, "NumSlots", 0), kMaxSlots);
        for (int32_t n = 1; n <= slots; ++n) {
            std::snprintf(key, sizeof key, "Slot %d", n);
            if (const CPropTree* slot = SubtreeOf(tree, key))
                if (IntOf(*slot, "Count", 0) != 0) take(IntOf(*slot, "Type", -1));
        }
    } else if (SameNoCase(typeName, "Shipyard")) {
        for (int32_t n = 1; n <= 20; ++n) {
            std::snprintf(key, sizeof key, "Stock %d", n);
            if (const CPropTree* stock = SubtreeOf(tree, key))
                if (IntOf(*stock, "Type", 0) > 0) take(IntOf(*stock, "Type", -1));
        }
    } else if (SameNoCase(typeName, "SpawnPoint")) {
        int32_t n = 1;
        for (const char* listName : {"JapanList", "AlliedList"}) {
            const CPropTree* list = SubtreeOf(tree, listName);
            if (!list) continue;
            for (;; ++n) {
                std::snprintf(key, sizeof key, "Stock %d", n);
                const CPropTree* stock = SubtreeOf(*list, key);
                if (!stock) break;
                if (IntOf(*stock, "Count", 0) != 0 && GameMode() != kGameModeDuel)
                    QueueClassForPrecache(IntOf(*stock, "Type", -1));
            }
        }
    }
}

// --- Held-back entities ---

const HiddenEntityRecord* MSceneLoader::FindHiddenEntity(const char* name) const {
    const auto found = hiddenIndex.find(LowerCase(name));
    return found == hiddenIndex.end() ? nullptr : hiddenEntities[found->second].get();
}

SEntity* MSceneLoader::CreateFromRecord(const HiddenEntityRecord& record, const char* newName, const cMatrix4& frame,
                                        const char* extraClass) {
    const EntityTypeRecord* type = FindEntityType(record.typeName.CStr());
    if (!type || !type->create) return nullptr;
    SEntity* parent = nullptr;
    if (record.parentName.Length() != 0) parent = SEntity::FindByName(World(), record.parentName.CStr());
    const cMatrix4 identity;
    if (!ReadMultiType(record.typeName.CStr(), newName, parent, frame, *record.properties, 0, identity, false))
        return nullptr;
    SEntity* entity = type->create(type->typeCode, newName, parent, frame, *record.properties, 0);
    if (!entity) return nullptr;
    const CPropTree* extra = nullptr;
    if (extraClass && extraClass[0])
        if (CPropTreeLibrary* library = GetPropTreeLibrary()) extra = library->Find(extraClass);
    if (extra) {
        std::unique_ptr<CPropTree> merged = record.properties->Clone();
        merged->MergeFrom(*extra, true);
        entity->SetPropertySource(std::make_unique<SEntityPropertySource>(*merged));
    } else {
        entity->SetPropertySource(std::make_unique<SEntityPropertySource>(*record.properties));
    }
    SEntity::InitAll(false);
    return entity;
}

SEntity* MSceneLoader::SpawnHiddenEntity(const char* name, const char* newName, const char* extraClass) {
    const HiddenEntityRecord* record = FindHiddenEntity(name);
    if (!record) return nullptr;
    return CreateFromRecord(*record, newName, record->localFrame, extraClass);
}

SEntity* MSceneLoader::SpawnHiddenEntityAt(const char* name, const char* newName, const cVector3& position,
                                           float heading) {
    const HiddenEntityRecord* record = FindHiddenEntity(name);
    if (!record) return nullptr;
    cMatrix4 frame = record->localFrame;
    if (heading < kFullTurn) {
        cMatrix4 rotation;
        MatrixFromEulerAngles(rotation, 0.0f, heading, 0.0f);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                frame.m[r][c] = rotation.m[r][c];
    }
    frame.SetTranslation(position);
    return CreateFromRecord(*record, newName, frame, nullptr);
}

void MSceneLoader::DeferCloudAreas(const WorldParams& scene) {
    sDeferredClouds clouds;
    clouds.count = std::min(scene.cloudAreaCount, WorldParams::kMaxCloudAreas);
    for (int32_t i = 0; i < clouds.count; ++i)
        clouds.areas[static_cast<size_t>(i)] = scene.cloudAreas[static_cast<size_t>(i)];
    deferredClouds.push_back(clouds);
}

namespace {

// The frames of an empty world step: new entities join and initialise, removals are carried out,
// the finished entities are marked, and the frames that follow count the marks down until they are
// deleted, so nothing of the old world is left to be found by name. With settleOnly the frames take
// no time and delete nothing.
void SettleWorld(WorldOperator& target, bool settleOnly) {
    InitNewEntities(settleOnly);
    target.MarkDeadForDeletion();
    InitNewEntities(settleOnly);
    for (int32_t i = 0; i < 3; ++i) {
        target.Update(0.0f);
        InitNewEntities(settleOnly);
    }
}

} // namespace

void MSceneLoader::RebuildForGame() {
    // The debris bursts go with the entities they show.
    if (cSceneTraffic* traffic = g_World ? g_World->traffic.get() : nullptr) traffic->ClearDebrisItems();
    WorldOperator* target = World();
    if (target) {
        std::vector<SEntity*> collected;
        for (SEntity* root = target->FirstRoot(); root; root = root->nextSibling) {
            if (!keptTypes.count(root->TypeCode())) {
                collected.push_back(root);
                continue;
            }
            for (SEntity* child = root->firstChild; child; child = child->nextSibling)
                if (!keptTypes.count(child->TypeCode())) collected.push_back(child);
        }
        for (SEntity* entity : collected)
            entity->Remove(KillReason::kSoft);
        SettleWorld(*target, false);
    }
    if (g_World) g_World->SetGameMode(kGameModeSingle, false);
    for (const auto& record : sceneRecords) {
        const EntityTypeRecord* type = FindEntityType(record->typeName.CStr());
        if (!type || !type->create || keptTypes.count(type->typeCode)) continue;
        SEntity* parent = nullptr;
        if (record->parentName.Length() != 0) parent = SEntity::FindByName(target, record->parentName.CStr());
        SEntity* entity =
            type->create(type->typeCode, record->name.CStr(), parent, record->localFrame, *record->properties, 0);
        if (entity) entity->SetPropertySource(std::make_unique<SEntityPropertySource>(*record->properties));
    }
    SEntity::InitAll(false);
    SEntity::InitAll(false);
    ProcessPendingCommands();
    if (target) SettleWorld(*target, true);
    ClearSceneEntityRecords();
}

// --- Initial commands ---

void MSceneLoader::AddPendingCommand(SEntity* entity, const cString& commandName, const cString& targetName) {
    pending.push_back({entity, commandName, targetName});
}

void MSceneLoader::ProcessPendingCommands() {
    for (const sPendingCommand& command : pending) {
        UnitOrderType* prototype = units ? units->FindOrderPrototype(command.command.CStr()) : nullptr;
        if (!prototype || !command.entity) continue;
        OrderTarget target;
        if (command.target.Length() != 0) {
            SEntity* found = SEntity::FindByName(World(), command.target.CStr());
            if (!found) continue;
            target.hasEntity = true;
            target.entity = found;
            target.entityId = found->Id();
        } else {
            // Orders that need a target of their own are not told apart yet: every one takes the
            // entity's own position.
            target.hasPoint = true;
            target.point = command.entity->GetWorldPosition();
        }
        if (cNetEntityServices* net = cNetEntityServices::Current())
            net->PostCommand(command.entity, prototype, target, 1);
    }
    pending.clear();
}
