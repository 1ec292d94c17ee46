#include "units/OrderPrototypeList.h"

#include "units/UnitOrderType.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class cNamedOrder : public UnitOrderType {
public:
    explicit cNamedOrder(const char* name) : name(name) {}
    const char* GetName() const override { return name; }

private:
    const char* name;
};

TEST(OrderPrototypeListTest, PrototypesJoinInOrderAndAreFoundByNameInAnyCase) {
    const int32_t before = GetOrderPrototypeList().Count();
    cNamedOrder attack("Attack");
    cNamedOrder moveTo("sailto");
    cNamedOrder second("ATTACK");
    EXPECT_EQ(GetOrderPrototypeList().Count(), before + 3);
    EXPECT_EQ(moveTo.Id(), attack.Id() + 1);
    EXPECT_EQ(second.Id(), attack.Id() + 2);

    EXPECT_EQ(FindOrderPrototype("ATTACK"), &attack); // the first of equal names
    EXPECT_EQ(FindOrderPrototype("SailTo"), &moveTo);
    EXPECT_EQ(FindOrderPrototype("sail"), nullptr);
    EXPECT_EQ(FindOrderPrototype(""), nullptr);
    EXPECT_EQ(FindOrderPrototype(nullptr), nullptr);
}

TEST(OrderPrototypeListTest, APrototypeLeavesTheListWhenDestroyedAndItsNumberIsNotReused) {
    auto first = std::make_unique<cNamedOrder>("halt");
    const int32_t id = first->Id();
    EXPECT_EQ(FindOrderPrototype("halt"), first.get());
    first.reset();
    EXPECT_EQ(FindOrderPrototype("halt"), nullptr);
    cNamedOrder next("halt");
    EXPECT_GT(next.Id(), id);

    UnitOrderType plain;
    EXPECT_STREQ(plain.GetName(), "undefined command name");
}

} // namespace
