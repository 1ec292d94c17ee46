// The order cross: which orders a unit is offered, which arm the cursor picks, which order a
// confirmed arm gives and the text it shows, the sale test's radius and the closing blink and fade.
#include "screens/OverlayShortcut.h"

#include <gtest/gtest.h>

namespace {

using G = GIOverlayShortcut;
using Facts = G::sUnitFacts;

constexpr G::IconSet B(G::Icon icon) {
    return G::Bit(icon);
}

Facts Squadron(int32_t permissions, int32_t home, int32_t planes = 3) {
    Facts facts;
    facts.squadron = true;
    facts.permissions = permissions;
    facts.homeCommand = home;
    facts.planes = planes;
    return facts;
}

Facts Ship() {
    Facts facts;
    facts.ship = true;
    return facts;
}

} // namespace

TEST(OverlayShortcutTest, AUnitIsOfferedTheOrdersItsPermissionsAndStateAllow) {
    Facts inFormation = Ship();
    inFormation.inFormation = true;
    inFormation.sellOffered = inFormation.canSellHere = true;
    Facts seller = Ship();
    seller.sellOffered = seller.canSellHere = true;
    seller.aggressive = false;
    Facts outOfReach = seller;
    outOfReach.canSellHere = false;
    Facts singlePlay = Ship();
    singlePlay.canSellHere = true;
    Facts attacker = Ship();
    attacker.permissions = 1 | 4 | 8;
    attacker.canAttackMove = attacker.hasLinkedEntity = true;
    Facts follower = Ship();
    follower.hasLinkedEntity = true;
    Facts linked = Squadron(64, 2);
    linked.hasLinkedEntity = true;
    struct sCase {
        const char* name;
        Facts facts;
        G::IconSet icons;
    } cases[] = {
        {"squadron landing", Squadron(511, 1),
         B(G::kLanding) | B(G::kPlaneAttack) | B(G::kPlaneFormation) | B(G::kAggressive)},
        {"squadron retreat", Squadron(64, 2), B(G::kRetreat) | B(G::kAggressive)},
        {"squadron without home orders", Squadron(128 | 256, 1),
         B(G::kPlaneAttack) | B(G::kPlaneFormation) | B(G::kAggressive)},
        {"no planes left", Squadron(256, 0, 0), B(G::kAggressive)},
        {"squadron moves to the link", linked, B(G::kRetreat) | B(G::kMove) | B(G::kAggressive)},
        {"in a formation: never sold", inFormation, B(G::kLeaveFormation) | B(G::kShipFormation) | B(G::kAggressive)},
        {"sold by a friendly building", seller, B(G::kSell) | B(G::kDefensive)},
        {"outside every radius", outOfReach, B(G::kDefensive)},
        {"single play without the switch", singlePlay, B(G::kAggressive)},
        {"attack move hides the move", attacker, B(G::kShipAttack)},
        {"a ship moves to the link", follower, B(G::kMove) | B(G::kAggressive)},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(G::OfferedIcons(c.facts), c.icons);
    }
    // Other units are offered nothing.
    EXPECT_EQ(G::OfferedIcons(Facts{}), 0u);
}

TEST(OverlayShortcutTest, TheCursorPicksOnlyArmsThatOfferAnOrder) {
    const G::IconSet all = B(G::kAggressive) | B(G::kShipFormation) | B(G::kMove) | B(G::kSell);
    struct sCase {
        float x, y;
        G::IconSet icons;
        int32_t previous, sector;
    } cases[] = {
        {0.39f, -0.39f, all, G::kEast, G::kCentre},
        {0.0f, -0.6f, all, G::kCentre, G::kNorth},
        {0.0f, 0.6f, all, G::kCentre, G::kSouth},
        {-0.6f, 0.1f, all, G::kCentre, G::kWest},
        {0.6f, -0.1f, all, G::kCentre, G::kEast},
        // The larger of the two decides; exactly 0.4 on an axis points at no arm.
        {0.5f, 0.55f, all, G::kCentre, G::kSouth},
        {0.6f, 0.6f, all, G::kCentre, G::kEast},
        {0.4f, 0.0f, all, G::kWest, G::kWest},
        // An arm that offers nothing keeps the last choice.
        {0.0f, -0.9f, B(G::kSell), G::kEast, G::kEast},
        {-0.9f, 0.0f, B(G::kMove), G::kNorth, G::kNorth},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(G::PickSector(c.x, c.y, c.icons, c.previous), c.sector);
    }
}

