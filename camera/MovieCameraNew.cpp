#include "camera/MovieCameraNew.h"

#include "camera/DegreesToRadians.h"
#include "camera/MovieCameraEvent.h"
#include "camera/MovieCameraHost.h"
#include "camera/MovieCameraModifiers.h"
#include "camera/MovieCameraUnitCameras.h"
#include "core/DebugLog.h"
#include "core/random/RandomThreads.h"
#include "scene/Camera.h"
#include "script/ScriptValue.h"
#include "world/ObjectIds.h"
#include "world/entity/Entity.h"
#include "world/entity/EntityLink4.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace {

using camera_angle::kDegreesToRadians;
constexpr float kNoGround = -999.0f;
constexpr float kNoNeighbour = 999999.0f;
// The fly-altitude lift samples the ground ahead every 50 units. A cut of the camera across the
// map in one frame extrapolates to millions of units: the samples stop at this reach (20,001 of
// them), leaving out only the far end of such a reach, whose ground weighs least.
constexpr float kFlySampleSpacing = 50.0f;
constexpr float kFlyMaxReach = 1.0e6f;
constexpr int32_t kTypeScriptEntity = 2;
// The input block's places of the editor's controls.
constexpr int32_t kJumpBack = 0;
constexpr int32_t kJumpForward = 1;
constexpr int32_t kLineUp = 2;
constexpr int32_t kLineDown = 3;
constexpr int32_t kValueAxis = 1;
constexpr int32_t kSideAxis = 0;
constexpr int32_t kDepthAxis = 3;

bool IsText(const cScriptValue& value, const char* text) {
    const char* s = value.IsString() ? value.ToString() : nullptr;
    return s && strcasecmp(s, text) == 0;
}

bool IsDead(const SEntity* entity) {
    return entity->deadMeat || entity->killed;
}

// A vector table: one whose only keys are "x", "y" and "z" (any case) is read by name, any other
// by its elements 1 to 3.
cVector3 ReadVector(const cScriptValue& table) {
    bool named = false;
    bool other = false;
    cScriptValue key;
    cScriptValue value;
    cVector3 byName;
    for (bool more = table.First(key, value); more; more = table.Next(key, value)) {
        const char* name = key.IsString() ? key.ToString() : nullptr;
        if (name && value.IsNumber() &&
            (strcasecmp(name, "x") == 0 || strcasecmp(name, "y") == 0 || strcasecmp(name, "z") == 0)) {
            named = true;
            const float v = value.ToFloat();
            const char c = static_cast<char>(name[0] | 0x20);
            (c == 'x' ? byName.x : c == 'y' ? byName.y : byName.z) = v;
        } else {
            other = true;
        }
    }
    if (named && !other) return byName;
    return table.GetVector3();
}

SEntity* EntityOfTable(const cScriptValue& table) {
    if (!table.IsTable()) return nullptr;
    const cScriptValue pointer = table.Field("Ptr");
    auto* entity = pointer.IsLightUserdata() ? static_cast<SEntity*>(pointer.ToUserdata()) : nullptr;
    return entity && entity->IsType(kTypeScriptEntity) ? entity : nullptr;
}

// A key list: a number is one key at time 0; a table holds the value at time 0, then pairs of time
// and value. Angles are given in degrees. With references, a value that is an entity's table names
// that entity: its direction is the angle when the key is played.
void ReadKeys(const cScriptValue& source, std::vector<MovieCameraKey>& keys, float scale,
              std::vector<std::unique_ptr<cLinkObserver>>* references = nullptr) {
    if (source.IsNumber()) {
        keys.push_back({0.0f, source.ToFloat() * scale});
        return;
    }
    if (!source.IsTable()) return;
    auto valueAt = [&](int32_t n) {
        const cScriptValue element = source.Index(n);
        if (element.IsNumber()) return element.ToFloat() * scale;
        if (SEntity* entity = references ? EntityOfTable(element) : nullptr) {
            const float value = GameCameraModifier::kReferenceBase + static_cast<float>(references->size());
            auto link = std::make_unique<cEntityLink4>(true);
            link->SetTarget(entity);
            references->push_back(std::move(link));
            return value;
        }
        // An element that is no number repeats the key before it.
        return keys.empty() ? 0.0f : keys.back().value;
    };
    keys.push_back({0.0f, valueAt(1)});
    for (int32_t n = 2; n < 2 * MovieCameraPosition::kMaxKeys && !source.Index(n).IsNil(); n += 2)
        keys.push_back({source.Index(n).ToFloat(), valueAt(n + 1)});
}

