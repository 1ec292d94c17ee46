#include "units/bases/Airfield.h"

#include "core/DebugLog.h"
#include "core/helpers/PartZone.h"
#include "core/properties/PropertySink.h"
#include "core/random/RandomThreads.h"
#include "net/NetObjects.h"
#include "net/PlayerRecord.h"
#include "net/messages/CreateMsgs.h"
#include "script/ScriptTableReader.h"
#include "script/proptree/PropTree.h"
#include "units/FragileClass.h"
#include "units/GameUnit.h"
#include "units/bases/AirBaseRunway.h"
#include "units/bases/AirfieldTraffic.h"
#include "units/classes/AirfieldClass.h"
#include "units/classes/VehicleClassRegistry.h"
#include "units/ground/LandFort.h"
#include "units/naval/WeaponGameUnit.h"
#include "units/net/NetEntity.h"
#include "units/net/NetEntityFactory.h"
#include "units/weapons/UnitHelperBot.h"
#include "world/GameWorld.h"
#include "world/ObjectIds.h"
#include "world/entity/EntityPropertySource.h"
#include "world/entity/WorldOperator.h"
#include "world/paths/PathBase.h"
#include "world/scene/PropRead.h"
#include <algorithm>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <strings.h>

namespace {

uint16_t IdOf(const SEntity* entity) {
    return entity ? static_cast<uint16_t>(entity->Id()) : 0;
}

SEntity* Resolve(uint16_t id) {
    return id ? GetObjectById(id) : nullptr;
}

PathBase* PathOf(uint16_t id) {
    SEntity* holder = Resolve(id);
    return holder ? GetEntityPath(holder) : nullptr;
}

SEntity* SceneEntity(const WorldOperator* world, const cString& name) {
    if (name.Length() == 0) return nullptr;
    if (!world && g_World) world = g_World->worldObjects.get();
    return FindEntityInLists(world, name.CStr());
}

uint16_t SavedEntity(const cScriptValue& value) {
    void* entity = nullptr;
    value.ReadInto(cTypedRef::Entity(&entity));
    return IdOf(static_cast<SEntity*>(entity));
}

// The land fort kind of hangar buildings.
constexpr int32_t kHangarBuildingType = 27;

} // namespace

MAirfield::MAirfield(bool lowRange, int32_t wantedId) : MVehicle(lowRange, wantedId) {
    SetTypeCode(EntityType::kAirfield);
}

MAirfield::~MAirfield() {
    gameUnitPart.reset();
    if (gridItem.InGrid())
        if (cSpatialGrid* grid = cSpatialGrid::Instance()) grid->Remove(&gridItem);
    if (inAirfieldList && world) world->LeaveTypeList(EntityType::kAirfield, this);
}

void MAirfield::JoinWorldList() {
    MVehicle::JoinWorldList();
    if (!world || inAirfieldList) return;
    world->JoinTypeList(EntityType::kAirfield, this);
    inAirfieldList = true;
}

void MAirfield::LeaveWorldList() {
    MVehicle::LeaveWorldList();
    if (!world || !inAirfieldList) return;
    world->LeaveTypeList(EntityType::kAirfield, this);
    inAirfieldList = false;
}

void MAirfield::CreateWeaponDirector() {
    if (helperBot) return;
    helperBot = std::make_unique<MUnitHelperBot>(this);
    helperBot->SetSkillLevel(skillLevel);
}

void MAirfield::Activate() {
    if (!gameUnitPart) gameUnitPart = std::make_unique<MWeaponGameUnit>(this, true, GetUpdateCallback());
    MVehicle::Activate();
    const SEntityPropertySource* source = PropertySource();
    if (!source || source->Kind() != SEntityPropertySource::kKindTree) return;
    const CPropTree* tree = source->Tree();
    if (const MVehicleClass* cls = VehicleClass()) {
        const int32_t number =
            tree && PropRead::IsType(*tree, "Equipment", kPropInt) ? PropRead::Int(*tree, "Equipment") : -1;
        const MEquipment* equipment = cls->GetEquipment(number);
        CreatePlatforms(equipment ? *equipment : MEquipment{}, true, nullptr);
    }
    // A client's airfield fires as the host's tells it.
    if (!IsSessionClient()) CreateWeaponDirector();
}

