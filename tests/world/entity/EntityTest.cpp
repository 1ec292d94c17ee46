#include "world/entity/Entity.h"
#include "app/Game.h"
#include "core/properties/PropertySink.h"
#include "screens/Loading.h"
#include "script/proptree/PropTree.h"
#include "units/naval/ShipGlobals.h"
#include "world/OrderTarget.h"
#include "world/PowerupManager.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/HitRecord.h"
#include "world/entity/ShotInfo.h"
#include "world/entity/WorldOperator.h"
#include "world/scene/Landscape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Writes every value as "key=value" and the tables as "{key" and "}".
class cRecordingSink : public cPropertySink {
public:
    void BeginTable(cPropertyKey key) override { lines.push_back("{" + Key(key)); }
    void EndTable() override { lines.push_back("}"); }
    void WriteField(cPropertyKey key, cTypedValue value) override {
        std::string text;
        switch (value.type) {
        case kTypeString:
            text = value.text ? value.text : "<null>";
            break;
        case kTypeInt:
            text = std::to_string(value.intValue);
            break;
        case kTypeFloat:
            text = std::to_string(value.floatValue);
            break;
        case kTypeBool:
            text = value.boolValue ? "true" : "false";
            break;
        case kTypeEntity:
            text = value.entity ? "entity" : "none";
            break;
        case kTypeMatrix4:
            text = "matrix";
            break;
        default:
            text = "?";
            break;
        }
        lines.push_back(Key(key) + "=" + text);
    }
    static std::string Key(cPropertyKey key) {
        return key.kind == kKeyName ? std::string(key.name) : "[" + std::to_string(key.index) + "]";
    }
    std::vector<std::string> lines;
};

// Records the loading step's fraction at each phase.
class cPhaseEntity : public SEntity {
public:
    explicit cPhaseEntity(std::vector<float>& fractions) : fractions(fractions) { QueueForInit(); }
    void ReadProperties() override {
        Record();
        SEntity::ReadProperties();
    }
    void Activate() override {
        Record();
        SEntity::Activate();
    }
    void Load() override { Record(); }
    void Record() {
        EXPECT_EQ(GetLoadingScreen()->StepCount(), 3);
        fractions.push_back(GetLoadingScreen()->StepFraction());
    }
    std::vector<float>& fractions;
};

class cTypedEntity : public SEntity {
public:
    explicit cTypedEntity(int32_t code, std::vector<int32_t> family = {}) : family(std::move(family)) { type = code; }
    bool IsType(int32_t code) const override {
        for (int32_t f : family)
            if (f == code) return true;
        return SEntity::IsType(code);
    }
    std::vector<int32_t> family;
};

SEntity* Add(WorldOperator& world, const char* name, SEntity* parent = nullptr) {
    auto* entity = new SEntity;
    entity->SetName(name);
    entity->AddToScene(parent, &world, cMatrix4::Identity());
    return entity;
}

using Lines = std::vector<std::string>;

} // namespace

TEST(Entity, InitAllReportsItsProgressRunsThePhasesAndDropsTheSources) {
    GetLoadingScreen();
    SEntity::InitAll(false);
    EXPECT_EQ(SEntity::InitQueueSize(), 0);
    std::vector<float> fractions;
    cPhaseEntity a(fractions);
    cPhaseEntity b(fractions);
    a.SetPropertySource(SEntityPropertySource::ForNetwork(false));
    b.SetPropertySource(SEntityPropertySource::ForNetwork(true));
    EXPECT_EQ(SEntity::InitQueueSize(), 2);
    SEntity::InitAll(false);
    const std::vector<float> expected = {0.0f / 6, 1.0f / 6, 2.0f / 6, 3.0f / 6, 4.0f / 6, 5.0f / 6};
    EXPECT_EQ(fractions, expected);
    EXPECT_EQ(SEntity::InitQueueSize(), 0);
    EXPECT_EQ(a.PropertySource(), nullptr);
    EXPECT_EQ(b.PropertySource(), nullptr);
    // A false start-active value deactivates what the second phase activated.
    EXPECT_FALSE(a.active);
    EXPECT_TRUE(b.active);
    EXPECT_TRUE(a.initialised);
}

