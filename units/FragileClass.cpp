#include "units/FragileClass.h"

#include "core/DebugLog.h"
#include "environment/EffectDef.h"
#include "environment/EffectLibrary.h"
#include "files/FileSystem.h"
#include "scene/SceneGeometryFactory.h"
#include "scene/resources/Aux.h"
#include "scene/resources/SceneGeometryResource.h"
#include "script/ScriptValue.h"

#include <cstring>
#include <string>

namespace {

// A whole number within 32 bits, or the default for anything else.
int32_t WholeOr(const cScriptValue& value, int32_t defaultValue) {
    int32_t out = 0;
    return value.GetWholeNumber(out) ? out : defaultValue;
}

constexpr const char* kMeshCategories[] = {"lwing",      "rwing",    "fuselage", "engine",   "underwater",
                                           "engineroom", "fueltank", "steering", "magazine", "body",
                                           "none",       "runway",   "hangar",   "fizika",   "bullet"};

cString ReadText(const cScriptValue& entry, const char* key) {
    cString text;
    entry.Field(key).ToStringOr(text, "");
    return text;
}

MFragileSection ReadSection(const cScriptValue& value) {
    MFragileSection section;
    const cScriptValue category = value.Field("MshCategory");
    section.category = category.IsString() ? GetMeshCategoryByName(category.ToString()) : -1;
    section.index = value.Field("Index").ToInt();
    section.fireEffect = GetEffectById(value.Field("FireEfx").ToInt(), false);
    if (!section.fireEffect) section.fireEffect = GetEffectByName("BigFire", false);
    const cScriptValue chance = value.Field("FailureChance");
    section.failureChance = (chance.IsNumber() ? chance.ToFloat() : -100.0f) / 100.0f;
    const cScriptValue threshold = value.Field("FailureDamageThreshold");
    section.failureDamageThreshold = threshold.IsNumber() ? threshold.ToFloat() : -1.0f;
    return section;
}

} // namespace

int32_t GetMeshCategoryByName(const char* name) {
    if (!name) return -1;
    const cString text(name);
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kMeshCategories)); ++i)
        if (text.EqualsNoCase(kMeshCategories[i])) return i;
    return -1;
}

float SectionFailureProbability(const MFragileSection& section, float damage, float tuningChance,
                                float tuningThreshold) {
    float chance = section.failureChance;
    float threshold = section.failureDamageThreshold;
    if (chance < 0.0f || threshold < 0.0f) {
        chance = tuningChance;
        threshold = tuningThreshold;
    }
    return threshold != 0.0f ? damage * chance / threshold : 0.0f;
}

MFragileSection::MFragileSection(const MFragileSection& other) {
    *this = other;
}

MFragileSection& MFragileSection::operator=(const MFragileSection& other) {
    if (this == &other) return *this;
    category = other.category;
    index = other.index;
    std::memcpy(position, other.position, sizeof(position));
    std::memcpy(basePosition, other.basePosition, sizeof(basePosition));
    SetRef(fireEffect, other.fireEffect);
    failureChance = other.failureChance;
    failureDamageThreshold = other.failureDamageThreshold;
    return *this;
}

MFragileSection::~MFragileSection() {
    ReleaseRef(fireEffect);
}

MFragileClass::MFragileClass() = default;

MFragileClass::~MFragileClass() {
    ReleaseRef(meshResource);
}

void MFragileClass::LoadClass(const cScriptValue& entry) {
    name = ReadText(entry, "Name");
    const cScriptValue uniqueValue = entry.Field("Unique");
    if (uniqueValue.IsBool()) unique = uniqueValue.ToBool();
    mesh = ReadText(entry, "Mesh");
    comment = ReadText(entry, "Comment");
    hp = entry.Field("HP").ToFloatOr(100.0f);
    armour = entry.Field("Armour").ToFloatOr(0.0f);
    int32_t explosion = 0;
    if (entry.Field("ExplosionType").GetWholeNumber(explosion)) explosionType = explosion;

    const cScriptValue damage = entry.Field("Damage");
    const cScriptValue list = damage.IsTable() ? damage.Field("Sections") : cScriptValue();
    if (list.IsTable()) {
        cScriptValue key, value;
        for (bool more = list.First(key, value); more; more = list.Next(key, value))
            if (value.IsTable()) sections.push_back(ReadSection(value));
    }

    // The damage levels go by the decimal texts "0", "1", ... (string keys: a plain array gives
    // none) up to the first that is not a table.
    const cScriptValue levels = entry.Field("FakeExplosionEffects");
    if (levels.IsTable()) {
        for (int32_t k = 0;; ++k) {
            const cScriptValue level = levels.Field(std::to_string(k).c_str());
            if (!level.IsTable()) break;
            MFakeExplosionEffect effect;
            effect.threshold = level.Index(1).ToFloatOr(0.0f);
            effect.point = WholeOr(level.Index(2), -1);
            effect.trafficItem = WholeOr(level.Index(3), -1);
            effect.effectId = WholeOr(level.Index(4), 0);
            fakeExplosionEffects.push_back(effect);
        }
    }

    // The crew figures by number, each with its soldier class's name.
    const cScriptValue figures = entry.Field("Emberkek");
    if (figures.IsTable()) {
        cScriptValue key, value;
        for (bool more = figures.First(key, value); more; more = figures.Next(key, value)) {
            if (!key.IsNumber()) continue;
            MCrewFigureDef& figure = crewFigures[key.ToInt()];
            cString soldier;
            if (value.IsString()) value.ToStringOr(soldier, "");
            figure.soldierClass = soldier;
        }
    }
}

