#pragma once
// The class object of every damageable kind (unit classes, weapon-mount classes): the part of a
// class entry that all of them share, and the class's model once it is prepared. Built from one
// entry of a script class table; reference counted, the count starting at 1.
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"

#include <cstdint>
#include <map>
#include <vector>

class cEffectDef;
class cSceneGeometryResource;
class cScriptValue;

// The mesh-object categories of a damage section: the place of the name in a fixed table of 15
// ("lwing" 0 ... "bullet" 14), matched without case; -1 for any other name.
int32_t GetMeshCategoryByName(const char* name);

// One damage section of a class: the mesh part that takes failures and fires.
struct MFragileSection {
    MFragileSection() = default;
    MFragileSection(const MFragileSection& other);
    MFragileSection& operator=(const MFragileSection& other);
    ~MFragileSection();

    int32_t category = -1;
    int32_t index = 0;
    float position[3] = {0, 0, 0};
    float basePosition[3] = {0, 0, 0};
    // Counted; null when the entry named none and "BigFire" is unknown.
    cEffectDef* fireEffect = nullptr;
    // "FailureChance" / 100; -1 when missing.
    float failureChance = -1.0f;
    float failureDamageThreshold = -1.0f;
};

// The chance that a direct hit of the damage starts the section's failure: damage x chance /
// threshold, so a hit of exactly the threshold starts it with the section's chance. A section
// that lacks either value (negative) takes both from the ships' tuning.
float SectionFailureProbability(const MFragileSection& section, float damage, float tuningChance,
                                float tuningThreshold);

// One damage level of a class: when the hit-point fraction falls past the threshold, an ambient
// item and an effect start at one of the class's damage-level points.
struct MFakeExplosionEffect {
    float threshold = 0.0f;
    // Into the damage-level points; out of range: the unit's position.
    int32_t point = -1;
    // The ambient item, -1 for none.
    int32_t trafficItem = -1;
    // The effect id, 0 for none.
    int32_t effectId = 0;
};

// One crew figure of a class: where it stands on the model and what it is. The soldier class goes
// by its name: its record is fetched when a unit makes the figure, so that the class registries can
// be cleared between missions while unit classes stay.
struct MCrewFigureDef {
    // Identity until the model's "emberke" object of the figure's number sets it.
    cMatrix4 localMatrix;
    cString soldierClass;
};

// The frame of three model points: translation p0, forward p2 - p0, up (p2 - p0) x (p1 - p0), made
// orthonormal keeping the forward row.
cMatrix4 FrameFromModelPoints(const cVector3& p0, const cVector3& p1, const cVector3& p2);

class MFragileClass : public cRefCounted {
public:
    MFragileClass();
    ~MFragileClass() override;
    MFragileClass(const MFragileClass&) = delete;
    MFragileClass& operator=(const MFragileClass&) = delete;

    // Reads the base keys of the class entry; every derived loader runs it first.
    virtual void LoadClass(const cScriptValue& entry);
    // The name of the concrete class ("MDestroyer" ...).
    virtual const char* GetClassName() const = 0;
    // Loads the model (its "_enemy" variant when asked and present), reads its points when there
    // is a model, and marks the class prepared.
    virtual void Prepare(bool enemyVariant);
    virtual bool Validate() { return true; }
    virtual bool IsKindOf(int32_t typeId) const { return typeId == 4; }
    virtual int32_t GetTypeId() const { return 4; }
    // Reads the class's points from its model ("emberke" crew frames, "explosion" section points,
    // "fakeexplosion" points); runs only when the class has one. Objects with fewer points than
    // read are skipped with a log line.
    virtual void InitModelPoints();
    // The armour that hits below the waterline meet; ship classes answer their own.
    virtual float GetArmour() const { return armour; }

    // Loads the model named by the mesh once; true when the class then has one.
    bool LoadMesh(bool enemyVariant);
    // The first section with both values, or null.
    const MFragileSection* FindSection(int32_t category, int32_t index) const;
    // The same, else the first section; null for a class without sections.
    const MFragileSection* FindSectionOrFirst(int32_t category, int32_t index) const;
    const std::map<int32_t, MCrewFigureDef>& CrewFigures() const { return crewFigures; }

    const cString& Name() const { return name; }
    void SetName(const cString& text) { name = text; }
    const cString& Mesh() const { return mesh; }
    const cString& Comment() const { return comment; }
    bool IsUnique() const { return unique; }
    bool IsPrepared() const { return prepared != 0; }
    float HitPoints() const { return hp; }
    float Armour() const { return armour; }
    int32_t ExplosionType() const { return explosionType; }
    const std::vector<MFragileSection>& Sections() const { return sections; }
    // The damage levels in list order and the points they start at.
    std::vector<MFakeExplosionEffect> fakeExplosionEffects;
    std::vector<cVector3> fakeExplosionPoints;
    // The model once loaded (borrowed), else null.
    cSceneGeometryResource* Model() const { return meshResource; }

protected:
    std::vector<MFragileSection> sections;
    bool unique = false;
    cString mesh;
    int32_t explosionType = -1;
    uint8_t prepared = 0;
    float hp = 100.0f;
    float armour = 0.0f;
    // Counted.
    cSceneGeometryResource* meshResource = nullptr;
    cString name;
    cString comment;
    std::map<int32_t, MCrewFigureDef> crewFigures;
};
