#include "units/BotClass.h"

#include "ai/ship/NavigatorBotParams.h"

#include "core/DebugLog.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"

#include <cmath>
#include <initializer_list>
#include <map>
#include <string_view>

namespace {

constexpr const char* kInitFile = "Scripts\\global\\luaQK_init.lua";
constexpr const char* kRobotsFile = "Scripts\\datatables\\Robots.lua";
constexpr const char* kUnnamed = "unnamed MBotClass";
constexpr float kFullTurn = 6.2831855f;

// A key without a default reads as a number (0 when missing); a key with one takes it unless the
// value is a number.
float F(const cScriptValue& table, const char* key) {
    return table.Field(key).ToFloat();
}
float F(const cScriptValue& table, const char* key, float defaultValue) {
    return table.Field(key).ToFloatOr(defaultValue);
}
float Element(const cScriptValue& table, const char* key, int32_t index, float defaultValue) {
    return table.Field(key).Index(index).ToFloatOr(defaultValue);
}

bool AllFinite(std::initializer_list<float> values) {
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}
bool InClosed(float v, float low, float high) {
    return v >= low && v <= high;
}
bool InHalfOpen(float v, float low, float high) {
    return v >= low && v < high;
}

std::map<std::string, std::unique_ptr<MBotClass>, std::less<>>& Registry() {
    static std::map<std::string, std::unique_ptr<MBotClass>, std::less<>> registry;
    return registry;
}

BotClassKinds& Kinds() {
    static BotClassKinds kinds;
    return kinds;
}

// Builds a class of the kind from the table and registers it; a name already registered keeps its
// first class.
template <class Class> void LoadKind(const cScriptValue& robots, const char* name) {
    auto made = std::make_unique<Class>(name);
    made->Load(robots);
    Registry().try_emplace(name, std::move(made));
}

template <class Class> const Class* Kind(const char* name) {
    return dynamic_cast<const Class*>(FindBotClass(name));
}

} // namespace

const char* BotSkillLevel::TableName(int32_t level) {
    static constexpr const char* kNames[kCount] = {"Stun", "SPNormal", "SPVeteran", "MPNormal", "MPVeteran", "Elite"};
    return level >= 0 && level < kCount ? kNames[level] : nullptr;
}

MBotClass::MBotClass(const char* name) : name(name ? name : ""), named(name != nullptr) {}

const char* MBotClass::GetName() const {
    return named ? name.c_str() : kUnnamed;
}

void MBotClass::Load(const cScriptValue& robots) {
    const cScriptValue sub = robots.Field(GetName());
    noTargetTimeUntilRest = kNeverRest;
    const cScriptValue rest = sub.Field("NoTargetTimeUntilRest");
    if (!rest.IsNil()) {
        const float seconds = rest.ToFloat();
        // NaN, a negative time or an infinite one would rest at once or never compare; never rest.
        if (std::isfinite(seconds) && seconds >= 0.0f)
            noTargetTimeUntilRest = seconds;
        else
            DebugPrintf("Robots: %s: NoTargetTimeUntilRest is not a time; its guns never rest", GetName());
    }
    for (int32_t level : {1, 3, 2, 4, 5, 0}) {
        LoadLevel(sub.Field(BotSkillLevel::TableName(level)), level);
        if (IsLevelValid(level)) continue;
        DebugPrintf("Robots: %s.%s: a value is out of range; the level reads as an empty table", GetName(),
                    BotSkillLevel::TableName(level));
        ResetLevel(level);
    }
}

bool MBotClass::Validate() const {
    for (int32_t level = 0; level < kLevelCount; ++level)
        if (!IsLevelValid(level)) return false;
    return true;
}

// --- The kinds' records ---

AAFlakBotParams AAFlakBotParams::Read(const cScriptValue& t) {
    return {F(t, "GoodRatio"),  F(t, "AngleErrMin"), F(t, "AngleErrMax"), F(t, "AngleErrBad"),
            F(t, "DistErrMin"), F(t, "DistErrMax"),  F(t, "DistErrBad"),  F(t, "BulletThrowMul")};
}