void ReadModifierTable(MovieCameraModifier& modifier, const cScriptValue& table) {
    auto blend = [&](const char* name, size_t slot) {
        const cScriptValue value = table.Field(name);
        if (value.IsNumber()) modifier.blends[slot] = value.ToFloat();
    };
    if (modifier.GetKind() == MovieCameraModifier::kGoAround) {
        ReadKeys(table.Field("radius"), modifier.keys[0], 1.0f);
        ReadKeys(table.Field("theta"), modifier.keys[1], kDegreesToRadians);
        ReadKeys(table.Field("rho"), modifier.keys[2], kDegreesToRadians);
        ReadKeys(table.Field("zoom"), modifier.keys[3], 1.0f);
        ReadKeys(table.Field("patterntime"), modifier.keys[4], 1.0f);
        blend("radiuslinearblend", 0);
        blend("rholinearblend", 1);
        blend("thetalinearblend", 2);
        return;
    }
    auto* game = dynamic_cast<GameCameraModifier*>(&modifier);
    if (!game) return;
    blend("thetalinearblend", 1);
    blend("rholinearblend", 0);
    const cScriptValue theta = table.Field("theta");
    ReadKeys(theta.IsNil() ? table.Field("Vlook") : theta, modifier.keys[0], kDegreesToRadians, &game->thetaReferences);
    const cScriptValue rho = table.Field("rho");
    ReadKeys(rho.IsNil() ? table.Field("Hlook") : rho, modifier.keys[1], kDegreesToRadians, &game->rhoReferences);
    if (SEntity* target = EntityOfTable(table.Field("targetentity"))) {
        auto link = std::make_unique<cEntityLink4>(true);
        link->SetTarget(target);
        game->targetEntity = std::move(link);
    }
}

} // namespace

MovieCameraNew::MovieCameraNew(cMovieCameraHost* host) : host(host) {
    SetTypeCode(kMovieTypeCode);
    SeedRandom(1, 123);
}

MovieCameraNew::~MovieCameraNew() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    SeedRandom(1, static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count()));
}

void MovieCameraNew::Activate() {
    MCameraEntity::Activate();
    playing = false;
    baseFieldOfView = kDefaultFieldOfView;
}

void MovieCameraNew::Step(float dt) {
    targetList.Step(dt);
    cameraList.Step(dt);
}

void MovieCameraNew::PostStep(float dt) {
    if (!playing && dt > 0.0f) {
        // Every playback of the same lists draws the same numbers.
        playing = true;
        SeedRandom(1, 12345);
        SeedRandom(0, 54321);
        stepCount = 0;
        playTime = 0.0f;
    } else if (playing) {
        ++stepCount;
        playTime += dt;
        randomLog[static_cast<size_t>(randomLogIndex)] = static_cast<int32_t>(RandomFloat(1, 0.0f, 65535.0f));
        randomLogIndex = (randomLogIndex + 1) % 16;
    }
    targetList.PostStep(dt);
    cameraList.PostStep(dt);
}

