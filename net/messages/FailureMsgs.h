#pragma once
// The failure and damage-state messages (types 99 to 117, 125, 126): the failure header of
// MFailureMsg and, for a few, some fields of their own. The level starts at 256 (sent as 63.75);
// an explosion carries none.
#include "net/messages/NetEntMsg.h"

class MExplosionFailureMsg : public MFailureMsg {
public:
    MExplosionFailureMsg() : MFailureMsg(MT_EXPLOSIONFAILURE, kNoLevel) {}
    MULTIMSG_KINDS(MFailureMsg, MT_EXPLOSIONFAILURE)
};

class MSplashFailureMsg : public MFailureMsg {
public:
    MSplashFailureMsg() : MFailureMsg(MT_SPLASHFAILURE) {}
    MULTIMSG_KINDS(MFailureMsg, MT_SPLASHFAILURE)
};

class MEngineFireFailureMsg : public MFailureMsg {
public:
    MEngineFireFailureMsg() : MFailureMsg(MT_ENGINEFIREFAILURE) {}
    MULTIMSG_KINDS(MFailureMsg, MT_ENGINEFIREFAILURE)
    MULTIMSG_IO {
        MFailureMsg::Transfer(s);
        s.UInt(engine, 2);
    }
    uint32_t engine = 0;
};

class MEnginesLostFailureMsg : public MFailureMsg {
public:
    MEnginesLostFailureMsg() : MFailureMsg(MT_ENGINESLOSTFAILURE) {}
    MULTIMSG_KINDS(MFailureMsg, MT_ENGINESLOSTFAILURE)
};

class MSpinningFailureMsg : public MFailureMsg {
public:
    MSpinningFailureMsg() : MFailureMsg(MT_SPINNINGFAILURE) {}
    MULTIMSG_KINDS(MFailureMsg, MT_SPINNINGFAILURE)
    MULTIMSG_IO {
        MFailureMsg::Transfer(s);
        s.Bool(flag);
    }
    bool flag = false;
};

class MGunSetDestroyedFailureMsg : public MFailureMsg {
public:
    MGunSetDestroyedFailureMsg() : MFailureMsg(MT_GUN_SET_DESTROYEDFAILURE) {}
    MULTIMSG_KINDS(MFailureMsg, MT_GUN_SET_DESTROYEDFAILURE)
};

class MGunClearDestroyedFailureMsg : public MFailureMsg {
public:
    MGunClearDestroyedFailureMsg() : MFailureMsg(MT_GUN_CLEAR_DESTROYEDFAILURE) {}
    MULTIMSG_KINDS(MFailureMsg, MT_GUN_CLEAR_DESTROYEDFAILURE)
};

class MShipSetExplosionFailureMsg : public MFailureMsg {
public:
    MShipSetExplosionFailureMsg() : MFailureMsg(MT_SHIP_SET_EXPLOSIONFAILURE) {}
    MULTIMSG_KINDS(MFailureMsg, MT_SHIP_SET_EXPLOSIONFAILURE)
    MULTIMSG_IO {
        MFailureMsg::Transfer(s);
        s.Int(first, 32);
        s.Int(second, 32);
        s.Float(firstValue);
        s.Float(secondValue);
        s.Int(third, 32);
    }
    int32_t first = 0;
    int32_t second = 0;
    float firstValue = 0.0f;
    float secondValue = 0.0f;
    int32_t third = 0;
};

class MShipSetSteeringJamFailureMsg : public MFailureMsg {
public:
    MShipSetSteeringJamFailureMsg() : MFailureMsg(MT_SHIP_SET_STEERINGJAMFAILURE) {}
    MULTIMSG_KINDS(MFailureMsg, MT_SHIP_SET_STEERINGJAMFAILURE)
};

class MShipSetEngineJamFailureMsg : public MFailureMsg {
public:
    MShipSetEngineJamFailureMsg() : MFailureMsg(MT_SHIP_SET_ENGINEJAMFAILURE) {}
    MULTIMSG_KINDS(MFailureMsg, MT_SHIP_SET_ENGINEJAMFAILURE)
};

class MShipClearSteeringJamFailureMsg : public MFailureMsg {
public:
    MShipClearSteeringJamFailureMsg() : MFailureMsg(MT_SHIP_CLEAR_STEERINGJAMFAILURE) {}
    MULTIMSG_KINDS(MFailureMsg, MT_SHIP_CLEAR_STEERINGJAMFAILURE)
};

class MShipClearEngineJamFailureMsg : public MFailureMsg {
public:
    MShipClearEngineJamFailureMsg() : MFailureMsg(MT_SHIP_CLEAR_ENGINEJAMFAILURE) {}
    MULTIMSG_KINDS(MFailureMsg, MT_SHIP_CLEAR_ENGINEJAMFAILURE)
};

class MAirbaseSetRunwayFailureMsg : public MFailureMsg {
public:
    MAirbaseSetRunwayFailureMsg() : MFailureMsg(MT_AIRBASE_SET_RUNWAYFAILURE) {}
    MULTIMSG_KINDS(MFailureMsg, MT_AIRBASE_SET_RUNWAYFAILURE)
};

class MAirbaseClearRunwayFailureMsg : public MFailureMsg {
public:
    MAirbaseClearRunwayFailureMsg() : MFailureMsg(MT_AIRBASE_CLEAR_RUNWAYFAILURE) {}
    MULTIMSG_KINDS(MFailureMsg, MT_AIRBASE_CLEAR_RUNWAYFAILURE)
};

class MAirbaseSetHangarFailureMsg : public MFailureMsg {
public:
    MAirbaseSetHangarFailureMsg() : MFailureMsg(MT_AIRBASE_SET_HANGARFAILURE) {}
    MULTIMSG_KINDS(MFailureMsg, MT_AIRBASE_SET_HANGARFAILURE)
};

class MAirbaseClearHangarFailureMsg : public MFailureMsg {
public:
    MAirbaseClearHangarFailureMsg() : MFailureMsg(MT_AIRBASE_CLEAR_HANGARFAILURE) {}
    MULTIMSG_KINDS(MFailureMsg, MT_AIRBASE_CLEAR_HANGARFAILURE)
};

class MVehicleSetInferiorFailureMsg : public MFailureMsg {
public:
    MVehicleSetInferiorFailureMsg() : MFailureMsg(MT_VEHICLE_SET_INFERIORFAILURE) {}
    MULTIMSG_KINDS(MFailureMsg, MT_VEHICLE_SET_INFERIORFAILURE)
};

class MVehicleClearInferiorFailureMsg : public MFailureMsg {
public:
    MVehicleClearInferiorFailureMsg() : MFailureMsg(MT_VEHICLE_CLEAR_INFERIORFAILURE) {}
    MULTIMSG_KINDS(MFailureMsg, MT_VEHICLE_CLEAR_INFERIORFAILURE)
};