bool AAFlakBotParams::IsValid() const {
    return AllFinite({goodRatio, angleErrMin, angleErrMax, angleErrBad, distErrMin, distErrMax, distErrBad,
                      bulletThrowMul}) &&
           InClosed(goodRatio, 0.0f, 1.0f) && 0.0f <= angleErrMin && angleErrMin <= angleErrMax &&
           angleErrMax <= angleErrBad && 0.0f <= distErrMin && distErrMin <= distErrMax && distErrMax <= distErrBad;
}

TailGunnerBotParams TailGunnerBotParams::Read(const cScriptValue& t) {
    return {F(t, "AngleError", 1.5f),   F(t, "AimPeriodMin", 0.2f),   F(t, "AimPeriodMax", 0.5f),
            F(t, "ShootRange", 800.0f), F(t, "BulletThrowMul", 1.0f), F(t, "SectionTargetChance"),
            F(t, "EngineRoomWeight"),   F(t, "MagazineWeight"),       F(t, "FueltankWeight")};
}

bool TailGunnerBotParams::IsValid() const {
    return AllFinite({angleError, aimPeriodMin, aimPeriodMax, shootRange, bulletThrowMul, sectionTargetChance,
                      engineRoomWeight, magazineWeight, fueltankWeight}) &&
           angleError >= 0.0f && 0.0f <= aimPeriodMin && aimPeriodMin <= aimPeriodMax && shootRange >= 400.0f;
}

AAGunnerBotParams AAGunnerBotParams::Read(const cScriptValue& t) {
    return {F(t, "AngleDiffErrorRatio"), F(t, "Dist2AngleErrRatio"), F(t, "ConstAngleError"), F(t, "BulletThrowMul")};
}

bool AAGunnerBotParams::IsValid() const {
    return AllFinite({angleDiffErrorRatio, dist2AngleErrRatio, constAngleError, bulletThrowMul}) &&
           angleDiffErrorRatio >= 0.0f && dist2AngleErrRatio >= 0.0f && constAngleError >= 0.0f;
}

ArtillerySubDirectorBotParams ArtillerySubDirectorBotParams::Read(const cScriptValue& t) {
    return {F(t, "MaxErrorRadius"),       F(t, "ErrorRangeMul"), F(t, "MinErrorMul"), F(t, "ApproachMulMin"),
            F(t, "ApproachMulMax"),       F(t, "DeviationMul"),  F(t, "AngleChange"), F(t, "ErrorDistIncStartTime"),
            F(t, "ErrorDistIncFullTime"), F(t, "BulletThrowMul")};
}

bool ArtillerySubDirectorBotParams::IsValid() const {
    return AllFinite({maxErrorRadius, errorRangeMul, minErrorMul, approachMulMin, approachMulMax, deviationMul,
                      angleChange, errorDistIncStartTime, errorDistIncFullTime, bulletThrowMul}) &&
           maxErrorRadius >= 0.0f && InClosed(errorRangeMul, 0.0f, 1.0f) && InClosed(minErrorMul, 0.0f, 1.0f) &&
           InHalfOpen(approachMulMin, 0.0f, 1.0f) && InHalfOpen(approachMulMax, 0.0f, 1.0f) &&
           InHalfOpen(deviationMul, 0.0f, 100.0f) && InClosed(angleChange, 0.0f, kFullTurn) &&
           errorDistIncStartTime >= 0.0f && errorDistIncFullTime >= 0.0f;
}

ArtilleryGunnerBotParams ArtilleryGunnerBotParams::Read(const cScriptValue& t) {
    return {
        F(t, "MaxAngleError"),    F(t, "Power"),          F(t, "TargetPointRefreshTime"), F(t, "SectionTargetChance"),
        F(t, "EngineRoomWeight"), F(t, "MagazineWeight"), F(t, "FueltankWeight")};
}

bool ArtilleryGunnerBotParams::IsValid() const {
    return AllFinite({maxAngleError, power, targetPointRefreshTime, sectionTargetChance, engineRoomWeight,
                      magazineWeight, fueltankWeight}) &&
           maxAngleError >= 0.0f && power >= 1.0f && targetPointRefreshTime >= 0.0f &&
           InClosed(sectionTargetChance, 0.0f, 1.0f) && engineRoomWeight >= 0.0f && magazineWeight >= 0.0f &&
           fueltankWeight >= 0.0f;
}