cMatrix4 FrameFromModelPoints(const cVector3& p0, const cVector3& p1, const cVector3& p2) {
    const cVector3 forward = p2 - p0;
    cVector3 up;
    cVector3::Cross(up, forward, p1 - p0);
    cMatrix4 frame;
    frame.SetRow(0, {1.0f, 0.0f, 0.0f, 0.0f});
    frame.SetRow(1, {up.x, up.y, up.z, 0.0f});
    frame.SetRow(2, {forward.x, forward.y, forward.z, 0.0f});
    frame.SetRow(3, {p0.x, p0.y, p0.z, 1.0f});
    MatrixOrthonormalizeForward(frame);
    return frame;
}

void MFragileClass::InitModelPoints() {
    const cSceneGeometryResource* model = meshResource;
    if (!model) return;
    for (auto& [number, figure] : crewFigures) {
        const MAux* points = model->GetAux("emberke", number);
        if (!points) continue;
        if (points->points.size() < 3) {
            DebugPrintf("%s: \"emberke\" %d has %zu points, 3 needed; skipped", name.CStr(), number,
                        points->points.size());
            continue;
        }
        figure.localMatrix = FrameFromModelPoints(points->points[0], points->points[1], points->points[2]);
    }
    for (const MAux* points : model->AuxObjects()) {
        if (!points || std::strcmp(points->identifier.CStr(), "explosion") != 0) continue;
        const int32_t category = GetMeshCategoryByName(points->category.CStr());
        for (MFragileSection& section : sections) {
            if (section.category != category || section.index != points->index) continue;
            if (points->points.empty()) {
                DebugPrintf("%s: \"explosion\" %d has no point; skipped", name.CStr(), points->index);
            } else {
                section.position[0] = points->points[0].x;
                section.position[1] = points->points[0].y;
                section.position[2] = points->points[0].z;
            }
            break;
        }
    }
    // Numbers 1, 2, ... up to the first missing one; number n lands at n - 1.
    fakeExplosionPoints.clear();
    for (int32_t number = 1;; ++number) {
        const MAux* points = model->GetAux("fakeexplosion", number);
        if (!points) break;
        if (points->points.empty()) {
            // Its place is kept (at the model's origin) so the later numbers keep their indices.
            DebugPrintf("%s: \"fakeexplosion\" %d has no point", name.CStr(), number);
            fakeExplosionPoints.push_back(cVector3());
            continue;
        }
        fakeExplosionPoints.push_back(points->points[0]);
    }
    for (MFragileSection& section : sections)
        std::memcpy(section.basePosition, section.position, sizeof(section.position));
}

void MFragileClass::Prepare(bool enemyVariant) {
    if (LoadMesh(enemyVariant)) InitModelPoints();
    prepared = 1;
}

bool MFragileClass::LoadMesh(bool enemyVariant) {
    if (mesh.Length() == 0 || meshResource) return meshResource != nullptr;
    if (enemyVariant) {
        const std::string text(mesh.CStr());
        const size_t dot = text.find('.');
        if (dot != std::string::npos) {
            cString candidate((text.substr(0, dot) + "_enemy" + text.substr(dot)).c_str());
            cFileSystem* files = GetFileSystem();
            if (files && files->FindFile(candidate)) mesh = candidate;
        }
    }
    meshResource = ToResource(mesh);
    return meshResource != nullptr;
}

const MFragileSection* MFragileClass::FindSection(int32_t category, int32_t index) const {
    for (const MFragileSection& section : sections)
        if (section.category == category && section.index == index) return &section;
    return nullptr;
}

const MFragileSection* MFragileClass::FindSectionOrFirst(int32_t category, int32_t index) const {
    if (const MFragileSection* section = FindSection(category, index)) return section;
    return sections.empty() ? nullptr : &sections.front();
}