TEST(OverlayShortcutTest, AConfirmedArmGivesItsOrderAndNamesIt) {
    Facts formation = Ship();
    formation.inFormation = true;
    Facts formationScreen = formation;
    formationScreen.formationScreenOpen = true;
    Facts single = Ship();
    single.forceSellable = true;
    Facts multi = Ship();
    multi.singlePlay = false;
    multi.canSellHere = true;
    Facts multiAway = multi;
    multiAway.canSellHere = false;
    Facts singleNoSwitch = Ship();
    singleNoSwitch.canSellHere = true;
    const Facts squadron = Squadron(511, 1);
    struct sCase {
        const char* name;
        int32_t sector;
        G::IconSet icons;
        Facts facts;
        G::Order order;
        const char* text;
    } cases[] = {
        {"stance", G::kWest, B(G::kDefensive), Ship(), G::kToggleStance, "ingame.orders_defensive"},
        {"attack before move", G::kNorth, B(G::kMove) | B(G::kPlaneAttack), squadron, G::kOrderAttack,
         "ingame.orders_planeattack"},
        {"move", G::kNorth, B(G::kMove), Ship(), G::kOrderMoveTo, "ingame.orders_shipplanemove"},
        {"formation screen", G::kSouth, B(G::kShipFormation), formation, G::kOpenFormation,
         "ingame.orders_shipformation"},
        {"regroup", G::kSouth, B(G::kPlaneFormation), squadron, G::kOrderRegroup, "ingame.orders_planeregroup"},
        {"formation icon out of a formation", G::kSouth, B(G::kShipFormation), Ship(), G::kNoOrder,
         "ingame.orders_shipformation"},
        {"leave", G::kEast, B(G::kLeaveFormation), formation, G::kOrderLeaveFormation,
         "ingame.orders_shipleaveformation"},
        {"leave under the formation screen", G::kEast, B(G::kLeaveFormation), formationScreen, G::kNoOrder,
         "ingame.orders_shipleaveformation"},
        {"sell in single play with the switch", G::kEast, B(G::kSell), single, G::kOrderSell, "ingame.orders_shipsell"},
        {"sell in a session in reach", G::kEast, B(G::kSell), multi, G::kOrderSell, "ingame.orders_shipsell"},
        {"no sale out of reach", G::kEast, B(G::kSell), multiAway, G::kNoOrder, "ingame.orders_shipsell"},
        {"no sale in single play", G::kEast, B(G::kSell), singleNoSwitch, G::kNoOrder, "ingame.orders_shipsell"},
        {"retreat", G::kEast, B(G::kRetreat), squadron, G::kOrderRetreat, "ingame.orders_planeretreat"},
        {"land", G::kEast, B(G::kLanding), squadron, G::kOrderLand, "ingame.orders_planelanding"},
        {"cancel", G::kCentre, B(G::kLanding) | B(G::kMove), squadron, G::kNoOrder, "ingame.orders_cancel"},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(G::ChooseOrder(c.sector, c.icons, c.facts), c.order);
        EXPECT_STREQ(G::OrderName(c.sector, c.icons), c.text);
    }
    // A kamikaze squadron stays defensive; any other toggles.
    EXPECT_FALSE(G::ToggledStance(false, true));
    EXPECT_TRUE(G::ToggledStance(false, false));
    EXPECT_FALSE(G::ToggledStance(true, false));
}

TEST(OverlayShortcutTest, AShipSellsOnlyInsideTheRadiusOfABuildingOfItsParty) {
    const std::vector<G::sSaleBuilding> buildings = {{100.0f, 100.0f, 50, 1}, {0.0f, 0.0f, 60000, 2}};
    struct sCase {
        const char* name;
        float x, z;
        int32_t party;
        bool sells;
    } cases[] = {
        // 30² + 40² = 50².
        {"on the radius", 130.0f, 140.0f, 1, true},
        {"just outside", 131.0f, 140.0f, 1, false},
        // 50.9 m out on a 50 m radius: not inside, though whole metres would say so.
        {"0.9 m beyond the edge", 150.9f, 100.0f, 1, false},
        {"inside another party's building", 120.0f, 100.0f, 3, false},
        // 59,000² does not fit 32 bits.
        {"a radius above 46,340", 59000.0f, 0.0f, 2, true},
        {"beyond the large radius", 60001.0f, 0.0f, 2, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(G::CanSellHere(c.x, c.z, c.party, buildings), c.sells);
    }
    EXPECT_FALSE(G::CanSellHere(0.0f, 0.0f, 1, {}));
}

TEST(OverlayShortcutTest, AnArmBlinksHalfASecondAndFadesInTheNextHalfTheCentreFadesInAQuarter) {
    // Frames of 1/16 s keep the sums exact.
    constexpr float kFrame = 0.0625f;
    G arm;
    arm.sector = G::kNorth;
    arm.pulse = 0.0f;
    int frames = 0;
    bool blinkedDown = false;
    while (!arm.StepClosing(kFrame) && frames < 100) {
        ++frames;
        // 7 x 1/16 a frame: up past 0.99 in three frames, then down again.
        if (frames == 2) {
            EXPECT_FLOAT_EQ(arm.pulse, 0.875f);
        }
        if (!arm.pulseRising) blinkedDown = true;
        if (frames == 8) {
            EXPECT_FLOAT_EQ(arm.alpha, 1.0f);
        }
        if (frames == 12) {
            EXPECT_FLOAT_EQ(arm.alpha, 0.5f);
        }
    }
    EXPECT_EQ(frames + 1, 16);
    EXPECT_TRUE(blinkedDown);
    EXPECT_FLOAT_EQ(arm.alpha, 1.0f);

    G centre;
    frames = 0;
    while (!centre.StepClosing(kFrame) && frames < 100)
        ++frames;
    EXPECT_EQ(frames + 1, 4);
    EXPECT_FLOAT_EQ(centre.pulse, 0.5f);
}