TorpedoBotParams TorpedoBotParams::Read(const cScriptValue& t) {
    return {F(t, "AngleErrMin"), F(t, "AngleErrMax"), F(t, "FireTargetAccuracy"), F(t, "AnyTargetAccuracy"),
            F(t, "BulletThrowMul")};
}

bool TorpedoBotParams::IsValid() const {
    return AllFinite({angleErrMin, angleErrMax, fireTargetAccuracy, anyTargetAccuracy, bulletThrowMul}) &&
           0.0f <= angleErrMin && angleErrMin <= angleErrMax && fireTargetAccuracy >= 0.0f && anyTargetAccuracy >= 0.0f;
}

DepthChargeBotParams DepthChargeBotParams::Read(const cScriptValue& t) {
    return {F(t, "AttackDist"), F(t, "BulletThrowMul"), F(t, "ContinuousFireTime", 0.5f),
            Element(t, "FireDelay", 1, 0.0f), Element(t, "FireDelay", 2, 0.5f)};
}

bool DepthChargeBotParams::IsValid() const {
    return AllFinite({attackDist, bulletThrowMul, continuousFireTime, fireDelayMin, fireDelayMax}) &&
           attackDist > 0.0f && continuousFireTime >= 0.0f && 0.0f <= fireDelayMin && fireDelayMin <= fireDelayMax;
}

// --- Registry ---

const BotClassKinds& GetBotClassKinds() {
    return Kinds();
}

void LoadRobotsFrom(const cScriptValue& robots) {
    LoadKind<MAAFlakBotClass>(robots, "AAFlakBot");
    LoadKind<MTailGunnerBotClass>(robots, "TailGunnerBot");
    LoadKind<MAAGunnerBotClass>(robots, "AAGunnerBot");
    LoadKind<MPilotBotClass>(robots, "PilotBot");
    LoadKind<MArtillerySubDirectorBotClass>(robots, "ArtillerySubDirectorBot");
    LoadKind<MArtilleryGunnerBotClass>(robots, "ArtilleryGunnerBot");
    LoadKind<MTorpedoBotClass>(robots, "TorpedoBot");
    LoadKind<MDepthChargeBotClass>(robots, "DepthChargeBot");
    if (!FindBotClass("NavigatorBot")) {
        std::unique_ptr<MBotClass> navigator = CreateNavigatorBotParams();
        navigator->Load(robots);
        Registry().try_emplace("NavigatorBot", std::move(navigator));
    }
    BotClassKinds& kinds = Kinds();
    kinds.pilot = Kind<MPilotBotClass>("PilotBot");
    kinds.tailGunner = Kind<MTailGunnerBotClass>("TailGunnerBot");
    kinds.aaFlak = Kind<MAAFlakBotClass>("AAFlakBot");
    kinds.aaGunner = Kind<MAAGunnerBotClass>("AAGunnerBot");
    kinds.artillerySubDirector = Kind<MArtillerySubDirectorBotClass>("ArtillerySubDirectorBot");
    kinds.artilleryGunner = Kind<MArtilleryGunnerBotClass>("ArtilleryGunnerBot");
    kinds.torpedo = Kind<MTorpedoBotClass>("TorpedoBot");
    kinds.depthCharge = Kind<MDepthChargeBotClass>("DepthChargeBot");
}

bool LoadRobots() {
    cScriptContext context;
    if (!context.Open(cScriptContext::kMaskBaseMath, kDataScriptLimits)) {
        DebugPrintf("Robots: no script state; the bot classes read as empty tables");
        LoadRobotsFrom(cScriptValue());
        return true;
    }
    context.RunFileAll(kInitFile, false);
    context.RunFileAll(kRobotsFile, false);
    {
        const cScriptValue robots = context.Globals().Field("Robots");
        if (!robots.IsTable()) DebugPrintf("Robots: %s holds no table Robots; every bot reads defaults", kRobotsFile);
        LoadRobotsFrom(robots);
    }
    context.Close();
    return true;
}

MBotClass* FindBotClass(const char* name) {
    if (!name) return nullptr;
    auto& registry = Registry();
    const auto found = registry.find(std::string_view(name));
    return found == registry.end() ? nullptr : found->second.get();
}

void ReleaseBotClasses() {
    // The kind pointers go with the classes: a bot made after this finds none rather than a freed one.
    Kinds() = BotClassKinds{};
    Registry().clear();
}
