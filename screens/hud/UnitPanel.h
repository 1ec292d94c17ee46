#pragma once
// The display half of the unit selector: the unit the player commands with its name, side, health,
// current order and active weapon, and the award notices, one every seven seconds. This keeps what
// the panel shows; the selector writes it to the panel's elements.
#include <cstdint>
#include <deque>
#include <string>

class cUnitPanel {
public:
    // How long an award notice stays before the next may come.
    static constexpr float kAwardSeconds = 7.0f;

    // What a plane carries first, by the order its weapon text asks.
    enum Ordnance : int32_t { kNoOrdnance, kBombs, kTorpedoes, kDepthCharges, kRockets };

    // Queues an award notice (its text key and picture).
    void QueueAward(const std::string& name, const std::string& texture);
    // Counts the shown notice's time down and, once it is over, shows the oldest waiting one
    // (true when it did).
    bool StepAwards(float time);
    float AwardTimer() const { return awardTimer; }
    // A new panel: the next notice may come at once and the healthy bar's prediction is whole.
    void Restart() {
        awardTimer = 0.0f;
        predictedShipHealth = 1.0f;
    }
    size_t AwardsWaiting() const { return awards.size(); }
    const std::string& MedalText() const { return medalText; }
    const std::string& MedalTexture() const { return medalTexture; }
    // The front end's copy of a GUI picture: every "gui/" of the path becomes "fe/".
    static std::string FrontEndTexture(std::string path);

    // The command icon's frame for the unit's current order (empty: none); a player in the
    // plane's gunner seat sees frame 2.
    static int32_t CommandIconFrame(const std::string& order, bool ownsGunnerRole);
    // A plane's weapon text: in ordnance mode the first kind it carries with its count, else (or
    // with none left) its machine gun, or nothing.
    static std::string PlaneWeaponText(bool ordnanceMode, Ordnance kind, int32_t count, bool gun);
    // Another unit's weapon text by the gun-control screen's weapon role (0 to 5); a ship's
    // torpedoes show its stock.
    static std::string GunRoleText(int32_t role, bool ship, int32_t torpedoStock);

    // The health a ship will have once its leak and fire have done their damage: the repair
    // factors divide each rate.
    static float PredictedShipHealth(float health, float leakRate, float leak, float pumpFactor, float fireRate,
                                     float fire, float fireFactor, float maxHitPoints);
    // The bars of a ship: the damage bar at its health and the healthy bar at the predicted health
    // while it leaks or burns (written only when the prediction moves), else at its health.
    void SetShipHealth(float health, bool leakOrFire, float predicted);
    // The bars of another vehicle: the healthy bar at its health, the damage bar empty.
    void SetVehicleHealth(float health);
    float DamageBar() const { return damageBar; }
    float HealthyBar() const { return healthyBar; }

private:
    struct sAward {
        std::string name;
        std::string texture;
    };
    std::deque<sAward> awards;
    float awardTimer = 0.0f;
    std::string medalText;
    std::string medalTexture;
    float damageBar = 0.0f;
    float healthyBar = 0.0f;
    // The last prediction written to the healthy bar.
    float predictedShipHealth = 1.0f;
};
