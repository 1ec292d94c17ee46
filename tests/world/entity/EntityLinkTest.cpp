#include "world/entity/EntityLink.h"
#include "world/entity/ClearingEntityLink.h"

#include "core/link/LinkObserver.h"
#include "core/link/LinkRegistry.h"
#include "world/entity/Entity.h"
#include "world/entity/WorldOperator.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

bool Linked(SEntity* entity, cLinkObserver* link) {
    return GetLinkRegistry()->IsLinked(entity, link);
}

// The entity's deletion as the world does it: the observers hear of it, then it goes.
void DeleteEntity(std::unique_ptr<SEntity>& entity) {
    GetLinkRegistry()->NotifyDeleted(entity.get());
    entity.reset();
}

TEST(EntityLinkTest, ALinkRegistersWithItsEntityAndUnregistersWhenDestroyed) {
    SEntity entity;
    {
        cEntityLink link(&entity);
        EXPECT_EQ(link.Target(), &entity);
        EXPECT_TRUE(link.LinkFlag());
        EXPECT_TRUE(Linked(&entity, &link));
        EXPECT_EQ(entity.cLinkHandle::Links().Count(), 1);
    }
    EXPECT_TRUE(entity.cLinkHandle::Links().IsEmpty());

    cEntityLink2 empty;
    EXPECT_EQ(empty.Target(), nullptr);
    EXPECT_TRUE(empty.Links().IsEmpty());
}

TEST(EntityLinkTest, APlainLinkKeepsItsPointerButOutlivesTheEntitySafely) {
    auto entity = std::make_unique<SEntity>();
    SEntity* address = entity.get();
    auto link = std::make_unique<cEntityLink>(entity.get());
    DeleteEntity(entity);
    EXPECT_EQ(link->Target(), address);
    EXPECT_TRUE(link->Links().IsEmpty());
    link.reset(); // must not look at the deleted entity (AddressSanitizer watches)
}

TEST(EntityLinkTest, AClearingLinkLetsGoOnlyOfItsOwnEntity) {
    auto own = std::make_unique<SEntity>();
    auto other = std::make_unique<SEntity>();
    cClearingEntityLink link(own.get());
    cClearingEntityLink watcher(other.get());
    // A notice about another entity keeps the link as it is.
    link.OnSubjectDeleted(other.get());
    EXPECT_EQ(link.Target(), own.get());
    EXPECT_TRUE(Linked(own.get(), &link));

    DeleteEntity(own);
    EXPECT_EQ(link.Target(), nullptr);
    EXPECT_TRUE(link.Links().IsEmpty());
    EXPECT_EQ(watcher.Target(), other.get());
    EXPECT_TRUE(Linked(other.get(), &watcher));
}

TEST(EntityLinkTest, AllLinksOfAnEntityClearWhenItIsDeleted) {
    auto entity = std::make_unique<SEntity>();
    // Ten slots, as a unit keeps for the planes it launched.
    std::vector<std::unique_ptr<cClearingEntityLink>> slots;
    for (int i = 0; i < 10; ++i)
        slots.push_back(std::make_unique<cClearingEntityLink>(entity.get()));
    EXPECT_EQ(entity->cLinkHandle::Links().Count(), 10);
    DeleteEntity(entity);
    for (const auto& slot : slots) {
        EXPECT_EQ(slot->Target(), nullptr);
        EXPECT_TRUE(slot->Links().IsEmpty());
    }
}

// A link taken after the removal notice (a warning raised about a unit as it went) still lets go
// when the world deletes the entity, and so do the links to its children.
TEST(EntityLinkTest, ALinkTakenAfterTheRemovalLetsGoWhenTheEntityIsDeleted) {
    // An observer that was there at the removal hears of it once, not again at the deletion.
    class cCounting : public cLinkObserver {
    public:
        void OnSubjectDeleted(cLinkHandle*) override { ++told; }
        int told = 0;
    } early;
    auto* parent = new SEntity;
    auto* child = new SEntity;
    child->SetParent(parent);
    GetLinkRegistry()->Acquire(parent, &early);
    GetLinkRegistry()->NotifyDeleted(parent);
    EXPECT_EQ(early.told, 1);
    cClearingEntityLink late(parent);
    cClearingEntityLink lateChild(child);
    DeleteEntityTree(parent);
    EXPECT_EQ(late.Target(), nullptr);
    EXPECT_EQ(lateChild.Target(), nullptr);
    EXPECT_TRUE(late.Links().IsEmpty());
    EXPECT_EQ(early.told, 1);
}

} // namespace