TEST(Entity, SceneEntitiesPlaceThemselvesUnderTheirHierarchyParent) {
    GGame game("");
    game.world.worldObjects = std::make_unique<WorldOperator>();
    SEntity* harbour = Add(*game.world.worldObjects, "Harbour");
    SEntity* pier = Add(*game.world.worldObjects, "Pier", harbour);
    auto* crane = new cTypedEntity(0);
    CPropTree tree;
    tree.SetInt("Race", 3).SetInt("Party", 1).SetString("GuiName", "Big crane").SetBool("SetHierarchy", true);
    tree.SetString("HierarchyParent", "harbour\\PIER");
    cMatrix4 frame;
    frame.SetTranslation({0, 7, 0});
    tree.SetMatrix("HierarchyMatrix", frame);
    crane->SetPropertySource(std::make_unique<SEntityPropertySource>(tree));
    crane->SetName("Crane");
    crane->QueueForInit();
    SEntity::InitAll(false);
    EXPECT_EQ(crane->parent, pier);
    EXPECT_EQ(crane->world, game.world.worldObjects.get());
    EXPECT_EQ(crane->race, 3);
    EXPECT_EQ(crane->party, 1);
    EXPECT_STREQ(crane->GetGuiName(), "Big crane");
    EXPECT_EQ(crane->GetWorldPosition().y, 7.0f);
    EXPECT_EQ(std::string(crane->GetPathName().CStr()), "Harbour\\Pier\\Crane");
    game.world.worldObjects.reset();
}

TEST(Entity, SaveWritesItsKeysInOrder) {
    WorldOperator world;
    SEntity* root = Add(world, "Root");
    SEntity* child = Add(world, "Child", root);
    child->Activate();
    cRecordingSink live;
    child->Save(live);
    EXPECT_EQ(live.lines, (Lines{"type=0", "name=Child", "race=-1", "party=2", "parentID=entity", "localFrame=matrix",
                                 "{_entity", "active=true", "}"}));
    root->deadMeat = true;
    root->SetInvincible(0.5f);
    cRecordingSink dead;
    root->Save(dead);
    EXPECT_EQ(dead.lines, (Lines{"type=0", "name=Root", "race=-1", "party=2", "parentID=none", "localFrame=matrix",
                                 "{_entity", "active=false", "deadMeat=true", "invincible=0.500000", "}"}));
    EXPECT_EQ(child->invincible, 0.5f);
}