float MAirfield::GetYaw() {
    return std::atan2(localMatrix.m[2][0], localMatrix.m[2][2]);
}

void MAirfield::GetWorldPositionCopy(cVector3& out) {
    std::vector<SEntity*> standing;
    ActiveHangars(standing);
    out = standing.empty() ? GetWorldMatrix().Translation() : standing.front()->GetWorldMatrix().Translation();
}

void MAirfield::CollectInto(std::vector<SEntity*>& list) {
    for (const AirfieldHangar& hangar : hangars)
        if (IsHangarLiving(hangar)) list.push_back(Resolve(hangar.building));
}

bool MAirfield::IsOrderAvailable(const char* orderName) {
    if (!orderName) return false;
    for (const char* name : {"settarget", "sendfighters", "cleartarget", "clearorders"})
        if (std::strcmp(orderName, name) == 0) return true;
    return false;
}

void MAirfield::UpdateUnitFrame(float frameTime) {
    if (deadMeat) return;
    if (MAirBaseTraffic* traffic = airBase.Traffic()) traffic->FrameUpdate(frameTime);
    const PlayerRecord* local = g_World ? g_World->LocalPlayerRecord() : nullptr;
    // The local player's own airfield always shows (through its first unit when that is networked).
    if (local && local->party == party)
        if (MNetEntity* net = GetNetEntity()) net->InheritVisibility(1.0f);
}

cCommandObject* MAirfield::GetCommandObject() {
    return gameUnitPart.get();
}

bool MAirfield::AcceptsOrder(const char* orderName, const SEntity* target) const {
    if (!orderName) return false;
    if (MAirBase::AcceptsOrder(orderName)) return true;
    for (const char* name : {"settarget", "cleartarget", "clearorders"})
        if (std::strcmp(orderName, name) == 0) return true;
    return MVehicle::AcceptsOrder(orderName, target);
}

void MAirfield::ExecuteOrder(const char* orderName, SEntity* target) {
    if (!orderName || !gameUnitPart) return;
    if (std::strcmp(orderName, "settarget") == 0)
        gameUnitPart->SetFireTarget(target, true);
    else if (std::strcmp(orderName, "cleartarget") == 0 || std::strcmp(orderName, "clearorders") == 0)
        gameUnitPart->SetFireTarget(nullptr, true);
}

void MAirfield::SetPartyAndRace(int32_t newParty, int32_t newRace, const int32_t* skipCode) {
    MVehicle::SetPartyAndRace(newParty, newRace, skipCode);
    for (const AirfieldHangar& hangar : hangars)
        if (SEntity* building = Resolve(hangar.building)) building->SetPartyAndRace(newParty, newRace, skipCode);
}

void MAirfield::SetInvincible(float value) {
    MVehicle::SetInvincible(value);
    for (const AirfieldHangar& hangar : hangars)
        if (SEntity* building = Resolve(hangar.building)) building->SetInvincible(value);
}

bool MAirfield::HandleMessage(const MNetEntMsg& message) {
    return airBase.HandleFailureMessage(message) || airBase.HandleMessage(message) || MVehicle::HandleMessage(message);
}

