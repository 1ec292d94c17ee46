#pragma once
// The bot classes: one per bot kind, each holding one record of tuning values for every skill level,
// read from the table "Robots" of "Scripts\datatables\Robots.lua" when a scene's data tables load
// and found by kind name until they are released with the scene.
//
// The file is outside data: a level whose record fails its kind's range checks, or holds a value
// that is not finite, is refused with a log line and the level keeps the values an empty table
// gives; a rest time that is not a number of seconds at or above 0 means never rest.
//
// The navigator's kind (NavigatorBotParams, ai/ship/) registers itself here too.
#include "units/air/bot/PilotBotParams.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class cScriptValue;

// The skill levels and the level tables that hold them.
namespace BotSkillLevel {
constexpr int32_t kCount = 6;
// "Stun", "SPNormal", "SPVeteran", "MPNormal", "MPVeteran", "Elite"; null outside 0..5.
const char* TableName(int32_t level);
} // namespace BotSkillLevel

class MBotClass {
public:
    static constexpr int32_t kLevelCount = BotSkillLevel::kCount;
    static constexpr float kNeverRest = 3.4028235e38f;

    explicit MBotClass(const char* name);
    virtual ~MBotClass() = default;
    MBotClass(const MBotClass&) = delete;
    MBotClass& operator=(const MBotClass&) = delete;

    // "unnamed MBotClass" without a name.
    const char* GetName() const;
    // Reads Robots[name]: the rest time, then the level tables SPNormal, MPNormal, SPVeteran,
    // MPVeteran, Elite and Stun into records 1, 3, 2, 4, 5 and 0, refusing the bad ones.
    void Load(const cScriptValue& robots);
    // Reads one level table (a missing table reads as empty); the base reads nothing.
    virtual void LoadLevel(const cScriptValue& table, int32_t level) {}
    // Whether every level meets its kind's checks.
    bool Validate() const;
    // Whether the record of the level meets its kind's checks and is finite throughout.
    virtual bool IsLevelValid(int32_t level) const { return true; }
    // Puts the level back to what an empty table gives.
    virtual void ResetLevel(int32_t level) {}

    // Seconds a computer gunner waits without a target before its gun rests; kNeverRest without.
    float noTargetTimeUntilRest = kNeverRest;

private:
    std::string name;
    bool named;
};

// A kind: the class with a record of type Record per level. Record has the values of an empty
// table as its defaults, Read (table) and IsValid ().
template <class Record> class MBotClassOf : public MBotClass {
public:
    using MBotClass::MBotClass;

    // The record of the level; a level outside 0..5 reads the nearest one.
    const Record& Params(int32_t level) const {
        return levels[static_cast<size_t>(level < 0 ? 0 : level >= kLevelCount ? kLevelCount - 1 : level)];
    }
    void LoadLevel(const cScriptValue& table, int32_t level) override {
        levels[static_cast<size_t>(level)] = Record::Read(table);
    }
    bool IsLevelValid(int32_t level) const override { return levels[static_cast<size_t>(level)].IsValid(); }
    void ResetLevel(int32_t level) override { levels[static_cast<size_t>(level)] = Record{}; }

    std::array<Record, kLevelCount> levels{};
};

// Angles in degrees where the bot kinds say so; times in seconds; distances in world units.
struct AAFlakBotParams {
    float goodRatio = 0.0f;
    float angleErrMin = 0.0f;
    float angleErrMax = 0.0f;
    float angleErrBad = 0.0f;
    float distErrMin = 0.0f;
    float distErrMax = 0.0f;
    float distErrBad = 0.0f;
    float bulletThrowMul = 0.0f;
    static AAFlakBotParams Read(const cScriptValue& table);
    bool IsValid() const;
};

struct TailGunnerBotParams {
    float angleError = 1.5f;
    float aimPeriodMin = 0.2f;
    float aimPeriodMax = 0.5f;
    float shootRange = 800.0f;
    float bulletThrowMul = 1.0f;
    float sectionTargetChance = 0.0f;
    float engineRoomWeight = 0.0f;
    float magazineWeight = 0.0f;
    float fueltankWeight = 0.0f;
    static TailGunnerBotParams Read(const cScriptValue& table);
    bool IsValid() const;
};