void MovieCameraNew::UpdateCamera(float dt) {
    clock = playing ? clock + dt : 0.0f;
    if (cameraList.Empty() || targetList.Empty()) {
        clock = 0.0f;
        return;
    }
    const float previousValueAxis = inputBlock.axes[kValueAxis];
    if (host) {
        for (size_t i = 0; i < inputBlock.axes.size(); ++i)
            inputBlock.axes[i] = host->ActionValue(kFirstAxisAction + static_cast<int32_t>(i));
        for (size_t i = 0; i < inputBlock.down.size(); ++i) {
            const bool down = host->ActionDown(kFirstButtonAction + static_cast<int32_t>(i));
            inputBlock.changed[i] = down != inputBlock.down[i];
            inputBlock.down[i] = down;
        }
    }
    UpdateEditor(dt, previousValueAxis);

    targetList.Evaluate();
    lookPoint = targetList.blendedPosition;
    cameraList.Evaluate();
    cVector3 p = cameraList.blendedPosition;
    const float zoom = cameraList.blendedZoom;
    UpdateFlyAltitude(p, dt);
    p.y += flyOffset;

    const cVector3 toLook = lookPoint - p;
    cVector3 forward{0.0f, 0.0f, 1.0f};
    if (toLook.LengthSquared() >= 1e-8f) Vec3NormalizeTo(forward, toLook);
    if (cameraList.useBlendedMatrix) {
        cameraMatrix = cameraList.blendedMatrix;
        if (flyOffset != 0.0f) cameraMatrix.m[3][1] += flyOffset;
    } else {
        cameraMatrix.SetAxis(2, forward);
        cameraMatrix.SetAxis(1, cameraList.blendedUp);
        MatrixOrthonormalizeForward(cameraMatrix);
        cameraMatrix.SetTranslation(p);
    }
    fieldOfView = baseFieldOfView / zoom;
    if (cCamera* view = Node()) view->SetFov(fieldOfView);
    SetLocalMatrix(cameraMatrix);
    viewCommand = 0;
    MCameraEntity::UpdateCamera(dt);
    if (host && host->DebugDisplay()) PrintPlacements();
}

void MovieCameraNew::UpdateFlyAltitude(const cVector3& p, float dt) {
    const cVector3 v = cameraMatrix.Translation();
    if (host && dt > 0.0f && cameraList.flyAltActive) {
        // The horizontal motion carried on for 1 / 0.33 s: the ground ahead lifts the camera, the
        // farther ahead the less.
        const float scale = 1.0f / (0.33f * dt);
        const cVector3 m{(p.x - v.x) * scale, 0.0f, (p.z - v.z) * scale};
        const float length = m.Length();
        float h = 1.0f;
        if (p.y < 0.0f && length < 100.0f) {
            h = p.y;
        } else {
            // The reach is sampled every 50 units. A count, not a float sum, walks it: at long
            // reaches 50 vanishes in a float's rounding and the sum would stand still. A reach
            // that is no number (a frame time of almost 0) samples nothing and lifts to 101.
            const int64_t samples =
                std::isfinite(length) ? static_cast<int64_t>(std::min(length, kFlyMaxReach) / kFlySampleSpacing) + 1 : 0;
            for (int64_t k = 0; k < samples; ++k) {
                const float s = static_cast<float>(k) * kFlySampleSpacing;
                const float f = length > 1.0f ? s / length : 0.0f;
                const float point[3] = {v.x + f * m.x, v.y, v.z + f * m.z};
                float ground = kNoGround;
                if (!host->GroundHeight(point, ground)) ground = kNoGround;
                h = std::max(h, ground * (1.0f - f * f * f));
            }
            h += 100.0f;
        }
        h = std::max(h, p.y);
        if (h > v.y) {
            flyTargetSpeed = (h - v.y) * 1.8f;
        } else {
            const float e = h - v.y;
            const float q = 2.0f * flyVerticalSpeed + flyOffset;
            flyTargetSpeed = q > e ? 0.6f * (e - q) : e - q;
        }
    } else if (dt > 0.0f) {
        const float q = 2.0f * flyVerticalSpeed + flyOffset;
        flyTargetSpeed = q > 0.0f ? -0.6f * q : -q;
    }
    const float gap = flyTargetSpeed - flyVerticalSpeed;
    const float change = 1.4f * std::fabs(gap) * dt;
    flyVerticalSpeed = std::fabs(gap) <= change ? flyTargetSpeed : flyVerticalSpeed + (gap > 0.0f ? change : -change);
    flyOffset += dt * flyVerticalSpeed;
}

// --- The editor ---

void MovieCameraNew::UpdateEditor(float dt, float previousValueAxis) {
    if (!editorMode && dt == 0.0f) {
        savedClock = clock;
        editorLine = 0;
        editorMode = cameraList.current != nullptr;
        editorRealTime = 0.0f;
    } else if (editorMode && dt > 0.0f) {
        // Play goes on from where editing began.
        editorMode = false;
        clock = savedClock + dt;
    }
    if (editorMode) EditorFrame(previousValueAxis);
}