void MAirfield::Load() {
    MVehicle::Load();
    const SEntityPropertySource* source = PropertySource();
    const auto* fieldClass = dynamic_cast<const MAirfieldClass*>(VehicleClass());
    airBase.CreateRunway({0.0f, 0.0f, 0.0f}, fieldClass ? fieldClass->runwayWidth : 0.0f,
                         fieldClass ? fieldClass->runwayLength : 0.0f);
    AirBaseRunway& runway = *airBase.Runway();
    airBase.SetTraffic(std::make_unique<MAirfieldTraffic>(*this));
    if (source && source->Kind() == SEntityPropertySource::kKindSaved) {
        cScriptTableReader reader(GetSaveTable());
        if (reader.HasField("_airBase")) {
            reader.EnterTable("_airBase");
            airBase.Load(reader);
            reader.LeaveTable();
        }
        if (reader.HasField("_airField")) {
            reader.EnterTable("_airField");
            float width = runway.Width();
            float length = runway.Length();
            reader.ReadOr("runwayWidth", cTypedRef::Float(&width), cTypedValue::Float(width));
            reader.ReadOr("runwayLength", cTypedRef::Float(&length), cTypedValue::Float(length));
            runway.SetSize(width, length);
            reader.LeaveTable();
        }
        ReadSavedHangars(GetSaveTable().Field("_airField").Field("hangars"));
        if (gameUnitPart && reader.HasField("_airField")) {
            reader.EnterTable("_airField");
            if (reader.HasField("gameUnit")) {
                reader.EnterTable("gameUnit");
                gameUnitPart->LoadState(reader);
                reader.LeaveTable();
            }
            reader.LeaveTable();
        }
    } else if (source && source->Kind() == SEntityPropertySource::kKindTree && source->Tree()) {
        const CPropTree& properties = *source->Tree();
        airBase.InitFromScene(properties);
        if (PropRead::Has(properties, "RunwayWidth") && PropRead::Has(properties, "RunwayLength"))
            runway.SetSize(PropRead::Float(properties, "RunwayWidth"), PropRead::Float(properties, "RunwayLength"));
        ReadSceneCameras(properties);
        ReadSceneHangars(properties);
        ReadSceneSections(properties);
    } else {
        if (createdWidth >= 0.0f && createdLength >= 0.0f) runway.SetSize(createdWidth, createdLength);
        hangars = createdHangars;
    }
    PlaceRunwayBox(runway.Width(), runway.Length());
    if (MAirBaseTraffic* traffic = airBase.Traffic()) traffic->FrameUpdate(0.0f);
    RefreshHangarPoints();
    runway.UpdateFrame();
}

void MAirfield::PlaceRunwayBox(float width, float length) {
    cSpatialGrid* grid = cSpatialGrid::Instance();
    if (gridItem.InGrid() && grid) grid->Remove(&gridItem);
    runwayBox.SetBox({-0.5f * width, -0.5f, 1.0f - 0.5f * length}, {0.5f * width, -0.5f, 1.0f + 0.5f * length});
    gridItem.ClearShapes();
    gridItem.AddShape(&runwayBox);
    gridItem.SetLocalBoxFromShapes();
    if (grid) grid->Insert(&gridItem, nullptr, true);
}

void MAirfield::ReadSceneCameras(const CPropTree& properties) {
    const cVector3 own = GetWorldMatrix().Translation();
    const auto point = [&](const char* key, const cVector3& fallback) {
        SEntity* marker =
            PropRead::Has(properties, key) ? SceneEntity(world, PropRead::Text(properties, key)) : nullptr;
        return marker ? marker->GetWorldMatrix().Translation() : fallback;
    };
    captainCamera = point("CaptainCameraPos", own + cVector3{0.0f, 20.0f, 0.0f});
    cVector3 behind;
    TransformPoint(behind, cVector3{-30.0f, 50.0f, -100.0f}, GetWorldMatrix());
    cVector3 eye = point("AirBaseCameraPos", behind);
    const cVector3 target = point("AirBaseLookAtPos", own);
    const cVector3 d = eye - target;
    // A camera on its own look-at point would have no direction.
    if (d.x * d.x + d.y * d.y + d.z * d.z < 1.0f) eye.x += 1.0f;
    const cVector3 localEye = ToLocal(eye);
    const cVector3 localTarget = ToLocal(target);
    airBaseCamera = cMatrix4{};
    airBaseCamera.SetAxis(2, localEye - localTarget);
    airBaseCamera.SetAxis(1, {0.0f, 1.0f, 0.0f});
    MatrixOrthonormalizeForward(airBaseCamera);
    airBaseCamera.SetTranslation(localTarget);
}

std::vector<int32_t> MAirfield::SectionsOfKind(int32_t kind) const {
    std::vector<int32_t> found;
    if (const MVehicleClass* cls = VehicleClass()) {
        const std::vector<MFragileSection>& sections = cls->Sections();
        for (size_t i = 0; i < sections.size(); ++i)
            if (sections[i].category == kind) found.push_back(static_cast<int32_t>(i));
    }
    return found;
}

