#include "world/ScriptEntityReaders.h"

#include "app/Game.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "world/OrderTarget.h"
#include "world/entity/Entity.h"
#include "world/entity/GameEntity.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A game entity answers type code 1 besides its own.
class cGameEntity : public SEntity {
public:
    bool IsType(int32_t code) const override { return code == 1 || SEntity::IsType(code); }
};

std::unique_ptr<SEntity> MakeEntity(WorldOperator& world, int32_t typeCode, const char* name, bool alive = true) {
    auto entity = std::make_unique<cGameEntity>();
    entity->SetTypeCode(typeCode);
    entity->SetName(name);
    entity->active = alive;
    world.JoinTypeList(typeCode, entity.get());
    return entity;
}

TEST(ScriptEntityReaders, FindEntityByNameWalksTheListsInOrder) {
    GGame game("");
    game.world.worldObjects = std::make_unique<WorldOperator>();
    WorldOperator& world = *game.world.worldObjects;
    std::vector<std::unique_ptr<SEntity>> entities;
    entities.push_back(MakeEntity(world, 71, "Route"));
    entities.push_back(MakeEntity(world, 9, "Carrier"));
    entities.push_back(MakeEntity(world, 0, "carrier", false));
    entities.push_back(MakeEntity(world, 6, "Destroyer"));
    entities.push_back(MakeEntity(world, 19, ""));
    entities.push_back(MakeEntity(world, 0, ""));

    EXPECT_EQ(FindEntityByName("CARRIER"), entities[1].get());
    EXPECT_EQ(FindEntityByName("route"), entities[0].get());
    // Ships are not among the searched lists; dead entities are skipped.
    EXPECT_EQ(FindEntityByName("Destroyer"), nullptr);
    EXPECT_EQ(FindEntityByName(""), entities[5].get());
    world.LeaveTypeList(0, entities[5].get());
    entities[5].reset();
    EXPECT_EQ(FindEntityByName(""), entities[4].get());
    entities[1]->deadMeat = true;
    EXPECT_EQ(FindEntityByName("Carrier"), nullptr);
    game.world.worldObjects.reset();
}

TEST(ScriptEntityReaders, TargetsFromTables) {
    cScriptContext context;
    ASSERT_TRUE(context.Open(cScriptContext::kMaskBase));
    ASSERT_EQ(context.DoString("point = {x = 1, y = 2, z = 3}; upper = {X = 1, Y = 2, Z = 3}\n"
                               "unit = {ID = 12}; dead = {ID = 13}"),
              0);
    SGameEntity unit(true, 12);
    unit.SetTypeCode(6);
    const cScriptValue globals = context.Globals();
    globals.Field("unit").SetFieldPointer("Ptr", static_cast<SEntity*>(&unit));
    globals.Field("dead").SetFieldPointer("Ptr", nullptr);

    OrderTarget target;
    target.SetArgument(5);
    GetScriptTarget(target, globals.Field("point"));
    EXPECT_TRUE(target.hasPoint);
    EXPECT_FALSE(target.hasEntity);
    EXPECT_EQ(target.point, (cVector3{1, 2, 3}));
    EXPECT_EQ(target.Argument(), 0);

    GetScriptTarget(target, globals.Field("unit"));
    EXPECT_TRUE(target.hasEntity);
    EXPECT_FALSE(target.hasPoint);
    EXPECT_EQ(target.entity, static_cast<SEntity*>(&unit));
    EXPECT_EQ(target.entityId, 12);
    EXPECT_EQ(target.point, (cVector3{0, 0, 0}));

    GetScriptTarget(target, globals.Field("dead"));
    EXPECT_FALSE(target.hasEntity);
    EXPECT_FALSE(target.hasPoint);
    EXPECT_EQ(target.entityId, 0);

    // Upper-case keys: a position, but no component is read.
    GetScriptTarget(target, globals.Field("upper"));
    EXPECT_TRUE(target.hasPoint);
    EXPECT_EQ(target.point, (cVector3{0, 0, 0}));

    EXPECT_TRUE(IsScriptEntityOfType(globals.Field("unit"), 6));
    EXPECT_FALSE(IsScriptEntityOfType(globals.Field("unit"), 5));
    EXPECT_FALSE(IsScriptEntityOfType(globals.Field("dead"), 0));
    EXPECT_TRUE(IsScriptTarget(globals.Field("unit")));
    EXPECT_TRUE(IsScriptTarget(globals.Field("upper")));
    EXPECT_FALSE(IsScriptTarget(globals.Field("dead")));
    EXPECT_EQ(context.GetTop(), 0);
}

} // namespace
