// The screens' entity listeners: a new subject replaces the old one's link, a deleted entity
// clears the slot that held it, and the pair listener clears each of its two slots on its own.
#include "screens/hud/EntityListener.h"

#include "core/link/LinkRegistry.h"
#include "world/entity/Entity.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

bool Linked(SEntity* entity, cLinkObserver* link) {
    return GetLinkRegistry()->IsLinked(entity, link);
}

// The world's deletion: the observers hear of it, then the entity goes.
void DeleteEntity(std::unique_ptr<SEntity>& entity) {
    GetLinkRegistry()->NotifyDeleted(entity.get());
    entity.reset();
}

} // namespace

TEST(EntityListenerTest, ANewSubjectReplacesTheOldLinkAndADeletedOneClearsTheListener) {
    auto first = std::make_unique<SEntity>();
    auto second = std::make_unique<SEntity>();
    cUnitEventListener listener;
    EXPECT_TRUE(listener.HasNoSubject());
    listener.SetSubject(first.get());
    EXPECT_TRUE(Linked(first.get(), &listener));
    listener.SetSubject(second.get());
    EXPECT_FALSE(Linked(first.get(), &listener));
    EXPECT_TRUE(Linked(second.get(), &listener));
    EXPECT_EQ(listener.GetSubject(), second.get());
    // Another entity's deletion changes nothing.
    DeleteEntity(first);
    EXPECT_TRUE(listener.HasSubject());
    DeleteEntity(second);
    EXPECT_TRUE(listener.HasNoSubject());
    // The destructor has nothing left to release (ASan would see a released dead entity).
}

TEST(EntityListenerTest, APairListenerClearsOnlyTheSlotOfTheDeletedEntity) {
    auto ship = std::make_unique<SEntity>();
    auto camera = std::make_unique<SEntity>();
    {
        cEntityPairListener links;
        links.SetSubject(ship.get());
        links.SetSecond(camera.get());
        DeleteEntity(camera);
        EXPECT_EQ(links.GetSubject(), ship.get());
        EXPECT_EQ(links.GetSecond(), nullptr);
        EXPECT_TRUE(Linked(ship.get(), &links));
        // One entity in both slots: its deletion clears both.
        links.SetSecond(ship.get());
        DeleteEntity(ship);
        EXPECT_EQ(links.GetSubject(), nullptr);
        EXPECT_EQ(links.GetSecond(), nullptr);
    }
    // A listener that still holds its entities lets go of them when destroyed.
    auto kept = std::make_unique<SEntity>();
    {
        cEntityPairListener links;
        links.SetSubject(kept.get());
        links.SetSecond(kept.get());
    }
    EXPECT_TRUE(kept->cLinkHandle::Links().IsEmpty());
}