void MAirfield::ReadSceneHangars(const CPropTree& properties) {
    hangars.clear();
    // Hangar n stands on the model's n-th hangar section.
    const std::vector<int32_t> hangarSections = SectionsOfKind(GetMeshCategoryByName("hangar"));
    for (int32_t n = 1; n <= kMaxHangars; ++n) {
        char key[24];
        std::snprintf(key, sizeof(key), "Hangar %d", n);
        const CPropTree* entry = PropRead::Table(properties, key);
        if (!entry || n > static_cast<int32_t>(hangarSections.size())) continue;
        SEntity* building = SceneEntity(world, PropRead::Text(*entry, "Object"));
        if (!building || !building->IsType(kHangarBuildingType)) continue;
        AirfieldHangar hangar;
        hangar.building = IdOf(building);
        if (SEntity* path = SceneEntity(world, PropRead::Text(*entry, "EntryPath")); path && GetEntityPath(path))
            hangar.entryPath = IdOf(path);
        if (SEntity* path = SceneEntity(world, PropRead::Text(*entry, "ExitPath")); path && GetEntityPath(path))
            hangar.exitPath = IdOf(path);
        hangars.push_back(hangar);
        LinkBuilding(building, hangarSections[static_cast<size_t>(n - 1)]);
    }
}

void MAirfield::ReadSceneSections(const CPropTree& properties) {
    const MVehicleClass* cls = VehicleClass();
    if (!cls) return;
    const int32_t runway = GetMeshCategoryByName("runway");
    const int32_t hangar = GetMeshCategoryByName("hangar");
    const std::vector<MFragileSection>& sections = cls->Sections();
    for (size_t i = 0; i < sections.size(); ++i) {
        const MFragileSection& section = sections[i];
        const char* kind = GetPartZoneName(section.category);
        if (!kind || section.category == runway || section.category == hangar) continue;
        char key[64];
        std::snprintf(key, sizeof(key), "Section_%s_%d", kind, section.index);
        if (!PropRead::Has(properties, key)) continue;
        SEntity* building = SceneEntity(world, PropRead::Text(properties, key));
        if (building && building->IsType(kHangarBuildingType)) LinkBuilding(building, static_cast<int32_t>(i));
    }
}

void MAirfield::ReadSavedHangars(const cScriptValue& list) {
    hangars.clear();
    if (!list.IsTable()) return;
    for (int32_t i = 0; i < kMaxHangars; ++i) {
        const cScriptValue item = list.Index(i);
        if (!item.IsTable()) break;
        hangars.push_back({SavedEntity(item.Field("entityID")), SavedEntity(item.Field("entryPathID")),
                           SavedEntity(item.Field("exitPathID"))});
    }
    if (list.Index(kMaxHangars).IsTable())
        DebugPrintLine("MAirfield %s: the saved hangars beyond the first %d are dropped", GetName(), kMaxHangars);
}

void MAirfield::LinkBuilding(SEntity* building, int32_t section) {
    auto* fort = dynamic_cast<MLandFort*>(building);
    if (!fort) return;
    const float ownMax = maxHP;
    const float ownHp = hp;
    // The fort records the airfield and the section, takes its side when it has none and hands it
    // its hit points.
    fort->SetGroup(this, section);
    // A building not yet given its hit points leaves the airfield's own.
    if (!(fort->maxHP > 0.0f)) {
        maxHP = ownMax;
        SetHP(ownHp);
    }
}

cVector3 MAirfield::ToLocal(const cVector3& worldPoint) {
    cVector3 local;
    TransformPoint(local, worldPoint, GetInverseWorldMatrix());
    return local;
}

// --- Hangars --------------------------------------------------------------------------------

bool MAirfield::IsHangarLiving(const AirfieldHangar& hangar) const {
    const auto* building = dynamic_cast<const MFragile*>(Resolve(hangar.building));
    return building && building->hp > 0.0f;
}