struct AAGunnerBotParams {
    float angleDiffErrorRatio = 0.0f;
    float dist2AngleErrRatio = 0.0f;
    float constAngleError = 0.0f;
    float bulletThrowMul = 0.0f;
    static AAGunnerBotParams Read(const cScriptValue& table);
    bool IsValid() const;
};

struct ArtillerySubDirectorBotParams {
    float maxErrorRadius = 0.0f;
    float errorRangeMul = 0.0f;
    float minErrorMul = 0.0f;
    float approachMulMin = 0.0f;
    float approachMulMax = 0.0f;
    float deviationMul = 0.0f;
    float angleChange = 0.0f;
    float errorDistIncStartTime = 0.0f;
    float errorDistIncFullTime = 0.0f;
    float bulletThrowMul = 0.0f;
    static ArtillerySubDirectorBotParams Read(const cScriptValue& table);
    bool IsValid() const;
};

struct ArtilleryGunnerBotParams {
    float maxAngleError = 0.0f;
    float power = 0.0f;
    float targetPointRefreshTime = 0.0f;
    float sectionTargetChance = 0.0f;
    float engineRoomWeight = 0.0f;
    float magazineWeight = 0.0f;
    float fueltankWeight = 0.0f;
    static ArtilleryGunnerBotParams Read(const cScriptValue& table);
    bool IsValid() const;
};

struct TorpedoBotParams {
    float angleErrMin = 0.0f;
    float angleErrMax = 0.0f;
    float fireTargetAccuracy = 0.0f;
    float anyTargetAccuracy = 0.0f;
    float bulletThrowMul = 0.0f;
    static TorpedoBotParams Read(const cScriptValue& table);
    bool IsValid() const;
};

struct DepthChargeBotParams {
    float attackDist = 0.0f;
    float bulletThrowMul = 0.0f;
    float continuousFireTime = 0.5f;
    // "FireDelay" = {min, max}.
    float fireDelayMin = 0.0f;
    float fireDelayMax = 0.5f;
    static DepthChargeBotParams Read(const cScriptValue& table);
    bool IsValid() const;
};

using MAAFlakBotClass = MBotClassOf<AAFlakBotParams>;
using MTailGunnerBotClass = MBotClassOf<TailGunnerBotParams>;
using MAAGunnerBotClass = MBotClassOf<AAGunnerBotParams>;
using MArtillerySubDirectorBotClass = MBotClassOf<ArtillerySubDirectorBotParams>;
using MArtilleryGunnerBotClass = MBotClassOf<ArtilleryGunnerBotParams>;
using MTorpedoBotClass = MBotClassOf<TorpedoBotParams>;
using MDepthChargeBotClass = MBotClassOf<DepthChargeBotParams>;
using MPilotBotClass = MBotClassOf<PilotBotParams>;

// The kinds' classes as the bots find them after LoadRobots; all null before it and after
// ReleaseBotClasses (bots must not outlive the scene whose classes they read).
struct BotClassKinds {
    const MPilotBotClass* pilot = nullptr;
    const MTailGunnerBotClass* tailGunner = nullptr;
    const MAAFlakBotClass* aaFlak = nullptr;
    const MAAGunnerBotClass* aaGunner = nullptr;
    const MArtillerySubDirectorBotClass* artillerySubDirector = nullptr;
    const MArtilleryGunnerBotClass* artilleryGunner = nullptr;
    const MTorpedoBotClass* torpedo = nullptr;
    const MDepthChargeBotClass* depthCharge = nullptr;
};
const BotClassKinds& GetBotClassKinds();

// Opens a state of its own, runs "Scripts\global\luaQK_init.lua" and "Scripts\datatables\Robots.lua"
// (each with its content variants) and builds every kind from their "Robots"; true.
bool LoadRobots();
// The same from a table at hand (a "Robots" that is not a table reads as empty).
void LoadRobotsFrom(const cScriptValue& robots);
// The registered class of the kind name, or null.
MBotClass* FindBotClass(const char* name);
// Deletes every class; the registry is empty again.
void ReleaseBotClasses();
