#include "screens/hud/UnitPanel.h"

#include <utility>

void cUnitPanel::QueueAward(const std::string& name, const std::string& texture) {
    awards.push_back({name, texture});
}

bool cUnitPanel::StepAwards(float time) {
    if (awardTimer > 0.0f) awardTimer -= time;
    if (awardTimer > 0.0f || awards.empty()) return false;
    medalText = awards.front().name;
    medalTexture = FrontEndTexture(std::move(awards.front().texture));
    awards.pop_front();
    awardTimer = kAwardSeconds;
    return true;
}

std::string cUnitPanel::FrontEndTexture(std::string path) {
    for (size_t at = path.find("gui/"); at != std::string::npos; at = path.find("gui/", at + 3))
        path.replace(at, 4, "fe/");
    return path;
}

int32_t cUnitPanel::CommandIconFrame(const std::string& order, bool ownsGunnerRole) {
    if (ownsGunnerRole) return 2;
    for (const char* attack : {"artillery", "torpedo", "divebomb", "levelbomb", "dropkamikaze", "depthcharge", "strafe",
                               "rocket", "kamikaze", "dogfight", "attackmove"})
        if (order == attack) return 3;
    for (const char* move : {"follow", "moveto", "moveonpath"})
        if (order == move) return 1;
    if (order == "cruise") return 2;
    if (order == "land") return 4;
    return 0;
}

std::string cUnitPanel::PlaneWeaponText(bool ordnanceMode, Ordnance kind, int32_t count, bool gun) {
    static const char* const kinds[] = {nullptr, "ingame.selector_bomb", "ingame.selector_torpedo",
                                        "ingame.selector_depthcharge", "ingame.selector_rocket"};
    // The leading "." makes the count literal text before the translated name.
    if (ordnanceMode && kind > kNoOrdnance && kind <= kRockets)
        return "." + std::to_string(count) + "x |" + kinds[kind];
    return gun ? "ingame.selector_machinegun" : ".";
}

std::string cUnitPanel::GunRoleText(int32_t role, bool ship, int32_t torpedoStock) {
    switch (role) {
    case 1:
        return "ingame.selector_aagun";
    case 2:
        return "ingame.selector_aaflak";
    case 3:
        return "ingame.selector_atrillery";
    case 4:
        return ship ? "." + std::to_string(torpedoStock) + "x |ingame.selector_torpedo" : "ingame.selector_torpedo";
    case 5:
        return "ingame.selector_depthcharge";
    default:
        return "ingame.selector_noweapon";
    }
}

float cUnitPanel::PredictedShipHealth(float health, float leakRate, float leak, float pumpFactor, float fireRate,
                                      float fire, float fireFactor, float maxHitPoints) {
    if (maxHitPoints <= 0.0f) return health;
    return health - (leakRate * leak / pumpFactor + fireRate * fire / fireFactor) / maxHitPoints;
}

void cUnitPanel::SetShipHealth(float health, bool leakOrFire, float predicted) {
    damageBar = health;
    if (!leakOrFire) {
        healthyBar = health;
        return;
    }
    if (predicted != predictedShipHealth) {
        healthyBar = predicted;
        predictedShipHealth = predicted;
    }
}

void cUnitPanel::SetVehicleHealth(float health) {
    healthyBar = health;
    damageBar = 0.0f;
}