PathBase* MAirfield::TakeOffPath() const {
    auto* self = const_cast<MAirfield*>(this);
    const AirfieldHangar* best = nullptr;
    float nearest = 9999.0f;
    for (const AirfieldHangar& hangar : hangars) {
        if (!IsHangarLiving(hangar)) continue;
        const float z = self->ToLocal(Resolve(hangar.building)->GetWorldMatrix().Translation()).z;
        if (z < nearest) {
            nearest = z;
            best = &hangar;
        }
    }
    return best ? PathOf(best->exitPath) : nullptr;
}

PathBase* MAirfield::LandingPath() const {
    auto* self = const_cast<MAirfield*>(this);
    const AirfieldHangar* best = nullptr;
    float farthest = -9999.0f;
    for (const AirfieldHangar& hangar : hangars) {
        SEntity* building = Resolve(hangar.building);
        if (!building) continue;
        const float z = self->ToLocal(building->GetWorldMatrix().Translation()).z;
        if (z > farthest) {
            farthest = z;
            best = &hangar;
        }
    }
    return best ? PathOf(best->entryPath) : nullptr;
}

void MAirfield::ActiveHangars(std::vector<SEntity*>& out) const {
    out.clear();
    for (const AirfieldHangar& hangar : hangars) {
        SEntity* building = Resolve(hangar.building);
        if (building && building->active && !building->deadMeat && !building->removalPending && !building->frozen)
            out.push_back(building);
    }
}

float MAirfield::HangarHealth() const {
    if (deadMeat) return 0.0f;
    float sum = 0.0f;
    int32_t n = 0;
    for (const AirfieldHangar& hangar : hangars) {
        if (SEntity* building = Resolve(hangar.building)) {
            sum += building->GetHpFraction();
            ++n;
        }
    }
    // Without buildings there is nothing standing.
    return n > 0 ? sum / static_cast<float>(n) : 0.0f;
}

void MAirfield::RefreshHangarPoints() {
    hangarPoints.clear();
    for (const AirfieldHangar& hangar : hangars) {
        if (static_cast<int32_t>(hangarPoints.size()) >= kMaxHangarPoints) break;
        if (IsHangarLiving(hangar))
            hangarPoints.push_back(ToLocal(Resolve(hangar.building)->GetWorldMatrix().Translation()));
    }
}

cVector3 MAirfield::RandomHangarPoint() const {
    const int32_t n = static_cast<int32_t>(hangarPoints.size());
    if (n == 0) return {};
    if (n == 1) return hangarPoints.front();
    const auto index = static_cast<int32_t>(RandomFloat(1, 0.0f, static_cast<float>(n - 1)));
    return hangarPoints[static_cast<size_t>(std::clamp(index, 0, n - 1))];
}

bool MAirfield::IsNearHangar(float x, float y, float z) {
    static std::mutex queryLock;
    std::lock_guard hold(queryLock);
    RefreshHangarPoints();
    for (const cVector3& p : hangarPoints)
        if ((p.x - x) * (p.x - x) + (p.z - z) * (p.z - z) < 225.0f) return true;
    return false;
}

// --- Failures -------------------------------------------------------------------------------

bool MAirfield::SetFailure(const char* name) {
    return airBase.SetFailure(name) || SetInferiorFailureByName(name);
}

bool MAirfield::ClearFailure(const char* name) {
    return airBase.ClearFailure(name) || ClearInferiorFailureByName(name);
}

bool MAirfield::GetFailure(const char* name, bool& out) const {
    return airBase.GetFailure(name, out) || GetInferiorFailureByName(name, out);
}

void MAirfield::CheckHangarsLost() {
    if (deadMeat) return;
    for (const AirfieldHangar& hangar : hangars)
        if (IsHangarLiving(hangar)) return;
    if (commandBuilding) {
        SetFailure("InferiorFailure");
    } else {
        DebugPrintLine("MAirfield %s: every hangar is lost", GetName());
        killReason = KillReason::kNone;
        Kill(true);
    }
    RefreshHangarPoints();
}

void MAirfield::Repair() {
    RestoreHP();
    for (const AirfieldHangar& hangar : hangars)
        if (auto* building = dynamic_cast<MFragile*>(Resolve(hangar.building))) building->RestoreHP();
    airBase.runwayFailure = false;
    airBase.hangarFailure = false;
    RefreshHangarPoints();
}