void MovieCameraNew::EditorFrame(float previousValueAxis) {
    const float real = host ? host->RealFrameTime() : 0.0f;
    editorRealTime += real;
    const float a = inputBlock.axes[kValueAxis];
    int32_t direction = 0;
    if (inputBlock.down[kLineUp] && editorLine >= 1) {
        --editorLine;
        direction = -1;
    } else if (inputBlock.down[kLineDown] && editorLine < 8) {
        ++editorLine;
        direction = 1;
    }
    if (host && host->ActionDown(kSavedClockAction)) clock = savedClock;

    const bool recordLine = editorLine >= 2;
    MovieCameraPosition* r = cameraList.current;
    int32_t index = cameraList.IndexOf(r);
    if (inputBlock.down[kJumpBack]) {
        if (recordLine || index == 0 || clock != r->startTime) {
            clock = r->startTime;
        } else {
            r = &cameraList.At(index - 1);
            cameraList.current = r;
            --index;
            clock = r->startTime;
        }
    }
    if (inputBlock.down[kJumpForward]) {
        const float end = r->startTime + r->blendTime;
        const bool hasNext = index + 1 < cameraList.Count();
        const float next = hasNext ? cameraList.At(index + 1).startTime : kNoNeighbour;
        if (recordLine) {
            clock = end;
        } else if (end > next || (clock >= end && hasNext)) {
            r = &cameraList.At(index + 1);
            cameraList.current = r;
            ++index;
            clock = next;
        } else {
            clock = end;
        }
    }

    auto paired = [&](auto apply) {
        if (r->pairId == -1) return;
        for (int32_t i = 0; i < targetList.Count(); ++i)
            if (targetList.At(i).pairId == r->pairId) apply(targetList.At(i));
    };
    switch (editorLine) {
    case 1: {
        const MovieCameraPosition* last = cameraList.Last();
        clock = std::clamp(clock - a * real * 2.0f, 0.0f, last->startTime + last->blendTime);
        break;
    }
    case 2: {
        if (!r->hasPosition) break;
        // Entering the line from above shows the record's final placement.
        if (direction == 1) clock = r->startTime + r->blendTime;
        cVector3 x = cameraMatrix.Axis(0);
        cVector3 y = cameraMatrix.Axis(1);
        cVector3 z = cameraMatrix.Axis(2);
        if (SEntity* parent = MovieCameraPositionList::Parent(*r)) {
            const cMatrix4& inverse = parent->GetInverseWorldMatrix();
            auto rotate = [&](const cVector3& v) {
                return inverse.Axis(0) * v.x + inverse.Axis(1) * v.y + inverse.Axis(2) * v.z;
            };
            x = rotate(x);
            y = rotate(y);
            z = rotate(z);
        }
        const float b = inputBlock.axes[kSideAxis];
        const float c = inputBlock.axes[kDepthAxis];
        cameraList.SetPosition(*r, r->evaluatedPosition - (y * a + x * b + z * c) * (100.0f * real));
        break;
    }
    case 3:
        if (a >= 0.5f && previousValueAxis < 0.5f) cameraList.SetTransformType(*r, (r->transformType + 1) % 4);
        if (a <= -0.5f && previousValueAxis > -0.5f) cameraList.SetTransformType(*r, (r->transformType + 3) % 4);
        break;
    case 4: {
        if (index == 0 && r->startTime < 0.001f) break;
        const float delta = -0.1f * a;
        if (delta != 0.0f) {
            // A start never passes its neighbours.
            const float lo = (index > 0 ? cameraList.At(index - 1).startTime : 0.0f) + 0.0001f;
            const float hi =
                (index + 1 < cameraList.Count() ? cameraList.At(index + 1).startTime : kNoNeighbour) - 0.0001f;
            if (delta > 0.0f && r->startTime < hi) r->startTime = std::min(hi, r->startTime + delta);
            if (delta < 0.0f && r->startTime > lo) r->startTime = std::max(lo, r->startTime + delta);
            cameraList.Evaluate();
            paired([&](MovieCameraPosition& target) { target.startTime = r->startTime; });
        }
        if (a != 0.0f) clock = r->startTime;
        break;
    }
    case 5:
        r->blendTime = std::max(0.0f, r->blendTime - 0.1f * a);
        paired([&](MovieCameraPosition& target) { target.blendTime = r->blendTime; });
        if (a != 0.0f) clock = r->startTime + r->blendTime;
        break;
    case 6:
        r->zoom = std::max(0.2f, r->zoom - 0.1f * a);
        if (a != 0.0f) clock = r->startTime + r->blendTime;
        break;
    case 7:
        r->blendShape = std::max(0.0f, r->blendShape - 0.1f * a);
        break;
    case 8:
        r->smoothTime = std::max(0.0f, r->smoothTime - 0.1f * a);
        break;
    default:
        break;
    }

    cameraList.Evaluate();
    char line[160];
    overlay.clear();
    overlay.emplace_back("CAMERA EDITOR");
    std::snprintf(line, sizeof line, "BlendTime : %.2f", clock);
    overlay.emplace_back(line);
    std::snprintf(line, sizeof line, "Camera Pos #%d:", cameraList.currentIndex);
    overlay.emplace_back(line);
    if (!r->hasPosition) {
        overlay.emplace_back("NOT VALID POSITION");
    } else if (r->modifier) {
        overlay.emplace_back("MOVING BY MODIFIER");
    } else {
        SEntity* parent = MovieCameraPositionList::Parent(*r);
        std::snprintf(line, sizeof line, "Parent: %s", parent ? parent->GetName() : "NONE");
        overlay.emplace_back(line);
        const float values[3] = {r->evaluatedPosition.x, r->evaluatedPosition.y, r->evaluatedPosition.z};
        const char* names[3] = {"X: %.2f", "Y: %.2f", "Z: %.2f"};
        for (int32_t i = 0; i < 3; ++i) {
            std::snprintf(line, sizeof line, names[i], values[i]);
            overlay.emplace_back(line);
        }
        static const char* const kTransforms[4] = {"Trans: Keep None", "Trans: Keep Y", "Trans: Keep Z",
                                                   "Trans: Keep All"};
        std::string transform = kTransforms[std::clamp(r->transformType, 0, 3)];
        if (r->thenNone) transform += " (thennone)";
        overlay.push_back(transform);
    }
    const std::pair<const char*, float> fields[] = {{"StartTime: %.2f", r->startTime},
                                                    {"BlendTime: %.2f", r->blendTime},
                                                    {"Zoom: %.2f", r->zoom},
                                                    {"NonLinearBlend: %.2f", r->blendShape},
                                                    {"SmoothTime: %.2f", r->smoothTime}};
    for (const auto& [format, value] : fields) {
        std::snprintf(line, sizeof line, format, value);
        overlay.emplace_back(line);
    }
    // The designer reads the overlay in the debug log.
    for (const std::string& text : overlay)
        DebugPrintLine("%s", text.c_str());
    // Records after the new clock start again when the clock reaches them.
    cameraList.Rewind(clock);
    targetList.Rewind(clock);
}

