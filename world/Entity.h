#pragma once
// Minimal: type code, id, name, state flags and the type lists; no hierarchy, matrices, party or life cycle.
//
// The root class of the objects of a loaded scene. Each entity answers type tests for its own
// type code (and 0); the world keeps one list of entities per type code, which entities join and
// leave themselves.
#include "core/String.h"

#include <cstdint>
#include <vector>

class SEntity {
public:
    // The type codes run from 0 to 96.
    static constexpr int32_t kTypeCodeCount = 97;

    SEntity() = default;
    // Leaves its type list.
    virtual ~SEntity();
    SEntity(const SEntity&) = delete;
    SEntity& operator=(const SEntity&) = delete;

    // The name; the empty text when it has none.
    virtual const char* GetName() const { return name.CStr(); }
    void SetName(const char* text) { name = cString(text); }
    // True for 0 and for the entity's own type code.
    virtual bool IsType(int32_t code) const { return code == 0 || code == typeCode; }
    // Active, and neither dead, detached nor killed: alive in the game.
    bool CheckStateFlags() const { return active && !deadMeat && !detached && !killed; }

    int32_t TypeCode() const { return typeCode; }
    void SetTypeCode(int32_t code) { typeCode = code; }
    // The 16-bit id, the key of the entity's table in the script global "thisTable".
    uint16_t Id() const { return id; }
    void SetId(uint16_t value) { id = value; }
    void SetStateFlags(bool isActive, bool isDeadMeat, bool isDetached, bool isKilled) {
        active = isActive;
        deadMeat = isDeadMeat;
        detached = isDetached;
        killed = isKilled;
    }

    // Joins the end of the world's list of its type code, or leaves it.
    void JoinTypeList();
    void LeaveTypeList();
    // The world's entities of a type code, in the order they joined; empty for a code out of range.
    static const std::vector<SEntity*>& TypeList(int32_t code);

private:
    int32_t typeCode = 0;
    uint16_t id = 0;
    bool active = false;
    bool deadMeat = false;
    bool detached = false;
    bool killed = false;
    int32_t listedCode = -1;
    cString name;
};
