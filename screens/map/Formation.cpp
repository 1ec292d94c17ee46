#include "screens/map/Formation.h"

#include "core/DebugLog.h"
#include "core/link/LinkRegistry.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector4.h"
#include "gui/core/GuiElement.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiCurve.h"
#include "gui/elements/GuiIcon.h"
#include "gui/text/GuiText.h"
#include "media/InputActionMap.h"
#include "media/InputSetup.h"
#include "mission/HintSystem.h"
#include "net/messages/FormationAirbaseMsgs.h"
#include "render/Material.h"
#include "render/MeshObject.h"
#include "render/Renderer.h"
#include "render/resources/D3DVertexBuffer.h"
#include "scene/3dNode.h"
#include "scene/3dObject.h"
#include "scene/Camera.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "screens/DialogBox.h"
#include "screens/HintSystem.h"
#include "screens/ScreenHelpers.h"
#include "screens/ScreenTable.h"
#include "screens/hud/ClassIconFrame.h"
#include "screens/views/InGameView.h"
#include "units/Formation.h"
#include "units/GameUnit.h"
#include "units/PlayerUnit.h"
#include "units/naval/Ship.h"
#include "units/naval/ShipGlobals.h"
#include "units/UnitOrderType.h"
#include "units/Vehicle.h"
#include "units/net/NetEntity.h"
#include "world/GameFlow.h"
#include "world/GameWorld.h"
#include "world/Globals.h"
#include "world/OrderTarget.h"
#include "world/PlayerRecord.h"
#include "world/entity/Entity.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>

