#pragma once
// The order shortcut overlay of the in-game view (screen 59): while the orders key is held a cross
// of orders for the controlled unit shows; pointing at an arm and letting go gives its order. The
// ping key shows the same cross and pings the map.
#include "screens/CrossCursor.h"
#include "screens/Interface.h"

#include <array>
#include <cstdint>
#include <vector>

class cGuiElement;
class cGuiLayer;
class cGuiText;
class MPingList;
class SEntity;

class GIOverlayShortcut : public GInterface {
public:
    static constexpr int32_t GIID_OVERLAYSHORTCUT = 59;
    static constexpr int32_t kOrdersAction = 236;
    static constexpr int32_t kPingAction = 265;
    static constexpr int32_t kNoAction = 296;
    static constexpr int32_t kPingAttackAction = 243;
    static constexpr int32_t kPingDefendAction = 244;
    // The back and base keys routed for the in-game view; the chat key (209) keeps the back key in
    // a session, 196 the base key; the limbo screen's own next-unit key.
    static constexpr int32_t kBackAction = 75;
    static constexpr int32_t kBaseAction = 136;
    static constexpr int32_t kChatAction = 209;
    static constexpr int32_t kBaseBlockAction = 196;
    static constexpr int32_t kLimboNextAction = 225;

    // The order icons, in the order of the layout's elements.
    enum Icon : int32_t {
        kAggressive,
        kDefensive,
        kPlaneFormation,
        kShipFormation,
        kMove,
        kPlaneAttack,
        kShipAttack,
        kSell,
        kLeaveFormation,
        kRetreat,
        kLanding,
        kIconCount
    };
    using IconSet = uint32_t;
    static constexpr IconSet Bit(Icon icon) { return 1u << icon; }

    // The arms: 0 the middle (cancel), then north, south, west, east.
    enum Sector : int32_t { kCentre = 0, kNorth = 1, kSouth = 2, kWest = 3, kEast = 4 };

    // The permission bits of the unit's player-command mask that the orders ask.
    enum : int32_t {
        kAllowShipAttack = 1,
        kAllowLeaveFormation = 4,
        kAllowShipFormation = 8,
        kAllowShipStance = 16,
        kAllowHome = 64,
        kAllowPlaneAttack = 128,
        kAllowRegroup = 256,
    };

    // What the overlay knows of the controlled unit.
    struct sUnitFacts {
        bool ship = false;
        bool squadron = false;
        bool inFormation = false;
        // The player-command mask (every bit for a unit without one).
        int32_t permissions = -1;
        bool aggressive = true;
        bool hasLinkedEntity = false;
        bool canAttackMove = false;
        // A multiplayer mode is set, or selling is forced.
        bool sellOffered = false;
        bool canSellHere = false;
        // The squadron's home command: 0 none, 1 "land", 2 another.
        int32_t homeCommand = 0;
        int32_t planes = 0;
        bool singlePlay = true;
        bool forceSellable = false;
        bool formationScreenOpen = false;
    };

    // The orders the confirmation gives.
    enum Order : int32_t {
        kNoOrder,
        kToggleStance,
        kOrderAttack,
        kOrderMoveTo,
        kOpenFormation,
        kOrderRegroup,
        kOrderLeaveFormation,
        kOrderSell,
        kOrderRetreat,
        kOrderLand
    };

    // A command building as the sale test sees it.
    struct sSaleBuilding {
        float x = 0.0f;
        float z = 0.0f;
        int32_t radius = 0;
        int32_t party = 0;
    };

    GIOverlayShortcut() : GInterface(GIID_OVERLAYSHORTCUT) {}
    ~GIOverlayShortcut() override;

    void Create() override;
    void BuildGui() override;
    void Update(float dt) override;
    void CollectElements(std::vector<cGuiElement*>& out) override;

    // The per-frame input step with the game's frame time; the in-game view calls it.
    void HandleInput(float dt);
    // The scene's map pings, which the ping cross sends.
    void SetPingList(MPingList* list);
    bool IsActive() const { return opening || closing; }
    // In single play the sell order is offered only while this is set; other modes offer it anyway.
    void SetForceSellable(bool on) { forceSellable = on; }
    bool ForceSellable() const { return forceSellable; }
    void Close();
    // The controlled squadron's travel altitude is held: the cross and the overlays of layer 3 go,
    // and the map with them.
    void CloseForHeldSquadron();
    void HideOrderIcons();

    // The orders offered to a unit when the cross opens.
    static IconSet OfferedIcons(const sUnitFacts& unit);
    // The arm under the cursor among those that offer something; previous when the pointed arm
    // offers nothing.
    static int32_t PickSector(float x, float y, IconSet icons, int32_t previous);
    // The order that confirming the sector gives.
    static Order ChooseOrder(int32_t sector, IconSet icons, const sUnitFacts& unit);
    // The text key of the sector's order, by the first visible icon of its arm.
    static const char* OrderName(int32_t sector, IconSet icons);
    // A ship (not a carrier) inside the first radius of a command building of its party, measured
    // across the water: dx² + dz² at most radius², in doubles.
    static bool CanSellHere(float x, float z, int32_t party, const std::vector<sSaleBuilding>& buildings);
    // A ship whose command part has a current target it may and would attack (permission 1 and the
    // ship's acceptance of "attackmove" on it).
    static bool CanAttackMove(SEntity& unit);
    // The squadron's new stance after a toggle: a kamikaze squadron never turns aggressive.
    static bool ToggledStance(bool aggressive, bool kamikaze) { return !aggressive && !kamikaze; }

    // The closing step of one frame: the blink of the chosen arm and the fade of the cross. True
    // when the fade has ended (the overlay then closes).
    bool StepClosing(float dt);

    IconSet icons = 0;
    cCrossCursor cursor;
    float fadeTimer = 0.0f;
    float alpha = 1.0f;
    float pulse = 0.5f;
    bool pulseRising = true;
    bool opening = false;
    bool closing = false;
    bool aggressive = true;
    int32_t openingAction = kNoAction;
    int32_t sector = kCentre;

protected:
    void OnShow() override;
    void OnHide() override;

private:
    // The orders cross ends: its order (that of the sector pointed at) is given and it fades.
    void EndOrdersCross(SEntity* unit);
    // The back and base keys of the in-game view; true when the frame's input ends there.
    bool RouteBackAction();
    bool RouteBaseAction(SEntity* unit);
    void Open(SEntity& unit);
    sUnitFacts ReadUnit(SEntity& unit) const;
    void ShowIcons();
    void Highlight();
    void GiveOrder(SEntity& unit, Order order);
    void Ping(int32_t kind);

    cGuiLayer* root = nullptr;
    std::array<cGuiElement*, kIconCount> iconElements{};
    // West, east, north, south, middle.
    std::array<cGuiElement*, 5> highlights{};
    cGuiText* infoText = nullptr;
    MPingList* pingList = nullptr;
    bool forceSellable = false;
};
