#pragma once
// The small parameter a gun hands to every projectile it creates: the flak fuse error or the
// torpedo's heading, depth and target. The gun owns one at most; it is saved in "_gun" under
// "genParam" with its "type" text and rebuilt from it.
#include "world/entity/ClearingEntityLink.h"

#include <memory>

class cPropertySink;
class cScriptValue;

class MBulletGenParam {
public:
    virtual ~MBulletGenParam() = default;
    // The saved "type" text.
    virtual const char* TypeName() const = 0;
    // Reads the values of a saved "genParam" table; absent or non-number values keep their defaults.
    virtual void Visit(const cScriptValue& saved) = 0;
    // Writes "type" and the values.
    virtual void Save(cPropertySink& visitor) const;

protected:
    virtual void SaveValues(cPropertySink& visitor) const = 0;
};

class MFlakGenParam : public MBulletGenParam {
public:
    const char* TypeName() const override { return "flak"; }
    void Visit(const cScriptValue& saved) override;
    // The fuse error factor: the shell bursts this share of its blast range beyond the predicted
    // meeting point.
    float distErr = 0.0f;

protected:
    void SaveValues(cPropertySink& visitor) const override;
};

class MTorpedoGenParam : public MBulletGenParam {
public:
    static constexpr float kDefaultSwimDepth = -2.5f;
    const char* TypeName() const override { return "torpedo"; }
    void Visit(const cScriptValue& saved) override;
    float heading = 0.0f;
    float swimDepth = kDefaultSwimDepth;
    // Not saved: the torpedo looks for its target again.
    cClearingEntityLink target;

protected:
    void SaveValues(cPropertySink& visitor) const override;
};

// The parameter a saved "genParam" table names by its "type" ("flak", "torpedo"), with its values;
// null for another type or a value that is no table.
std::unique_ptr<MBulletGenParam> LoadBulletGenParam(const cScriptValue& saved);