namespace {

constexpr int32_t kActionLeave = 75;
constexpr int32_t kActionLeadChange = 80;
constexpr int32_t kActionPick = 216;
constexpr int32_t kActionStickX = 221;
constexpr int32_t kActionStickY = 222;
constexpr int32_t kActionListUp = 282;
constexpr int32_t kActionListDown = 283;
constexpr int32_t kActionListAccept = 74;
constexpr int32_t kVehicleType = 5;
constexpr int32_t kShipType = 6;

// The colour indexes of the globals' "MapUnitColors".
constexpr size_t kColourUs = 0;
constexpr size_t kColourUsAi = 1;
constexpr size_t kColourJap = 2;
constexpr size_t kColourJapAi = 3;
constexpr size_t kColourSelected = 5;

bool Triggered(int32_t action) {
    cActionTriggerSource* source = cActionTriggerSource::Current();
    return source && source->IsActionTriggered(action);
}

bool GamePaused() {
    const cGameFlow* flow = GetGameFlow();
    return flow && flow->IsPaused();
}

void SetColour(float out[4], const MGlobals::sColour& c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

int32_t LocalSide() {
    const PlayerRecord* local = g_World && g_World->HasLocalPlayerSlot() ? g_World->LocalPlayerRecord() : nullptr;
    return local ? local->party : 0;
}

GIHintSystem* HintScreen() {
    cScreenTable* screens = cScreenTable::Instance();
    return screens ? dynamic_cast<GIHintSystem*>(screens->Get(GInterface::GIID_HINTSYSTEM)) : nullptr;
}

cGuiElement* Find(cGuiElement* root, const char* name) {
    return root ? root->FindChild(name) : nullptr;
}

} // namespace

GIFormation::sInput GIFormation::sInput::Read() {
    sInput in;
    in.leave = InputIsActionDown(kActionLeave);
    in.leadChange = InputIsActionDown(kActionLeadChange);
    in.pickDown = InputIsActionDown(kActionPick);
    in.pickReleased = InputWasActionReleased(kActionPick);
    in.stickX = InputGetActionValue(kActionStickX);
    in.stickY = InputGetActionValue(kActionStickY);
    in.menu.ordersDown = InputIsActionDown(cFormationMenu::kOrders);
    in.menu.formationDown = InputIsActionDown(cFormationMenu::kFormation);
    in.menu.ordersReleased = InputWasActionReleased(cFormationMenu::kOrders);
    in.menu.formationReleased = InputWasActionReleased(cFormationMenu::kFormation);
    in.menu.pointing = sCrossInput::Read();
    return in;
}

GIFormation::GIFormation() : GInterface(GIID_FORMATION) {}

GIFormation::~GIFormation() {
    DeleteLists();
    if (cGuiManager* gui = cGuiManager::Instance())
        for (cGuiLayer* root : {formationRoot, classIconsRoot, unitRoot, circleRoot, overlayRoot})
            if (root && gui->FindLayer(root->GetLayerName()) == root) gui->DeleteElement(root);
    // Out of the map scene before Release drops its tree.
    islands.Release();
    // The map scene's tree holds the circle and the quads; Release drops it.
    Release();
}

// --- Coordinates ---

void GIFormation::LeaderFrameToScreen(float lx, float lz, float& px, float& py) const {
    px = 0.5f + lx / viewWidth;
    py = 0.5f - lz / viewHeight;
}

void GIFormation::SlotToScreen(int32_t slot, float& px, float& py) const {
    LeaderFrameToScreen(-SlotX(slot), -SlotZ(slot), px, py);
}

void GIFormation::ScreenToLeaderFrame(float px, float py, float& lx, float& lz) const {
    lx = (px - 0.5f) * viewWidth;
    lz = -(py - 0.5f) * viewHeight;
}

float GIFormation::SlotX(int32_t slot) const {
    if (!formation || slot < 0 || slot >= formation->Count()) return 0.0f;
    return formation->Slot(slot).x[std::clamp(formation->shape, 0, MFormation::kLayouts - 1)];
}

float GIFormation::SlotZ(int32_t slot) const {
    if (!formation || slot < 0 || slot >= formation->Count()) return 0.0f;
    return formation->Slot(slot).z[std::clamp(formation->shape, 0, MFormation::kLayouts - 1)];
}

void GIFormation::SetSlotOffset(int32_t slot, float x, float z) {
    if (!formation || slot < 0 || slot >= formation->Count()) return;
    const int32_t layouts = formation->Count();
    std::vector<float> xs(static_cast<size_t>(layouts) * 4);
    std::vector<float> zs(xs.size());
    for (int32_t i = 0; i < layouts; ++i)
        for (int32_t k = 0; k < 4; ++k) {
            xs[static_cast<size_t>(i * 4 + k)] = formation->Slot(i).x[k];
            zs[static_cast<size_t>(i * 4 + k)] = formation->Slot(i).z[k];
        }
    const int32_t shape = std::clamp(formation->shape, 0, MFormation::kLayouts - 1);
    xs[static_cast<size_t>(slot * 4 + shape)] = x;
    zs[static_cast<size_t>(slot * 4 + shape)] = z;
    formation->SetSlotValues(layouts, xs.data(), zs.data());
}

bool GIFormation::SlotOffsetAllowed(int32_t slot, float x, float z) const {
    if (!formation) return false;
    for (int32_t i = 0; i < formation->Count(); ++i) {
        if (i == slot) continue;
        if (std::fabs(SlotX(i) - x) < kSlotGapAcross && std::fabs(SlotZ(i) - z) < kSlotGapAlong) return false;
    }
    return std::sqrt(x * x + z * z) <= radius;
}

int32_t GIFormation::OrderIconState(const char* name) {
    if (!name) return 0;
    static constexpr const char* kAttack[] = {"artillery",    "torpedo",  "divebomb",  "levelbomb",
                                              "depthcharge",  "strafe",   "rocket",    "kamikaze",
                                              "dropkamikaze", "dogfight", "attackmove"};
    for (const char* attack : kAttack)
        if (std::strcmp(name, attack) == 0) return 3;
    for (const char* move : {"follow", "moveto", "moveonpath"})
        if (std::strcmp(name, move) == 0) return 1;
    if (std::strcmp(name, "cruise") == 0) return 2;
    if (std::strcmp(name, "land") == 0) return 4;
    return 0;
}

MVehicle* GIFormation::Leader() const {
    return formation ? formation->Leader() : nullptr;
}

SEntity* GIFormation::SlotUnit(int32_t slot) const {
    if (!formation || slot < 0 || slot >= formation->Count()) return nullptr;
    return formation->Unit(slot);
}

void GIFormation::SetPointer(float x, float y) {
    pointerX = x;
    pointerY = y;
    if (cGuiManager* gui = cGuiManager::Instance()) gui->SetMousePointerPosition(x, y);
}

void GIFormation::MovePointerToSlot(int32_t slot) {
    float px = 0.0f, py = 0.0f;
    SlotToScreen(slot, px, py);
    SetPointer(px, py);
}

// --- Life ---

void GIFormation::Create() {
    GInterface::Create();
    menu.Reset();
    selectedSlot = 0;
    pointerSpeed = 1.0f;
    layoutChanged = slotMovedThisFrame = false;
    if (cGuiManager* gui = cGuiManager::Instance()) {
        formationRoot = gui->GetScreen("GUI_formation", true, false);
        classIconsRoot = gui->GetScreen("GUI_classicons", true, false);
        unitRoot = gui->GetScreen("GUI_unit", true, false);
        circleRoot = gui->GetScreen("GUI_formation_circle", true, false);
        overlayRoot = gui->GetScreen("GUI_formationOvrly", true, false);
    }
    unitList = dynamic_cast<cGuiListbox*>(Find(formationRoot, "Jobboldali_Listbox"));
    circleGroup = Find(circleRoot, "circle_Group");
    classIcon = Find(classIconsRoot, "map_class_Icon");
    SetShown(classIcon, false);
    static constexpr const char* kUnitNames[kUnitElements] = {
        "unit_name_Text",      "FlagJP_Icon",          "FlagUS_Icon",      "unit_payload_Icon",
        "unit_HP_damage_Icon", "unit_HP_healthy_Icon", "unit_command_Icon"};
    for (int32_t i = 0; i < kUnitElements; ++i)
        unitElements[static_cast<size_t>(i)] = Find(unitRoot, kUnitNames[i]);
    menu.Bind(overlayRoot);
    if (unitList) {
        unitList->SetListener(this);
        unitList->SetInputCallback([this](bool& up, bool& down, bool& accept) { GetListInput(up, down, accept); });
    }
    SetZoomLevel(2);
    viewWidth = ZoomSize(2);
    viewHeight = 0.75f * viewWidth;
    modelTables.Load();
    const MShipGlobals* globals = GetShipGlobals();
    radius = globals ? globals->formation.playerFollowerMaxDist : 0.0f;
    radiusSquared = radius * radius;
    BuildMapScene();
    created = true;
    ApplyShownState();
}

void GIFormation::BuildMapScene() {
    // Without a renderer (a test of the screen's rules) there is no scene to fill.
    if (!cRenderer::Instance()) return;
    Init();
    sQuad mask;
    mask.kind = 17;
    mask.materialName = "guialphawrite.mshd";
    mask.yOffset = kMaskHeight;
    mask.width = mask.depth = 2.0f * radius;
    mask.priority = 5;
    maskNode = AddQuad(mask);
    // The islands as the world places them, their map zones left out.
    islands.Build(*this, MapTerrain::WorldPieces(), true);
    sQuad ocean;
    ocean.kind = 0;
    ocean.materialName = "map_texturednonormal_ocean.mshd";
    ocean.yOffset = -500.0f;
    ocean.width = ocean.depth = 48000.0f;
    ocean.priority = 300;
    AddQuad(ocean);
    sQuad shade;
    shade.kind = 1;
    const float dark[4] = {0.0f, 0.0f, 0.0f, 0.3f};
    std::copy(std::begin(dark), std::end(dark), shade.colour);
    shade.materialName = "guialphastencildiff.mshd";
    shade.yOffset = 1000.0f;
    shade.width = shade.depth = 48000.0f;
    shade.priority = 2;
    AddQuad(shade);
    BuildCircle(2.0f * radius);
}

void GIFormation::BuildCircle(float size) {
    const float h = size * 0.5f;
    constexpr int32_t kTriangleStrip = 5;
    c3dObject* object = CreateMeshObject(cString("MeshQuad"), cString("pf43.mvfm"), cString("formation_gui.mshd"),
                                         kTriangleStrip, 4, 2, 0);
    if (!object) return;
    object->SetName(cString("FormationGuikvad"));
    cMesh* mesh = object->GetMesh();
    const float vertices[4][3] = {{-h, 0.0f, h}, {h, 0.0f, h}, {-h, 0.0f, -h}, {h, 0.0f, -h}};
    if (cD3DVertexBuffer* stream = mesh ? mesh->GetVertexStream(0) : nullptr) {
        if (uint8_t* data = stream->Lock(4)) {
            const uint32_t stride = stream->GetStride();
            for (uint32_t v = 0; v < 4; ++v)
                std::memcpy(data + v * stride, vertices[v], std::min<size_t>(sizeof vertices[v], stride));
            stream->Unlock();
        }
    }
    cMeshSubset* subset = mesh && mesh->GetSubsetCount() > 0 ? mesh->GetSubset(0) : nullptr;
    if (cMaterial* material = subset ? subset->GetMaterial() : nullptr) {
        // The shader reads both values where they live: the circle follows the leader by itself.
        material->SetConstantFloat("cCircleRadiusSquared", &radiusSquared);
        material->SetConstantVec2("cCirclePosition", leaderPos);
        cMaterialColors colours = *material->GetColorBlock();
        std::fill(std::begin(colours.diffuse), std::end(colours.diffuse), 1.0f);
        material->SetColorBlock(colours);
    }
    object->SetPosition({0.0f, kCircleHeight, 0.0f});
    object->SetScene(GetScene());
    circleNode = object;
}

void GIFormation::CollectElements(std::vector<cGuiElement*>& out) {
    for (cGuiLayer* root : {formationRoot, unitRoot, overlayRoot})
        if (root) out.push_back(root);
}

void GIFormation::AddUnitMarker(std::map<SEntity*, std::unique_ptr<Marker>>& markers, SEntity* unit) {
    auto marker = std::make_unique<Marker>(unit, &modelTables, GetScene(), &shadowFade, LocalSide());
    marker->dissolve = 0.0f;
    for (c3dNode* root : {marker->mainRoot, marker->lowRoot})
        if (root) root->SetDissolve(0.0f, false);
    markers[unit] = std::move(marker);
}

void GIFormation::OnShow() {
    if (!created) Create();
    auto* controlled = dynamic_cast<MVehicle*>(GetControlledEntity());
    formation = controlled ? controlled->formation : nullptr;
    if (!formation) {
        if (g_InGameView) g_InGameView->CloseOverlayLayers(true, true);
        return;
    }
    // A rebuild after a unit left can leave the selection past the slots.
    if (selectedSlot >= formation->Count()) selectedSlot = formation->Count() - 1;
    if (MVehicle* leader = Leader()) {
        const cVector3 at = leader->GetWorldPosition();
        leaderPos[0] = at.x;
        leaderPos[1] = at.z;
        if (maskNode) maskNode->SetPosition({at.x, kMaskHeight, at.z});
        if (circleNode) circleNode->SetPosition({at.x, kCircleHeight, at.z});
    }
    if (GIHintSystem* hints = HintScreen()) hints->HideHint();
    if (MHintSystem* system = GetHintSystem()) {
        system->ClearActiveHint();
        system->ShowHint(cString("FORMATIONPERMANENT"), true);
    }
    cLinkRegistry* registry = GetLinkRegistry();
    MVehicle* leader = Leader();
    for (int32_t i = 0; i < formation->Count(); ++i) {
        SEntity* unit = formation->Unit(i);
        if (!unit) continue;
        if (registry) registry->Acquire(unit, this);
        AddUnitMarker(slotMarkers, unit);
        AddUnitMarker(unitMarkers, unit);
        listSlots.push_back(i);
        cGuiElement* entry = circleGroup ? circleGroup->Clone(circleGroup->GetParent()) : nullptr;
        if (entry) {
            if (auto* icon = dynamic_cast<cGuiIcon*>(entry->FindChild("icon_Icon"))) {
                auto* vehicle = dynamic_cast<MVehicle*>(unit);
                icon->ShowState(GetClassIconFrame(vehicle ? vehicle->VehicleClass() : nullptr), cGuiIcon::kWhole, 1.0f);
                icon->SetVisible(true);
            }
            entry->SetVisible(true);
            if (unitList) unitList->InsertItem(entry);
        }
        listEntries.push_back(entry);
        if (unit == leader && unitList) unitList->SelectIndexSilently(static_cast<int32_t>(listSlots.size()) - 1);
        sArrow arrow;
        if (formationRoot && cGuiManager::Instance()) {
            arrow.curve = new cGuiCurve();
            arrow.curve->SetTexture(cString("gui/map/arrow_actunit.tga"));
            arrow.curve->SetPosZ(-1000.0f);
            arrow.curve->SetColor(0.5f, 1.0f, 0.5f, 0.5f);
            formationRoot->AddChild(arrow.curve);
            arrow.curve->SetVisible(true);
        }
        arrow.shown = true;
        arrows.push_back(arrow);
    }
    if (MGameUnit* command = leader ? GetCommandComponent(leader) : nullptr) stance = command->freeAttack;
    steering = stickActive = false;
    menu.HideMenuItems();
    DebugPrintf("GIFormation show %d units", static_cast<int32_t>(listSlots.size()));
}

void GIFormation::DeleteLists() {
    cLinkRegistry* registry = GetLinkRegistry();
    for (auto& [unit, marker] : slotMarkers)
        if (registry) registry->ReleaseIfLinked(unit, this);
    slotMarkers.clear();
    unitMarkers.clear();
    if (unitList) unitList->Clear();
    listEntries.clear();
    listSlots.clear();
    for (sArrow& arrow : arrows)
        if (arrow.curve) {
            if (cGuiElement* parent = arrow.curve->GetParent()) parent->RemoveChild(arrow.curve);
            delete arrow.curve;
        }
    arrows.clear();
}

void GIFormation::OnHide() {
    if (GIHintSystem* hints = HintScreen()) hints->HideHint();
    menu.HideMenuItems();
    DeleteLists();
}

void GIFormation::OnLinkedUnitChanged() {
    if (!g_World || !formation) return;
    OnHide();
    OnShow();
}

// --- The frame ---

void GIFormation::Update(float frameTime) {
    Step(sInput::Read(), frameTime);
}

void GIFormation::Step(const sInput& input, float frameTime) {
    slotMovedThisFrame = false;
    if (!shouldBeVisible) return;
    if (cGuiManager* gui = cGuiManager::Instance()) gui->GetMousePointerPosition(pointerX, pointerY);
    if (input.leave && !GamePaused()) {
        LeaveToUnitView();
        return;
    }
    if (MHintSystem* system = GetHintSystem(); system && system->GetActiveHintId().Length() == 0)
        system->ShowHint(cString("MAPPERMANENT"), true);
    auto* controlled = dynamic_cast<MVehicle*>(GetControlledEntity());
    if (!controlled || !controlled->formation || controlled->formation != formation) return;
    MVehicle* leader = Leader();
    if (!leader) return;

    // The magnitude of the sum: a diagonal whose two values cancel does not move the pointer.
    float sx = input.stickX;
    float sy = input.stickY;
    bool stickMoved = std::fabs(sx + sy) > 0.0001f;
    ShowUnitInfo();
    if (stickMoved) {
        steering = stickActive = true;
        if (SlotUnit(selectedSlot) == leader) {
            steering = stickActive = false;
            stickMoved = false;
            sx = sy = 0.0f;
        }
        float p[2];
        SlotToScreen(selectedSlot, p[0], p[1]);
        if (p[0] == lastSlotPoint[0] && p[1] == lastSlotPoint[1])
            pointerSpeed += 16.0f * frameTime;
        else
            pointerSpeed = 1.0f;
        pointerSpeed = std::min(pointerSpeed, 40.0f);
        lastSlotPoint[0] = p[0];
        lastSlotPoint[1] = p[1];
        SetPointer(p[0] + pointerSpeed * 0.02f * sx, p[1] + pointerSpeed * 0.02f * sy);
    } else {
        if (stickActive) steering = stickActive = false;
        pointerSpeed = 1.0f;
    }

    SEntity* selected = SlotUnit(selectedSlot);
    if (selectedSlot >= 0 && input.leadChange && selected && selected != leader) {
        OrderTarget target;
        target.SetEntity(selected);
        MNetEntity::PostCommand(leader, &g_orderKinds.leave, target, 1);
        MNetEntity::PostCommand(leader, &g_orderKinds.follow, target, 1);
        for (int32_t i = 0; i < formation->Count(); ++i)
            if (formation->Unit(i) == leader) MovePointerToSlot(i);
    }

    if (input.pickDown) {
        PickUnitAtPointer();
    } else if (steering || stickMoved) {
        if (input.pickReleased) {
            steering = false;
        } else {
            float lx = 0.0f, lz = 0.0f;
            ScreenToLeaderFrame(pointerX, pointerY, lx, lz);
            if (SlotOffsetAllowed(selectedSlot, -lx, -lz)) {
                SetSlotOffset(selectedSlot, -lx, -lz);
                slotMovedThisFrame = layoutChanged = true;
            }
        }
    }
    // The layout goes out once the pointer has stopped moving the slot.
    if (layoutChanged && !slotMovedThisFrame) {
        SendLayout();
        layoutChanged = false;
    }
    UpdateMarkers(frameTime);

    menu.TryOpen(input.menu, stance);
    UpdateMenu(input.menu, frameTime);
}

void GIFormation::UpdateMenu(const cFormationMenu::sInput& input, float frameTime) {
    CarryOut(menu.Step(input, frameTime, stance));
}

void GIFormation::SendLayout() {
    MVehicle* leader = Leader();
    if (!formation || !leader) return;
    MFormationSetMsg message;
    message.entityId = leader->Id();
    FillFormationSetMsg(*formation, message);
    MNetEntity::SendUpdate(leader, message);
    ++sentLayouts;
}

void GIFormation::CarryOut(cFormationMenu::Choice choice) {
    switch (choice) {
    case cFormationMenu::Choice::kToggleStance:
        stance = !stance;
        for (int32_t i = 0; formation && i < formation->Count(); ++i)
            if (MGameUnit* command = GetCommandComponent(formation->Unit(i))) command->PostFreeAttack(stance);
        break;
    case cFormationMenu::Choice::kAskDisband:
        if (GIDialogBox* box = GetDialogBoxScreen())
            box->ShowRequest(2, cString("ingame.formation_areyousure"), 1, &GIFormation::OnDisbandAnswer, cString(),
                             0.0f, 0, cString(), true);
        break;
    case cFormationMenu::Choice::kLine:
    case cFormationMenu::Choice::kColumn:
    case cFormationMenu::Choice::kDiamond:
        if (formation) {
            const int32_t shape = choice == cFormationMenu::Choice::kLine     ? 1
                                  : choice == cFormationMenu::Choice::kColumn ? 2
                                                                              : 3;
            formation->LayoutSlots(shape);
            SendLayout();
        }
        break;
    case cFormationMenu::Choice::kNone:
        break;
    }
}

bool GIFormation::PickUnitAtPointer() {
    if (!formation) return false;
    MVehicle* leader = Leader();
    float best = 0.03f;
    bool taken = false;
    for (int32_t i = 0; i < formation->Count(); ++i) {
        SEntity* unit = formation->Unit(i);
        if (!unit || unit == leader) continue;
        float px = 0.0f, py = 0.0f;
        SlotToScreen(i, px, py);
        const float squared = (px - pointerX) * (px - pointerX) + (py - pointerY) * (py - pointerY);
        const float d = squared <= 1e-10f ? 0.0f : std::sqrt(squared);
        if (d >= best) continue;
        best = d;
        selectedSlot = i;
        const auto entry = std::find(listSlots.begin(), listSlots.end(), i);
        if (unitList && entry != listSlots.end())
            unitList->SelectIndexSilently(static_cast<int32_t>(entry - listSlots.begin()));
        steering = true;
        SetPointer(px, py);
        taken = true;
    }
    return taken;
}

void GIFormation::OnHighlightChanged(cGuiElement* item, cGuiListbox* list) {
    if (list != unitList || !list) return;
    const int32_t index = list->GetSelectedIndex();
    if (index < 0 || index >= static_cast<int32_t>(listSlots.size())) return;
    selectedSlot = listSlots[static_cast<size_t>(index)];
    MovePointerToSlot(selectedSlot);
}

void GIFormation::GetListInput(bool& up, bool& down, bool& accept) const {
    if (menu.Mode() != cFormationMenu::kClosed) return;
    up = Triggered(kActionListUp);
    down = Triggered(kActionListDown);
    accept = Triggered(kActionListAccept);
}

void GIFormation::ShowUnitInfo() {
    const int32_t index = unitList ? unitList->GetSelectedIndex() : -1;
    if (index < 0 || index >= static_cast<int32_t>(listSlots.size())) return;
    SEntity* unit = SlotUnit(listSlots[static_cast<size_t>(index)]);
    if (!unit) return;
    MGameUnit* command = GetCommandComponent(unit);
    const UnitOrderType* order = command ? command->GetCurrentOrder() : nullptr;
    if (auto* icon = dynamic_cast<cGuiIcon*>(unitElements[kCommand]))
        icon->ShowState(OrderIconState(order ? order->GetName() : nullptr), cGuiIcon::kWhole, 1.0f);
    if (auto* text = dynamic_cast<cGuiText*>(unitElements[kName])) text->SetText(cString(unit->GetGuiName()), false);
    SetShown(unitElements[kFlagUs], unit->party == 0);
    SetShown(unitElements[kFlagJp], unit->party != 0);
    if (unit->IsType(kVehicleType)) {
        const float h = unit->GetHpFraction();
        SetShown(unitElements[kHpDamage], true);
        if (unitElements[kHpDamage]) unitElements[kHpDamage]->SetScale(h, 1.0f);
        if (const MShip* ship = unit->IsType(kShipType) ? MShip::FromEntity(unit) : nullptr) {
            const MShipDamageControl& damage = ship->damageControl;
            const float loss = damage.GetFireDamageRate() * std::trunc(damage.GetFire()) +
                               damage.GetLeakDamageRate() * std::trunc(damage.GetLeak());
            const float healthy = ship->maxHP > 0.0f ? h - loss / ship->maxHP : h;
            if (unitElements[kHpHealthy]) unitElements[kHpHealthy]->SetScale(healthy, 1.0f);
        } else {
            if (unitElements[kHpHealthy]) unitElements[kHpHealthy]->SetScale(h, 1.0f);
            if (unitElements[kHpDamage]) unitElements[kHpDamage]->SetScale(0.0f, 1.0f);
        }
    }
    auto* vehicle = dynamic_cast<MVehicle*>(unit);
    if (auto* payload = dynamic_cast<cGuiIcon*>(unitElements[kPayload]))
        payload->ShowState(GetClassIconFrame(vehicle ? vehicle->VehicleClass() : nullptr), cGuiIcon::kWhole, 1.0f);
}

void GIFormation::UpdateMarkers(float frameTime) {
    MVehicle* leader = Leader();
    if (!leader) return;
    const MGlobals* globals = GetGlobals();
    const bool us = LocalSide() == 0;
    const cMatrix4& leaderMatrix = leader->GetWorldMatrix();
    int32_t n = 0;
    for (int32_t i = 0; i < formation->Count(); ++i) {
        SEntity* unit = formation->Unit(i);
        if (!unit) continue;
        const auto slotIt = slotMarkers.find(unit);
        const auto unitIt = unitMarkers.find(unit);
        if (slotIt == slotMarkers.end() || unitIt == unitMarkers.end()) continue;
        Marker& slotMarker = *slotIt->second;
        Marker& unitMarker = *unitIt->second;
        const cVector3 at = unit->GetWorldPosition();
        unitMarker.worldX = at.x;
        unitMarker.worldZ = at.z;
        unitMarker.dissolve = 1.0f;
        const bool isLeader = unit == leader;
        slotMarker.dissolve = isLeader ? 0.0f : 1.0f;
        cVector3 slotWorld;
        cVector3{-SlotX(i), 0.0f, -SlotZ(i)}.Transform(leaderMatrix, slotWorld);
        slotMarker.worldX = slotWorld.x;
        slotMarker.worldZ = slotWorld.z;
        if (globals) {
            const auto& colours = globals->mapUnitColours;
            const MGlobals::sColour& side = colours[us ? kColourUs : kColourJap];
            const MGlobals::sColour& ai = colours[us ? kColourUsAi : kColourJapAi];
            if (isLeader) {
                SetColour(slotMarker.colour, ai);
                SetColour(unitMarker.colour, ai);
            } else {
                SetColour(slotMarker.colour, i == selectedSlot ? colours[kColourSelected] : side);
                SetColour(unitMarker.colour, side);
            }
        }
        PlaceMarkerModel(unitMarker, unit->GetWorldMatrix(), at.x, kUnitMarkerHeight, at.z);
        PlaceMarkerModel(slotMarker, leaderMatrix, slotWorld.x, kSlotMarkerHeight, slotWorld.z);
        if (n < static_cast<int32_t>(arrows.size())) {
            sArrow& arrow = arrows[static_cast<size_t>(n)];
            arrow.shown = !isLeader;
            if (!isLeader) {
                cVector3 local;
                TransformPoint(local, at, leader->GetInverseWorldMatrix());
                LeaderFrameToScreen(local.x, local.z, arrow.from[0], arrow.from[1]);
                SlotToScreen(i, arrow.to[0], arrow.to[1]);
                const bool apart =
                    std::fabs(arrow.from[0] - arrow.to[0]) >= 0.02f || std::fabs(arrow.from[1] - arrow.to[1]) >= 0.02f;
                const float target = apart ? 0.5f : 0.0f;
                arrow.alpha += std::clamp(target - arrow.alpha, -frameTime, frameTime);
                const bool dragged = steering && i == selectedSlot;
                arrow.colour[0] = dragged ? 1.0f : 0.95f;
                arrow.colour[1] = dragged ? 0.81f : 0.6f;
                arrow.colour[2] = dragged ? 0.51f : 0.02f;
            }
            if (cGuiCurve* curve = arrow.curve) {
                curve->SetVisible(arrow.shown);
                if (arrow.shown) {
                    curve->ClearPoints();
                    curve->AddPoint({arrow.from[0], arrow.from[1]}, 0.01f);
                    curve->AddPoint({arrow.to[0], arrow.to[1]}, 0.01f);
                    curve->Rebuild();
                    curve->SetColor(arrow.colour[0], arrow.colour[1], arrow.colour[2], arrow.alpha);
                }
            }
        }
        ++n;
    }
}

void GIFormation::PlaceMarkerModel(Marker& marker, const cMatrix4& frame, float x, float height, float z) {
    if (!marker.mainRoot) return;
    cMatrix4 placed = frame;
    for (int32_t row = 0; row < 3; ++row)
        for (int32_t column = 0; column < 3; ++column)
            placed.m[row][column] *= kMarkerScale;
    placed.m[3][0] = x;
    placed.m[3][1] = height;
    placed.m[3][2] = z;
    marker.mainRoot->SetWorldMatrix(placed);
    marker.mainRoot->SetDissolve(marker.dissolve, false);
    // The overlay has one zoom: the wide levels' flat model never shows.
    if (marker.lowRoot) marker.lowRoot->SetDissolve(0.0f, false);
    marker.SetModelColour(marker.colour);
}

void GIFormation::LeaveToUnitView() {
    if (g_InGameView) g_InGameView->CloseOverlayLayers(false, true);
}

void GIFormation::OnDisbandAnswer(int32_t answer) {
    if (answer != GIDialogBox::kAnswerYes || !g_InGameView || !g_InGameView->formationScreen) return;
    g_InGameView->formationScreen->DisbandFormation();
}

void GIFormation::DisbandFormation() {
    if (MVehicle* leader = Leader()) MNetEntity::PostCommand(leader, &g_orderKinds.disband, OrderTarget{}, 1);
    if (g_InGameView) g_InGameView->CloseOverlayLayers(true, true);
}

void GIFormation::RenderMapView() {
    if (!shouldBeVisible) return;
    MVehicle* leader = Leader();
    cCamera* camera = GetCamera();
    if (!leader || !GetScene() || !camera) return;
    const cVector3 at = leader->GetWorldPosition();
    leaderPos[0] = at.x;
    leaderPos[1] = at.z;
    if (maskNode) maskNode->SetPosition({at.x, kMaskHeight, at.z});
    if (circleNode) circleNode->SetPosition({at.x, kCircleHeight, at.z});
    const cVector4 forward = leader->GetWorldMatrix().Row(2);
    cMatrix4 view;
    // Straight down with the leader's heading up the screen.
    MatrixLookAt(view, {at.x, 10000.0f, at.z}, {at.x, 0.0f, at.z}, {forward.x, forward.y, forward.z});
    camera->SetViewMatrix(view);
    // The view is the GUI's 4:3 picture: on a wider display it reaches into the side strips as the
    // GUI does, so a world point stands where the layout's markers and lines put it and a circle
    // stays round.
    float wide = 1.0f;
    float tall = 1.0f;
    GetGuiAspectFactors(wide, tall);
    cMatrix4 projection;
    MatrixOrthoOffCenter(projection, -viewWidth * 0.5f * wide, viewWidth * 0.5f * wide, -viewHeight * 0.5f * tall,
                         viewHeight * 0.5f * tall, 1.0f, 15000.0f);
    camera->SetProjectionMatrix(projection);
    AddRenderBatch();
}