void MovieCameraNew::PrintPlacements() {
    auto print = [](const MovieCameraPositionList& list, const char* prefix, const cVector3& world) {
        const MovieCameraPosition* record = list.current;
        if (SEntity* parent = record ? MovieCameraPositionList::Parent(*record) : nullptr) {
            const cVector3 at = parent->GetWorldPosition();
            DebugPrintLine("%s_PARENT: %08.2f %08.2f %08.2f", prefix, at.x, at.y, at.z);
        } else {
            DebugPrintLine("NO %s_PARENT", prefix);
        }
        const cVector3 offset = record ? record->evaluatedPosition : cVector3{};
        DebugPrintLine("%s_OFFSET: %08.2f %08.2f %08.2f", prefix, offset.x, offset.y, offset.z);
        DebugPrintLine("%s_WORLD: %08.2f %08.2f %08.2f", prefix, world.x, world.y, world.z);
        DebugPrintLine("%s_trans: %d", prefix, record ? record->transformType : 0);
    };
    print(cameraList, "CAM", cameraList.blendedPosition);
    print(targetList, "TRG", lookPoint);
}

// --- Records ---

void MovieCameraNew::AddPositionTable(const cScriptValue& table) {
    if (table.IsTable() && table.Field("postype").IsString()) AddPosition(table);
}

