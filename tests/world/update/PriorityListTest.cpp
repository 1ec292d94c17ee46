#include "world/update/PriorityList.h"
#include "world/update/PriorityListItem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A callback that logs its calls and its destruction by name.
class cLoggedItem : public cPriorityListItem {
public:
    cLoggedItem(cPriorityList* list, std::string name, std::vector<std::string>& log, int32_t priority = 2)
        : cPriorityListItem(nullptr), name(std::move(name)), log(log) {
        SetPriority(priority);
        if (list) AttachTo(list);
    }
    ~cLoggedItem() override { log.push_back("~" + name); }
    void Update(float dt) override { log.push_back(name); }

    std::string name;
    std::vector<std::string>& log;
};

using Log = std::vector<std::string>;

// An item that asks to leave during its own update.
class cLeavingItem : public cLoggedItem {
public:
    using cLoggedItem::cLoggedItem;
    void Update(float dt) override {
        cLoggedItem::Update(dt);
        RequestRemove();
    }
};

} // namespace

TEST(PriorityList, SetPriorityResortsAtOnceAndAnItemLeavingInItsUpdateGoesInTheSamePass) {
    Log log;
    cPriorityList list(nullptr, 0);
    list.CreateCallback<cLoggedItem>("a", log);
    list.CreateCallback<cLoggedItem>("b", log);
    auto* late = list.CreateCallback<cLoggedItem>("late", log);
    late->SetPriority(1);
    list.CreateCallback<cLeavingItem>("leaving", log, 1);
    list.RunCallbacks(0.05f);
    EXPECT_EQ(log, (Log{"late", "leaving", "~leaving", "a", "b"}));
    log.clear();
    list.RunCallbacks(0.05f);
    EXPECT_EQ(log, (Log{"late", "a", "b"}));
    // Back to the default: behind the items of equal priority.
    late->SetPriority(2);
    EXPECT_EQ(list.FirstCallback()->Priority(), 2);
    log.clear();
    list.RunCallbacks(0.05f);
    EXPECT_EQ(log, (Log{"a", "b", "late"}));
    // The default predicate holds for 0 only.
    EXPECT_TRUE(late->Predicate(0));
    EXPECT_FALSE(late->Predicate(7));
}

TEST(PriorityList, CallbacksRunByPriorityAndEqualPrioritiesKeepTheirOrder) {
    Log log;
    cPriorityList list(nullptr, 0);
    list.CreateCallback<cLoggedItem>("a", log);
    list.CreateCallback<cLoggedItem>("b", log);
    list.CreateCallback<cLoggedItem>("first", log, 1);
    list.CreateCallback<cLoggedItem>("c", log);
    list.CreateCallback<cLoggedItem>("last", log, 5);
    list.RunCallbacks(0.05f);
    EXPECT_EQ(log, (Log{"first", "a", "b", "c", "last"}));
    EXPECT_EQ(list.CallbackCount(), 5);
}

TEST(PriorityList, ARemovedCallbackIsNotCalledAndIsDeletedByTheNextPass) {
    Log log;
    cPriorityList list(nullptr, 0);
    auto* a = list.CreateCallback<cLoggedItem>("a", log);
    list.CreateCallback<cLoggedItem>("b", log);
    a->RequestRemove();
    EXPECT_FALSE(a->IsEnabled());
    list.RunCallbacks(0.05f);
    EXPECT_EQ(log, (Log{"~a", "b"}));
    EXPECT_EQ(list.CallbackCount(), 1);
    EXPECT_EQ(list.FirstCallback()->Priority(), 2);
}

TEST(PriorityList, InsertMovesAnItemBetweenListsAndRepositionFollowsANewPriority) {
    Log log;
    cPriorityList one(nullptr, 0);
    cPriorityList two(nullptr, 0);
    auto* a = one.CreateCallback<cLoggedItem>("a", log);
    two.CreateCallback<cLoggedItem>("b", log);
    two.CreateCallback<cLoggedItem>("c", log);
    two.Insert(a);
    EXPECT_EQ(a->Owner(), &two);
    EXPECT_EQ(one.CallbackCount(), 0);
    two.Insert(a);
    EXPECT_EQ(two.CallbackCount(), 3);
    a->SetPriority(0);
    two.Reposition(a);
    two.RunCallbacks(0.05f);
    EXPECT_EQ(log, (Log{"a", "b", "c"}));
    // Removing an item that another list holds changes nothing.
    one.Remove(a);
    EXPECT_EQ(a->Owner(), &two);
}

TEST(PriorityList, DestroyingANodeDeletesItsCallbacksAndAnItemLeavesItsListWhenDestroyed) {
    Log log;
    {
        cPriorityList list(nullptr, 0);
        list.CreateCallback<cLoggedItem>("a", log);
        list.CreateCallback<cLoggedItem>("b", log);
        {
            cLoggedItem local(&list, "local", log);
            EXPECT_EQ(list.CallbackCount(), 3);
        }
        EXPECT_EQ(list.CallbackCount(), 2);
    }
    EXPECT_EQ(log, (Log{"~local", "~a", "~b"}));
}

TEST(PriorityList, NewNodesWaitInThePendingListUntilTheyJoinTheirList) {
    cPriorityList unit(nullptr, 0);
    cPriorityList squadron(nullptr, 3);
    cPriorityList stray(nullptr, 9);
    EXPECT_EQ(GetPendingUpdateList().First(), &unit);
    EXPECT_TRUE(GetWorldUpdateList(0).IsEmpty());
    AddPendingUpdateNodes();
    EXPECT_TRUE(GetPendingUpdateList().IsEmpty());
    const cUpdateList& list0 = GetWorldUpdateList(0);
    EXPECT_EQ(list0.First(), &unit);
    EXPECT_EQ(list0.Next(&unit), &stray);
    EXPECT_EQ(GetWorldUpdateList(3).First(), &squadron);
    {
        cPriorityList late(nullptr, 0);
        AddPendingUpdateNodes();
        EXPECT_EQ(list0.Next(&stray), &late);
    }
    // A destroyed node leaves its list.
    EXPECT_EQ(list0.Next(&stray), nullptr);
}

TEST(PriorityList, JoiningAListPlacesTheItemByItsPriority) {
    Log log;
    cPriorityList list(nullptr, 0);
    list.CreateCallback<cLoggedItem>("a", log, 3);
    auto* early = new cLoggedItem(nullptr, "early", log, 1);
    JoinPriorityList(&list, early);
    JoinPriorityList(nullptr, early);
    JoinPriorityList(&list, nullptr);
    EXPECT_EQ(early->Owner(), &list);
    list.RunCallbacks(0.05f);
    EXPECT_EQ(log, (Log{"early", "a"}));
}
