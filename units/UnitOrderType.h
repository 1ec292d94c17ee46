#pragma once
// One kind of order that a unit can be given. Each kind is one object for the life of the program;
// orders point at it and are compared by that pointer, and travel as its number.
#include <cstdint>
#include <functional>
#include <vector>

class SEntity;

class UnitOrderType {
public:
    // Category 0: orders that clear or end something; 1 and 2 attack orders (2 the kinds that
    // deliver ordnance, and attackmove); 3 movement.
    static constexpr int32_t kCategoryClear = 0;
    static constexpr int32_t kCategoryAttack = 1;
    static constexpr int32_t kCategoryOrdnance = 2;
    static constexpr int32_t kCategoryMove = 3;
    // The number that messages carry for no order.
    static constexpr int32_t kNoOrderId = 255;

    // A kind without properties of its own. Takes the next number (1, 2, ...; never reused) and
    // joins the end of the global order list.
    UnitOrderType();
    UnitOrderType(const char* name, int32_t category, bool needsTarget, int32_t sortKey = 0);
    // Leaves the global order list.
    virtual ~UnitOrderType();
    UnitOrderType(const UnitOrderType&) = delete;
    UnitOrderType& operator=(const UnitOrderType&) = delete;

    // The kind's script name, by which units accept orders.
    virtual const char* GetName() const { return name; }
    virtual bool NeedsTarget() const { return needsTarget; }
    // -1 for a kind without properties.
    virtual int32_t GetCategory() const { return category; }
    virtual int32_t GetSortKey() const { return sortKey; }

    int32_t Id() const { return id; }
    bool IsAttack() const { return category == kCategoryAttack || category == kCategoryOrdnance; }

    // The prototype of the number in the global list, or null (0, 255 and unknown numbers).
    static UnitOrderType* FindById(int32_t id);
    // The kinds of the category that the unit (a game entity) accepts by name, in list order, then
    // sorted by their sort keys; empty for any other entity. The unit's answer comes from accepts,
    // or without it from the vehicle's own acceptance.
    using AcceptsFn = std::function<bool(const char* orderName)>;
    static void ListAccepted(SEntity* unit, int32_t category, std::vector<UnitOrderType*>& out,
                             const AcceptsFn& accepts = nullptr);

private:
    int32_t id = 0;
    const char* name = "undefined command name";
    int32_t category = -1;
    bool needsTarget = false;
    int32_t sortKey = 0;
};

// The 26 kinds, numbered 1 to 26 in this order when the program starts.
struct UnitOrderKinds {
    UnitOrderType settarget{"settarget", 1, true};
    UnitOrderType cleartarget{"cleartarget", 0, false};
    UnitOrderType clearorders{"clearorders", 0, false};
    UnitOrderType artillery{"artillery", 1, true};
    UnitOrderType torpedo{"torpedo", 2, true};
    UnitOrderType divebomb{"divebomb", 2, true};
    UnitOrderType levelbomb{"levelbomb", 2, true};
    UnitOrderType dropkamikaze{"dropkamikaze", 2, true};
    UnitOrderType depthcharge{"depthcharge", 2, true};
    UnitOrderType strafe{"strafe", 1, true};
    UnitOrderType rocket{"rocket", 2, true};
    UnitOrderType kamikaze{"kamikaze", 2, true};
    UnitOrderType dogfight{"dogfight", 1, true};
    UnitOrderType follow{"follow", 3, true};
    UnitOrderType moveto{"moveto", 3, true};
    UnitOrderType cruise{"cruise", 3, false};
    UnitOrderType attackmove{"attackmove", 2, true};
    UnitOrderType moveonpath{"moveonpath", 3, false};
    UnitOrderType stop{"stop", 3, false};
    UnitOrderType retreat{"retreat", 3, false};
    UnitOrderType returntobase{"returntobase", 3, false};
    UnitOrderType land{"land", 3, true};
    UnitOrderType closetoship{"closetoship", 3, true, 1};
    UnitOrderType leave{"Leave", 0, false};
    UnitOrderType disband{"disband", 0, false};
    UnitOrderType tutorial{"tutorial", 3, false};
};

extern UnitOrderKinds g_orderKinds;