void MovieCameraNew::AddPosition(const cScriptValue& table) {
    const cScriptValue postype = table.Field("postype");
    int32_t kind = IsText(postype, "camera")            ? 1
                   : IsText(postype, "target")          ? 2
                   : IsText(postype, "cameraandtarget") ? 3
                                                        : 0;
    MovieCameraPosition* camera = nullptr;
    if (kind & 1) {
        auto record = std::make_unique<MovieCameraPosition>();
        record->isCamera = true;
        if (kind == 3) record->pairId = static_cast<int16_t>(pairCounter & 0xFFFFu);
        ReadTable(*record, table);
        camera = &InsertPosition(std::move(record));
        // A camera that keeps the view, or that takes a unit camera's, brings its own target.
        const bool gameCamera = camera->modifier && camera->modifier->GetKind() == MovieCameraModifier::kGameCamera;
        if (camera->keepCurrentPosition || gameCamera) kind |= 2;
    }
    if (kind & 2) {
        auto record = std::make_unique<MovieCameraPosition>();
        record->isCamera = false;
        if (camera) {
            record->pairId = static_cast<int16_t>(pairCounter & 0xFFFFu);
            ++pairCounter;
            record->pairedRecord = camera;
            camera->pairedRecord = record.get();
        }
        ReadTable(*record, table);
        InsertPosition(std::move(record));
    }
}

