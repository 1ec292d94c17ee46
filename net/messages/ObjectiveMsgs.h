#pragma once
// The objective messages (types 55 to 62): the host's changes to a remote player's objective
// list, and the whole list. They answer the kind MT_OBJECTIVE and the type they carry, and wait
// in the queue until the objective lists exist (and the entities they name are known). The
// objective type runs 0 to 6 and travels in 3 bits.
#include "core/String.h"
#include "core/math/Vector3.h"
#include "net/NetObjects.h"
#include "net/messages/MultiMsg.h"
#include "net/messages/ObjectiveMessages.h"

#include <algorithm>
#include <vector>

// A target of an objective: an entity or a position.
struct MObjectiveTarget {
    bool hasEntity = false;
    uint16_t entityId = 0;
    // Resolved by the readiness test.
    SEntity* entity = nullptr;
    cVector3 position;

    template <class S> void Transfer(S& s) {
        s.Bool(hasEntity);
        if (hasEntity) {
            s.UInt(entityId, 12);
        } else {
            s.Float(position.x);
            s.Float(position.y);
            s.Float(position.z);
        }
    }
};

// The whole objective list, with the targets of every objective.
class MObjCreateMsg : public MObjectiveMsg {
public:
    static constexpr int32_t kMaxObjectives = 255;
    static constexpr int32_t kMaxTargets = 255;

    struct Objective {
        cString id;
        cString text;
        uint32_t objectiveType = 0;
        uint32_t state = 0;
        std::vector<MObjectiveTarget> targets;
    };

    MObjCreateMsg() : MObjectiveMsg(MT_OBJ_CREATE) { channel = 1; }
    // Resolves the entity targets it can; true once all are found and the lists exist.
    bool CanProcess() const override;
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        int32_t count = static_cast<int32_t>(std::min<size_t>(objectives.size(), kMaxObjectives));
        if (!s.Count(count, 8, kMaxObjectives, 8 + 8 + 3 + 2 + 8)) return;
        if constexpr (S::kReading) objectives.assign(static_cast<size_t>(count), {});
        for (int32_t i = 0; i < count; ++i) {
            Objective& objective = objectives[static_cast<size_t>(i)];
            s.Text(objective.id);
            s.Text(objective.text);
            s.UInt(objective.objectiveType, 3);
            s.UInt(objective.state, 2);
            int32_t targets = static_cast<int32_t>(std::min<size_t>(objective.targets.size(), kMaxTargets));
            if (!s.Count(targets, 8, kMaxTargets, 13)) return;
            if constexpr (S::kReading) objective.targets.assign(static_cast<size_t>(targets), {});
            for (int32_t t = 0; t < targets; ++t)
                objective.targets[static_cast<size_t>(t)].Transfer(s);
        }
    }
    // Resolution fills the targets' entities as they become known.
    mutable std::vector<Objective> objectives;
};

class MObjAddMsg : public MObjectiveMsg {
public:
    MObjAddMsg() : MObjectiveMsg(MT_OBJ_ADD) { channel = 1; }
    bool CanProcess() const override { return ObjectiveListsExist(); }
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.Text(id);
        s.Text(text);
        s.UInt(objectiveType, 3);
        s.Bool(quiet);
    }
    cString id;
    // A text key.
    cString text;
    // 0 to 6.
    uint32_t objectiveType = 0;
    bool quiet = false;
};

// An entity added to or removed from an objective (types 57 and 58).
class MObjEntityMsg : public MObjectiveMsg {
public:
    explicit MObjEntityMsg(uint8_t type) : MObjectiveMsg(type) { channel = 1; }
    bool CanProcess() const override { return ObjectiveListsExist() && FindNetObject(entityId) != nullptr; }
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.Text(id);
        s.UInt(entityId, 12);
    }
    cString id;
    uint16_t entityId = 0;
};

class MObjAddEntityMsg : public MObjEntityMsg {
public:
    MObjAddEntityMsg() : MObjEntityMsg(MT_OBJ_ADD_ENTITY) {}
};

class MObjRemoveEntityMsg : public MObjEntityMsg {
public:
    MObjRemoveEntityMsg() : MObjEntityMsg(MT_OBJ_REMOVE_ENTITY) {}
};

// A position added to or removed from an objective (types 59 and 60).
class MObjPositionMsg : public MObjectiveMsg {
public:
    explicit MObjPositionMsg(uint8_t type) : MObjectiveMsg(type) { channel = 1; }
    bool CanProcess() const override { return ObjectiveListsExist(); }
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.Text(id);
        s.Float(position.x);
        s.Float(position.y);
        s.Float(position.z);
    }
    cString id;
    cVector3 position;
};

class MObjAddPositionMsg : public MObjPositionMsg {
public:
    MObjAddPositionMsg() : MObjPositionMsg(MT_OBJ_ADD_POSITION) {}
};

class MObjRemovePositionMsg : public MObjPositionMsg {
public:
    MObjRemovePositionMsg() : MObjPositionMsg(MT_OBJ_REMOVE_POSITION) {}
};

// An objective completed or failed (types 61 and 62).
class MObjResultMsg : public MObjectiveMsg {
public:
    explicit MObjResultMsg(uint8_t type) : MObjectiveMsg(type) { channel = 1; }
    bool CanProcess() const override { return ObjectiveListsExist(); }
    MULTIMSG_IO {
        MMultiMsg::Transfer(s);
        s.Text(id);
        s.Text(message);
        s.Bool(quiet);
    }
    cString id;
    // A text key.
    cString message;
    bool quiet = false;
};

class MObjCompletedMsg : public MObjResultMsg {
public:
    MObjCompletedMsg() : MObjResultMsg(MT_OBJ_COMPLETED) {}
};

class MObjFailedMsg : public MObjResultMsg {
public:
    MObjFailedMsg() : MObjResultMsg(MT_OBJ_FAILED) {}
};
