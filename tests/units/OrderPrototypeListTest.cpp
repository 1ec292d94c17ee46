#include "units/OrderPrototypeList.h"

#include "units/UnitOrderType.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class cNamedOrder : public UnitOrderType {
public:
    explicit cNamedOrder(const char* name, int32_t key = 0, int32_t category = 0)
        : name(name), key(key), category(category) {}
    const char* GetName() const override { return name; }
    int32_t GetSortKey() const override { return key; }
    int32_t GetCategory() const override { return category; }

private:
    const char* name;
    int32_t key;
    int32_t category;
};

std::string Names(const OrderPrototypeList& list) {
    std::string text;
    for (const UnitOrderType* prototype : list.Items())
        text += prototype->GetName();
    return text;
}

TEST(OrderPrototypeListTest, SortingByKeyMovesTheKeyOneForwardAndPassedNodesToTheEnd) {
    cNamedOrder a("A"), b("B"), c("C", 1), d("D");
    const struct {
        std::vector<UnitOrderType*> order;
        const char* sorted;
    } cases[] = {
        {{&a, &b, &c, &d}, "CBDA"}, {{&a, &c}, "CA"}, {{&c, &a, &b}, "CAB"},
        {{&a, &b, &d}, "ABD"},      {{&a}, "A"},      {{}, ""},
    };
    for (const auto& test : cases) {
        OrderPrototypeList list;
        for (UnitOrderType* prototype : test.order)
            EXPECT_EQ(list.Append(prototype), prototype);
        list.SortByKey(CompareOrderSortKeys);
        EXPECT_EQ(Names(list), test.sorted);
        EXPECT_EQ(list.Count(), static_cast<int32_t>(test.order.size()));
    }
}

TEST(OrderPrototypeListTest, AttackOrdersAreCategoriesOneAndTwo) {
    cNamedOrder clear("cleartarget", 0, 0), target("settarget", 0, 1), torpedo("torpedo", 0, 2), move("moveto", 0, 3);
    EXPECT_FALSE(IsAttackOrder(&clear));
    EXPECT_TRUE(IsAttackOrder(&target));
    EXPECT_TRUE(IsAttackOrder(&torpedo));
    EXPECT_FALSE(IsAttackOrder(&move));
    EXPECT_FALSE(IsAttackOrder(nullptr));
}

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