void MovieCameraNew::ReadTable(MovieCameraPosition& record, const cScriptValue& table) {
    const cScriptValue postype = table.Field("postype");
    if (const MovieCameraPosition* last = (record.isCamera ? cameraList : targetList).Last()) {
        record.smoothTime = last->smoothTime;
        record.zoom = last->zoom;
        record.wanderer = last->wanderer;
        record.transformType = last->transformType;
        record.isCamera = last->isCamera;
    } else {
        record.wanderer = record.isCamera;
        record.transformType = 1;
        record.zoom = 1.0f;
    }
    const bool postypeIsCamera = IsText(postype, "camera");
    const bool cameraKeys = record.isCamera || postypeIsCamera;

    const cScriptValue transform = table.Field("transformtype");
    static constexpr struct {
        const char* name;
        int32_t type;
        bool thenNone;
    } kTransforms[] = {{"keepall", 3, false},        {"keepz", 2, false},         {"keepy", 1, false},
                       {"keepnone", 0, false},       {"keepz_thennone", 2, true}, {"keepy_thennone", 1, true},
                       {"keepall_thennone", 3, true}};
    for (const auto& entry : kTransforms) {
        if (!IsText(transform, entry.name)) continue;
        record.transformType = entry.type;
        record.thenNone = entry.thenNone;
    }
    const cScriptValue wanderer = table.Field("wanderer");
    if (wanderer.IsBool()) record.wanderer = wanderer.ToBool();

    const cScriptValue position = table.Field("position");
    if (!position.IsTable()) {
        record.hasPosition = false;
    } else {
        record.hasPosition = true;
        MovieCameraPositionList::LinkParent(record, nullptr);
        record.position = cVector3{};
        bool nothingGiven = true;

        SEntity* parent = EntityOfTable(position.Field("parent"));
        if (!parent) {
            const cScriptValue idValue = position.Field("parentID");
            int32_t id = -1;
            if (idValue.IsNumber() && !idValue.GetWholeNumber(id)) id = -1;
            if (idValue.IsString()) id = static_cast<int32_t>(std::strtol(idValue.ToString(), nullptr, 10));
            if (id >= 0 && id <= 0xFFFF) parent = GetObjectById(static_cast<uint16_t>(id));
        }
        bool parentUnlinked = false;
        if (parent) {
            nothingGiven = false;
            // A mounted part stands for the unit that carries it.
            if (parent->IsType(EntityType::kPlaneSquadron) && parent->GetAncestor(1)) parent = parent->GetAncestor(1);
            if (!IsDead(parent)) MovieCameraPositionList::LinkParent(record, parent);
            parentUnlinked = !record.hasParent;
        }
        const cScriptValue terrain = position.Field("terrainavoid");
        if (terrain.IsBool()) record.terrainAvoid = terrain.ToBool();

        const cScriptValue deck = position.Field("deckpos");
        int32_t deckIndex = 0;
        std::vector<sMovieCameraDeck> decks;
        if (record.hasParent && host) host->DeckPositions(parent, decks);
        if (record.hasParent && deck.IsNumber() && deck.GetWholeNumber(deckIndex)) {
            nothingGiven = false;
            record.transformType = 3;
            record.wanderer = false;
            if (!decks.empty()) {
                const cMatrix4& frame =
                    decks[static_cast<size_t>(std::clamp(deckIndex, 0, static_cast<int32_t>(decks.size()) - 1))].frame;
                record.position = record.isCamera ? frame.Translation() : frame.Translation() + frame.Axis(2) * 1000.0f;
                record.upVector = frame.Axis(1);
            }
        } else if (cameraKeys) {
            const cScriptValue pos = position.Field("pos");
            if (pos.IsTable()) {
                record.position = ReadVector(pos);
                nothingGiven = false;
            }
            const cScriptValue polar = position.Field("polar");
            if (polar.IsTable()) {
                const cVector3 v = polar.GetVector3();
                const float r = v.x;
                const float e = v.y * kDegreesToRadians;
                const float h = v.z * kDegreesToRadians;
                record.position = record.position + cVector3{-std::sin(h) * r * std::cos(e), r * std::sin(e),
                                                             std::cos(h) * r * std::cos(e)};
                nothingGiven = false;
            }
            const cScriptValue relative = position.Field("relativetotarget");
            if (record.isCamera && !relative.IsNil()) record.relativeToTarget = relative.ToBool();
            const cScriptValue up = position.Field("upvector");
            if (up.IsTable()) {
                record.upVector = ReadVector(up);
                nothingGiven = false;
            }
            const cScriptValue modifierTable = position.Field("modifier");
            if (modifierTable.IsTable()) {
                nothingGiven = false;
                const cScriptValue name = modifierTable.Field("name");
                std::unique_ptr<MovieCameraModifier> modifier;
                if (IsText(name, "goaround")) modifier = std::make_unique<GoAroundModifier>();
                const bool firstPerson = IsText(name, "fpscamera");
                if (IsText(name, "gamecamera") || firstPerson) {
                    modifier = std::make_unique<GameCameraModifier>(firstPerson);
                    record.smoothTime = 0.0f;
                    record.followsGameCamera = true;
                    // The unit camera's view angle: 40 degrees for a plane (narrower from the
                    // cockpit, by the planes' tuning), 30 for a ship.
                    if (record.hasParent) {
                        if (parent->IsType(EntityType::kPlane))
                            record.fieldOfView =
                                kDefaultFieldOfView *
                                (firstPerson && unitCameras ? unitCameras->CockpitFieldOfViewFactor() : 1.0f);
                        else if (parent->IsType(EntityType::kShip))
                            record.fieldOfView = 0.5235988f;
                    }
                }
                if (modifier) {
                    ReadModifierTable(*modifier, modifierTable);
                    record.modifier = std::move(modifier);
                }
            }
        }
        // A parent that could not be linked leaves its place: the position becomes absolute.
        if (parentUnlinked) record.position = record.position + parent->GetWorldPosition();
        record.keepCurrentPosition = nothingGiven;
    }

    const cScriptValue start = table.Field("starttime");
    if (start.IsNumber()) record.startTime = start.ToFloat();
    const cScriptValue blend = table.Field("blendtime");
    if (blend.IsNumber()) record.blendTime = blend.ToFloat();
    if (!table.Field("flyalt").IsNil()) record.flyAlt = true;
    const cScriptValue speed = table.Field("maxcamspeed");
    if (!speed.IsNil()) record.maxCamSpeed = speed.ToFloat();
    const cScriptValue linear = table.Field("linearblend");
    if (linear.IsNumber()) record.blendShape = std::clamp(1.0f - linear.ToFloat(), 0.0f, 1.0f);
    const cScriptValue nonLinear = table.Field("nonlinearblend");
    if (nonLinear.IsNumber()) record.blendShape = std::clamp(nonLinear.ToFloat(), 0.0f, 1.0f);
    const cScriptValue zoom = table.Field("zoom");
    if (zoom.IsNumber()) record.zoom = zoom.ToFloat();
    const cScriptValue smooth = table.Field("smoothtime");
    if (smooth.IsNumber()) record.smoothTime = smooth.ToFloat();
    if (!cameraKeys) return;
    const cScriptValue finish = table.Field("finishscript");
    if (finish.IsString()) record.finishScript = finish.ToString();
    const cScriptValue eventTable = table.Field("event");
    if (eventTable.IsTable()) {
        const cScriptValue type = eventTable.Field("type");
        auto event = cMovieCameraEvent::Create(type.IsString() ? type.ToString() : nullptr,
                                               MovieCameraPositionList::Parent(record), host);
        if (event) {
            const cScriptValue function = eventTable.Field("function");
            if (function.IsString()) event->function = function.ToString();
            if (event->kind == cMovieCameraEvent::Kind::Sunk) event->depth = eventTable.Field("depth").ToFloat();
            record.event = std::move(event);
        }
    }
}