void MAirfield::StepAirBase(float dt) {
    CheckHangarsLost();
    if (!deadMeat) airBase.Update(dt);
}

void MAirfield::FillCreateMessage(MAirfieldCreateMsg& message) const {
    auto* self = const_cast<MAirfield*>(this);
    MNetEntityFactory::FillFrom(message, GetVehicleClassSavedId(VehicleClass()), self, true);
    message.entityId = static_cast<uint16_t>(Id());
    AirBaseCreateState state;
    state.Fill(airBase);
    state.ToRecord(message.airBase);
    const AirBaseRunway* runway = airBase.Runway();
    message.firstValue = runway ? runway->Width() : 0.0f;
    message.secondValue = runway ? runway->Length() : 0.0f;
    message.links.clear();
    for (const AirfieldHangar& hangar : hangars) {
        // The count travels in 3 bits.
        if (static_cast<int32_t>(message.links.size()) == MAirfieldCreateMsg::kMaxLinks) {
            DebugPrintLine("MAirfield %s: %d hangars; the creation message carries the first %d", GetName(),
                           static_cast<int>(hangars.size()), MAirfieldCreateMsg::kMaxLinks);
            break;
        }
        message.links.push_back({hangar.building, hangar.entryPath, hangar.exitPath});
    }
}

void MAirfield::AnnounceUnitTo(PlayerRecord* player) {
    MAirfieldCreateMsg create;
    FillCreateMessage(create);
    MNetEntity::SendToPlayer(this, player, create);
}

void MAirfield::ApplyCreateMessage(const MAirfieldCreateMsg& message) {
    AirBaseCreateState state;
    state.FromRecord(message.airBase);
    airBase.InitFromCreateState(state);
    const auto usable = [](float value) { return std::isfinite(value) && value >= 0.0f; };
    if (usable(message.firstValue) && usable(message.secondValue)) {
        createdWidth = message.firstValue;
        createdLength = message.secondValue;
    } else {
        DebugPrintLine("MAirfield %s: creation message with runway %g x %g; the class's size holds", GetName(),
                       static_cast<double>(message.firstValue), static_cast<double>(message.secondValue));
    }
    createdHangars.clear();
    const auto resolve = [](uint16_t id) { return id ? FindNetObject(id) : nullptr; };
    for (const MAirfieldCreateMsg::Link& link : message.links) {
        SEntity* building = resolve(link.first);
        if (!building || !building->IsType(kHangarBuildingType)) {
            DebugPrintLine("MAirfield %s: creation message names hangar building %d, which is not here; skipped",
                           GetName(), static_cast<int>(link.first));
            continue;
        }
        SEntity* entry = resolve(link.second);
        SEntity* exit = resolve(link.third);
        createdHangars.push_back({IdOf(building), entry && GetEntityPath(entry) ? IdOf(entry) : uint16_t{0},
                                  exit && GetEntityPath(exit) ? IdOf(exit) : uint16_t{0}});
    }
}

void MAirfield::Save(cPropertySink& visitor) const {
    MVehicle::Save(visitor);
    visitor.BeginTable("_airBase");
    airBase.Save(visitor);
    visitor.EndTable();
    visitor.BeginTable("_airField");
    const AirBaseRunway* runway = airBase.Runway();
    visitor.WriteField("runwayWidth", cTypedValue::Float(runway ? runway->Width() : 0.0f));
    visitor.WriteField("runwayLength", cTypedValue::Float(runway ? runway->Length() : 0.0f));
    visitor.BeginTable("hangars");
    int32_t n = 0;
    for (const AirfieldHangar& hangar : hangars) {
        visitor.BeginTable(cPropertyKey::Index(n++));
        visitor.WriteField("entityID", cTypedValue::Entity(Resolve(hangar.building)));
        visitor.WriteField("entryPathID", cTypedValue::Entity(Resolve(hangar.entryPath)));
        visitor.WriteField("exitPathID", cTypedValue::Entity(Resolve(hangar.exitPath)));
        visitor.EndTable();
    }
    visitor.EndTable();
    visitor.BeginTable("gameUnit");
    if (gameUnitPart) gameUnitPart->SaveState(visitor);
    visitor.EndTable();
    visitor.EndTable();
}
