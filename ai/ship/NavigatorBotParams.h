#pragma once
// The navigator's tuning for predicting torpedoes, one record per crew skill level, read from
// Robots.NavigatorBot. Only the torpedo threat planning reads it.
#include "units/BotClass.h"

struct NavigatorBotLevel {
    // Stored with its level; nothing steers by it yet.
    float subAttackDistMultiplier = 0.0f;
    float predictTimeMin = 0.0f;
    float predictTimeMax = 0.0f;
    // A ship longer than this predicts proportionally further ahead.
    float predictReferenceLength = 100.0f;
    float observationTimeMin = 1.0f;
    float observationTimeMax = 4.0f;
    // Added to the observation time of a torpedo launched by a submarine.
    float observationSubAddon = 2.0f;
    float speedErrorMin = 0.0f;
    float speedErrorMax = 0.0f;

    static NavigatorBotLevel Read(const cScriptValue& table);
    bool IsValid() const { return true; }
};

class NavigatorBotParams : public MBotClassOf<NavigatorBotLevel> {
public:
    NavigatorBotParams() : MBotClassOf<NavigatorBotLevel>("NavigatorBot") {}
    explicit NavigatorBotParams(const char* name) : MBotClassOf<NavigatorBotLevel>(name) {}
};

// A new set named "NavigatorBot"; LoadRobots registers it and publishes it as the kinds' navigator.
std::unique_ptr<NavigatorBotParams> CreateNavigatorBotParams();
// The registered set, or null before LoadRobots and after the classes are released.
const NavigatorBotParams* GetNavigatorBotParams();