TEST(Entity, FindByPathIgnoresCaseAndNeedsTheWholePath) {
    WorldOperator world;
    Add(world, "Dock");
    SEntity* harbour = Add(world, "Harbour");
    SEntity* pier = Add(world, "Pier", harbour);
    SEntity* crane = Add(world, "Crane", pier);
    struct Case {
        const char* path;
        SEntity* found;
    };
    const Case cases[] = {
        {"Harbour\\Pier", pier},
        {"HARBOUR\\pier", pier},
        {"harbour", harbour},
        {"Pier", nullptr},
        {"Harbour\\Pier\\crane", crane},
        {"Harb\\Pier", nullptr},
        {"Harbour\\", nullptr},
        {"Harbour\\Pier\\Crane\\", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindEntityInLists(&world, c.path), c.found) << c.path;
    EXPECT_EQ(SEntity::FindByName(&world, "crane"), crane);
    EXPECT_EQ(SEntity::FindByName(&world, nullptr), nullptr);
}

TEST(Entity, TheHierarchyRefusesCyclesAndCarriesTheSubtreeCounts) {
    WorldOperator world;
    SEntity* a = Add(world, "a");
    SEntity* b = Add(world, "b", a);
    SEntity* c = Add(world, "c", b);
    c->SetParent(a);
    c->SetParent(b);
    a->SetParent(c);
    a->SetParent(a);
    EXPECT_EQ(a->parent, nullptr);
    EXPECT_EQ(std::string(c->GetPathName().CStr()), "a\\b\\c");
    EXPECT_EQ(c->GetAncestor(1), b);
    EXPECT_EQ(c->GetAncestor(2), a);
    EXPECT_EQ(c->GetAncestor(3), nullptr);
    EXPECT_EQ(c->GetAncestor(0), b);

    c->AddSubtreeCounts(2, 1);
    EXPECT_EQ(a->subtreeCountA, 2);
    EXPECT_EQ(world.CountedRoots().size(), 1u);
    // c becomes a root of its own and takes its counts along.
    c->SetParent(nullptr);
    EXPECT_EQ(a->subtreeCountA, 0);
    EXPECT_EQ(b->subtreeCountB, 0);
    EXPECT_EQ(world.CountedRoots(), (std::list<SEntity*>{c}));
    EXPECT_EQ(world.RootCount(), 2);
    c->AddSubtreeCounts(-2, -1);
    EXPECT_TRUE(world.CountedRoots().empty());
}

TEST(Entity, WorldMatricesFollowTheHierarchyLazily) {
    WorldOperator world;
    SEntity* root = Add(world, "root");
    SEntity* child = Add(world, "child", root);
    cMatrix4 turn;
    MatrixRotationY(turn, 0.5f);
    turn.SetTranslation({10, 0, 0});
    root->SetLocalMatrix(turn);
    cMatrix4 wanted;
    MatrixRotationY(wanted, -0.25f);
    wanted.SetTranslation({1, 2, 3});
    child->SetWorldMatrix(wanted);
    const cMatrix4& got = child->GetWorldMatrix();
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(got.m[r][k], wanted.m[r][k], 1e-5f);
    EXPECT_NEAR(child->GetWorldHeading(), 0.25f, 1e-5f);
    cMatrix4 product;
    child->GetInverseWorldMatrix().Multiply(child->GetWorldMatrix(), product);
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(product.m[r][k], r == k ? 1.0f : 0.0f, 1e-5f);
    // Moving the root moves the child's cached world matrix with it.
    turn.SetTranslation({20, 0, 0});
    root->SetLocalMatrix(turn);
    EXPECT_NEAR(child->GetWorldPosition().x, wanted.m[3][0] + 10.0f, 1e-4f);

    // A new position keeps the root's turn and moves the cached child too; the point comes back.
    const cVector3 childBefore = child->GetWorldPosition();
    const cVector3 moved{20, 5, -7};
    EXPECT_EQ(&root->SetLocalPosition(moved), &moved);
    EXPECT_EQ(root->GetWorldPosition(), moved);
    EXPECT_NEAR(root->GetWorldMatrix().m[0][2], turn.m[0][2], 1e-6f);
    EXPECT_NEAR(child->GetWorldPosition().y, childBefore.y + 5.0f, 1e-4f);
    EXPECT_NEAR(child->GetWorldPosition().z, childBefore.z - 7.0f, 1e-4f);
    // The inverse follows as well.
    cMatrix4 check;
    child->GetInverseWorldMatrix().Multiply(child->GetWorldMatrix(), check);
    EXPECT_NEAR(check.m[3][1], 0.0f, 1e-4f);
    EXPECT_NEAR(check.m[3][2], 0.0f, 1e-4f);
}

TEST(Entity, PartyAndRaceSkipTheGivenFamily) {
    WorldOperator world;
    auto* carrier = new cTypedEntity(9, {6});
    carrier->AddToScene(nullptr, &world, cMatrix4::Identity());
    auto* escort = new cTypedEntity(7, {6});
    escort->AddToScene(carrier, &world, cMatrix4::Identity());
    auto* gun = new cTypedEntity(32);
    gun->AddToScene(carrier, &world, cMatrix4::Identity());
    const int32_t ships = EntityType::kShip;
    carrier->SetPartyAndRace(Party::kAxis, 4, &ships);
    EXPECT_EQ(carrier->party, Party::kAxis);
    EXPECT_EQ(gun->party, Party::kAxis);
    EXPECT_EQ(escort->party, Party::kNeutral);
    const int32_t none = 0;
    carrier->SetPartyAndRace(Party::kAllied, 1, &none);
    EXPECT_EQ(gun->race, 4);

    auto* mount = new cTypedEntity(30);
    mount->AddToScene(gun, &world, cMatrix4::Identity());
    gun->race = -1;
    mount->ResolveInherited();
    EXPECT_EQ(mount->race, 1);
    EXPECT_EQ(gun->race, 1);
}

TEST(EntityTypes, NamesAndCodes) {
    struct Case {
        const char* name;
        int32_t code;
    };
    const Case cases[] = {{"NULL", 0}, {"ship", 6},   {"Submarine", 8}, {"FOAMSOURCE", 95},  {"landscape ", 0},
                          {"", 96},    {nullptr, 96}, {"unknown", 0},   {"cameramover", 76}, {"GameEntity", 1}};
    for (const Case& c : cases)
        EXPECT_EQ(EntityTypeCodeFromName(c.name), c.code) << (c.name ? c.name : "<null>");
    EXPECT_STREQ(EntityTypeName(68), "LANDSCAPE");
    EXPECT_STREQ(EntityTypeName(96), "");
    EXPECT_STREQ(PartyName(1), "Axis");
    EXPECT_STREQ(PartyName(3), "");
    EXPECT_STREQ(KillReasonName(5), "landed");
    EXPECT_TRUE(IsSubtypeCode(6, 14));
    EXPECT_FALSE(IsSubtypeCode(6, 9));
    EXPECT_TRUE(IsSubtypeCode(15, 23));
    EXPECT_FALSE(IsSubtypeCode(27, 27));
    EXPECT_TRUE(SEntity::IsGroundTypeCode(70));
    EXPECT_FALSE(SEntity::IsGroundTypeCode(29));
}

TEST(EntityTypes, TargetingFollowsTheKindAndTheDepth) {
    GGame game("");
    GetShipGlobals()->submarinePeriscopeLevel = 8.0f;
    cTypedEntity submarine(8, {6, 5});
    cTypedEntity cargo(11, {6});
    cTypedEntity plane(19, {15});
    cTypedEntity airfield(69);
    cTypedEntity dummy(53);
    cTypedEntity fort(27);
    cTypedEntity marker(65);
    struct Case {
        const char* what;
        SEntity* entity;
        float height;
        bool strict, lenient;
    };
    const Case cases[] = {
        {"submarine at the limit", &submarine, -2.0f, false, false},
        {"submarine just above", &submarine, -1.99f, true, true},
        {"cargo deep down", &cargo, -50.0f, true, true},
        {"plane", &plane, 100.0f, false, false},
        {"airfield", &airfield, 0.0f, true, true},
        {"low dummy vehicle", &dummy, 50.0f, false, false},
        {"high dummy vehicle", &dummy, 50.5f, false, true},
        {"fort", &fort, 0.0f, false, true},
        {"marker", &marker, 0.0f, false, false},
    };
    for (const Case& c : cases) {
        cMatrix4 at;
        at.SetTranslation({0, c.height, 0});
        c.entity->SetLocalMatrix(at);
        EXPECT_EQ(SEntity::IsTargetableBy(c.entity, false), c.strict) << c.what;
        EXPECT_EQ(SEntity::IsTargetableBy(c.entity, true), c.lenient) << c.what;
    }
    cargo.deadMeat = true;
    EXPECT_FALSE(SEntity::IsTargetable(&cargo));
    EXPECT_FALSE(SEntity::IsSurfaceShip(&cargo));
    EXPECT_FALSE(SEntity::IsSurfaceShip(&submarine));
    EXPECT_TRUE(SEntity::IsAirUnit(&plane));
    EXPECT_EQ(SEntity::AsSubmarine(&submarine), &submarine);
    EXPECT_EQ(SEntity::AsLandFort(&cargo), nullptr);
    // The gun cast answers for type 32 alone; a device of another kind (30) is no gun.
    cTypedEntity gun(32, {30});
    cTypedEntity device(30);
    EXPECT_EQ(OrderTarget::AsGun(&gun), &gun);
    EXPECT_EQ(OrderTarget::AsGun(&device), nullptr);
    EXPECT_EQ(OrderTarget::AsGun(&submarine), nullptr);
    EXPECT_EQ(OrderTarget::AsGun(nullptr), nullptr);
    EXPECT_TRUE(SEntity::IsOfKind(&submarine, 6));
    EXPECT_FALSE(SEntity::IsOfKind(nullptr, 0));
}

TEST(HitRecord, PartDamageFallsFromTheCentreToTheRange) {
    HitRecord hit;
    EXPECT_EQ(hit.zone, -1);
    EXPECT_EQ(hit.value, -1);
    EXPECT_EQ(hit.hitEntity, nullptr);
    hit.damage = 7.0f;
    hit.SetSource(nullptr);
    EXPECT_EQ(hit.damage, 7.0f);
    hit.range = 10.0f;
    hit.areaDamage = 100.0f;
    for (float distance : {0.0f, 5.0f, 10.0f, 12.0f})
        hit.parts.push_back(HitPart{0, 0, 0, distance});
    struct Case {
        const char* what;
        float range;
        bool full;
        float armour;
        float expected[4];
    };
    const Case cases[] = {
        {"falling", 10.0f, false, 20.0f, {80.0f, 30.0f, 0.0f, 0.0f}},
        {"negative armour at the edge", 10.0f, false, -5.0f, {105.0f, 55.0f, 5.0f, 5.0f - 20.0f}},
        {"full damage in range", 10.0f, true, 20.0f, {80.0f, 80.0f, 0.0f, 0.0f}},
        {"range 0", 0.0f, false, -1.0f, {1.0f, 1.0f, 1.0f, 1.0f}},
        {"negative range", -3.0f, true, 20.0f, {0.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        hit.range = c.range;
        hit.fullDamageInRange = c.full;
        for (int32_t i = 0; i < 4; ++i) {
            const float got = hit.GetPartDamage(c.armour, i);
            EXPECT_FALSE(std::isnan(got)) << c.what;
            EXPECT_NEAR(got, std::max(c.expected[i], 0.0f), 1e-4f) << c.what << " part " << i;
        }
    }
    hit.range = 10.0f;
    hit.fullDamageInRange = false;
    int32_t best = 7;
    EXPECT_EQ(hit.GetBestPart(best, 200.0f), 0.0f);
    EXPECT_EQ(best, -1);
    EXPECT_EQ(hit.GetBestPart(best, 0.0f), 100.0f);
    EXPECT_EQ(best, 0);
    EXPECT_EQ(hit.GetDamageMargin(2.0f), 5.0f);
}

namespace {

class cShell : public SEntity {
public:
    cShell() { type = EntityType::kBullet; }
    float GetHitDamage() override { return 40.0f; }
    float GetHitDamageFactor() override { return 0.5f; }
    const cShotInfo* GetShotInfo() override { return &shot; }
    cShotInfo shot;
};

} // namespace

TEST(HitRecord, TheSourceGivesDamageFactorAndTheShootersBoost) {
    SEntity gunner;
    cShell shell;
    shell.shot.firingUnit = &gunner;
    HitRecord hit;
    hit.SetSource(&shell);
    EXPECT_EQ(hit.damage, 40.0f);
    EXPECT_EQ(hit.GetShooter(), &gunner);
    EXPECT_EQ(hit.GetDamageMargin(10.0f), 15.0f);
    // A damage effect for the gunner's party.
    gunner.party = 0;
    MPowerupEffect boost;
    boost.kind = 1;
    boost.value = 2.0f;
    boost.party = 0;
    GetPowerupManager()->InsertEffect(boost);
    EXPECT_EQ(hit.GetDamageMargin(10.0f), 35.0f);
    // An area hit boosts its parts too: (0.75 x 60 x 2 - 10) x 0.5 at a quarter of the range.
    hit.range = 100.0f;
    hit.areaDamage = 60.0f;
    hit.parts.push_back({3, 7, 0, 25.0f});
    EXPECT_EQ(hit.GetPartDamage(10.0f, 0), 40.0f);
    GetPowerupManager()->enabled = false;
    EXPECT_EQ(hit.GetDamageMargin(10.0f), 15.0f);
    EXPECT_EQ(hit.GetPartDamage(10.0f, 0), 17.5f);
    GetPowerupManager()->enabled = true;
    GetPowerupManager()->Clear();
    EXPECT_EQ(MPowerupManager::GetMultiplierChecked(1, &gunner), 1.0f);
}

TEST(WorldOperator, GroundHeightIsTheHighestLandscapeAnswer) {
    GGame game("");
    game.world.worldObjects = std::make_unique<WorldOperator>();
    WorldOperator& world = *game.world.worldObjects;
    const float point[3] = {5.0f, 0.0f, -5.0f};
    float height = 0.0f;
    EXPECT_FALSE(world.GetHeightAt(point, height));
    EXPECT_EQ(height, -1000.0f);

    auto* low = new MLandscape;
    low->AddToScene(nullptr, &world, cMatrix4::Identity());
    // Without its terrain a landscape has no ground.
    EXPECT_FALSE(world.GetHeightAt(point, height));
    // One-tile terrains: the low one ends at x = 5, the high one at z = 0.
    const auto flat = [](float originX, float originZ, float level) {
        cRefPtr<cTerrain> terrain;
        terrain.Attach(new cTerrain(nullptr, cString("flat")));
        terrain->SetGridSize(1, 1);
        terrain->SetOrigin(originX, originZ);
        cTerrainNode* node = terrain->CreateNodeAt(0, 0);
        node->GetGrid()->Fill(level);
        node->UpdateRange();
        terrain->UpdateHeightRange();
        return terrain;
    };
    low->SetTerrain(flat(-295.0f, -300.0f, 3.0f).Get());
    auto* high = new MLandscape;
    high->AddToScene(nullptr, &world, cMatrix4::Identity());
    high->SetTerrain(flat(-100.0f, -300.0f, 4.5f).Get());
    EXPECT_TRUE(world.GetHeightAt(point, height));
    EXPECT_EQ(height, 4.5f);
    // A whole sample spacing past both terrains' last samples (nearer, their heights fall off
    // towards -1000 between the last sample and the next).
    const float elsewhere[3] = {20.0f, 0.0f, 15.0f};
    EXPECT_FALSE(world.GetHeightAt(elsewhere, height));
    EXPECT_EQ(height, -1000.0f);
    EXPECT_EQ(world.TypeList(EntityType::kLandscape).size(), 2u);
    delete high;
    EXPECT_EQ(world.TypeList(EntityType::kLandscape).size(), 1u);
    EXPECT_EQ(world.TypeList(EntityType::kGameEntity).size(), 1u);
    game.world.worldObjects.reset();
}

TEST(WorldOperator, TheHighestLandscapeGivesThePieceAndItsNormal) {
    GGame game("");
    game.world.worldObjects = std::make_unique<WorldOperator>();
    WorldOperator& world = *game.world.worldObjects;
    // One-node terrains of 300 m from their origin; the first rises 0.1 m per metre eastwards.
    const auto place = [&world](float originX, float base, float rise) {
        cRefPtr<cTerrain> terrain;
        terrain.Attach(new cTerrain(nullptr, cString("piece")));
        terrain->SetGridSize(1, 1);
        terrain->SetOrigin(originX, -150.0f);
        cTerrainNode* node = terrain->CreateNodeAt(0, 0);
        for (int32_t column = 0; column < cTerrain::kNodeSamples; ++column)
            for (int32_t row = 0; row < cTerrain::kNodeSamples; ++row)
                node->GetGrid()->Set(base + rise * cTerrain::kSampleSpacing * static_cast<float>(column), column, row);
        node->UpdateRange();
        terrain->UpdateHeightRange();
        auto* piece = new MLandscape;
        piece->AddToScene(nullptr, &world, cMatrix4::Identity());
        piece->SetTerrain(terrain.Get());
        return piece;
    };
    MLandscape* slope = place(-150.0f, -50.0f, 0.1f);
    MLandscape* first = place(0.0f, 4.5f, 0.0f);
    place(0.0f, 4.5f, 0.0f);

    // Equal heights: the piece nearer the head of the list; the point's own height is ignored.
    const float shared[3] = {50.0f, 900.0f, 0.0f};
    EXPECT_EQ(world.GetTerrainPieceAt(shared), first);
    float normal[3] = {};
    EXPECT_TRUE(world.GetSurfaceNormalAt(shared, normal));
    EXPECT_FLOAT_EQ(normal[0], 0.0f);
    EXPECT_FLOAT_EQ(normal[1], 1.0f);
    // Only the slope: its normal leans against the rise, (-0.1, 1, 0) normalised.
    const float west[3] = {-100.0f, 0.0f, 0.0f};
    EXPECT_EQ(world.GetTerrainPieceAt(west), slope);
    EXPECT_TRUE(world.GetSurfaceNormalAt(west, normal));
    EXPECT_NEAR(normal[0], -0.1f / std::sqrt(1.01f), 1e-4f);
    EXPECT_NEAR(normal[1], 1.0f / std::sqrt(1.01f), 1e-4f);
    EXPECT_NEAR(normal[2], 0.0f, 1e-4f);
    // No ground: no piece, false, and the vector keeps what it held.
    const float far[3] = {5000.0f, 0.0f, 5000.0f};
    EXPECT_EQ(world.GetTerrainPieceAt(far), nullptr);
    normal[0] = 7.0f;
    EXPECT_FALSE(world.GetSurfaceNormalAt(far, normal));
    EXPECT_EQ(normal[0], 7.0f);
    game.world.worldObjects.reset();
}

TEST(Entity, TheSceneSkillIsSkillElseTheCrewsGradeElseOne) {
    struct Case {
        bool hasSkill;
        int32_t skill;
        bool hasCrew;
        int32_t crew;
        int32_t expected;
    } cases[] = {
        {false, 0, false, 0, 1}, {true, 4, false, 0, 4}, {true, 0, true, 3, 0}, {false, 0, true, 0, 0},
        {false, 0, true, 1, 1},  {false, 0, true, 2, 2}, {false, 0, true, 3, 5}, {false, 0, true, 4, 1},
        {false, 0, true, -1, 1},
    };
    for (const Case& c : cases) {
        SEntity entity;
        auto tree = std::make_unique<CPropTree>();
        if (c.hasSkill) tree->SetInt("Skill", c.skill);
        if (c.hasCrew) tree->SetInt("Crew", c.crew);
        entity.SetPropertySource(std::make_unique<SEntityPropertySource>(std::move(tree)));
        EXPECT_EQ(entity.GetSkill(), c.expected) << c.skill << " " << c.crew;
    }
    // No scene properties: 1; a skill that is not an integer does not count.
    SEntity bare;
    EXPECT_EQ(bare.GetSkill(), 1);
    auto floatSkill = std::make_unique<CPropTree>();
    floatSkill->SetFloat("Skill", 4.0f);
    floatSkill->SetInt("Crew", 3);
    bare.SetPropertySource(std::make_unique<SEntityPropertySource>(std::move(floatSkill)));
    EXPECT_EQ(bare.GetSkill(), 5);
}