MovieCameraPosition& MovieCameraNew::InsertPosition(std::unique_ptr<MovieCameraPosition> record) {
    MovieCameraPosition& inserted = PlacePosition(std::move(record));
    if (host) host->PositionInserted(inserted);
    return inserted;
}

MovieCameraPosition& MovieCameraNew::PlacePosition(std::unique_ptr<MovieCameraPosition> record) {
    MovieCameraPositionList& list = record->isCamera ? cameraList : targetList;
    MovieCameraPositionList& other = record->isCamera ? targetList : cameraList;
    MovieCameraPosition& inserted = list.Insert(std::move(record));
    other.PairByStartTime(inserted);
    return inserted;
}

MovieCameraPosition& MovieCameraNew::InsertReceivedPosition(std::unique_ptr<MovieCameraPosition> record, float delay) {
    record->startTime = std::max(0.0f, record->startTime + delay);
    if (record->hasParent) {
        SEntity* parent = GetObjectById(record->parentId);
        if (parent && IsDead(parent)) {
            // The parent's last place holds the record.
            record->position = record->position + parent->GetWorldPosition();
            parent = nullptr;
        }
        MovieCameraPositionList::LinkParent(*record, parent);
    }
    return PlacePosition(std::move(record));
}

MCameraEntity* MovieCameraNew::GetFirstInternalCamera() const {
    return cameraList.Empty() ? nullptr : InternalCameraOf(cameraList.At(0).modifier.get());
}

void MovieCameraNew::CreateInitialPositions(const cMatrix4& matrix) {
    startMatrix = matrix;
    cameraMatrix = matrix;
    if (!cameraList.Empty() || !targetList.Empty()) return;
    for (const bool isCamera : {true, false}) {
        auto record = std::make_unique<MovieCameraPosition>();
        record->isCamera = isCamera;
        record->keepCurrentPosition = true;
        record->hasParent = false;
        // Every machine makes its own.
        PlacePosition(std::move(record));
    }
}

bool MovieCameraNew::IsWatching(const SEntity* entity) const {
    for (int32_t i = 0; i < targetList.Count(); ++i) {
        const MovieCameraPosition& record = targetList.At(i);
        if (record.listState != MovieCameraPosition::kWaiting && MovieCameraPositionList::Parent(record) == entity)
            return true;
    }
    return false;
}

SEntity* MovieCameraNew::GetWatchedEntity() const {
    for (int32_t i = 0; i < targetList.Count(); ++i) {
        const MovieCameraPosition& record = targetList.At(i);
        if (record.listState == MovieCameraPosition::kWaiting) continue;
        if (SEntity* parent = MovieCameraPositionList::Parent(record)) return parent;
    }
    return nullptr;
}
