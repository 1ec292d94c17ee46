#include "gui/core/GuiElement.h"

#include "core/DebugLog.h"
#include "core/math/Matrix4.h"
#include "core/window/WindowBase.h"
#include "gui/core/GuiEventHandler.h"
#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/core/GuiMesh.h"
#include "gui/core/GuiPropertyWriter.h"
#include "gui/elements/GuiClipBox.h"
#include "gui/elements/GuiSection.h"
#include "render/Material.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "script/ScriptValue.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

DEFINE_CLASS_INFO(cGuiElement, cRoot, "cGuiElement")

namespace {

std::string_view TextOf(const cString& text) {
    return {text.CStr(), static_cast<size_t>(text.Length())};
}

} // namespace

void UnlinkGuiNode(c3dNode* node) {
    if (!node) return;
    if (c3dNode* up = node->GetParent()) {
        up->RemoveChild(node);
    } else if (node->GetScene()) {
        // Leaving the scene takes the node off its roots and its subtree out of the scene.
        node->SetScene(nullptr);
    }
}

bool IsGuiWideScreen() {
    const cWindowBase* window = cWindowBase::Instance();
    return window && window->IsWideScreen();
}

bool cGuiAnimationTrack::Update(float dt) {
    delay -= dt;
    if (delay >= 0.0f) return true;
    const float overshoot = -delay;
    delay = 0.0f;
    return Step(overshoot);
}

bool cGuiFadeTrack::Step(float dt) {
    const float alpha = target->GetColor().w;
    if (alpha == target_) return false;
    const float step = rate * dt;
    const float next = alpha < target_ ? std::min(alpha + step, target_) : std::max(alpha - step, target_);
    target->SetAlpha(next);
    return true;
}

cGuiElement::cGuiElement(int32_t kind) : kind(kind) {}

cGuiElement::cGuiElement(const cGuiElement& other)
    : cRefCounted(), cRoot(), hitOffset{other.hitOffset[0], other.hitOffset[1]}, clipLeft(other.clipLeft),
      clipRight(other.clipRight), clipTop(other.clipTop), clipBottom(other.clipBottom), pulse(other.pulse),
      lowColor(other.lowColor), highColor(other.highColor), blendFactor(other.blendFactor), layoutX(other.layoutX),
      position(other.position), pivot{other.pivot[0], other.pivot[1]}, size{other.size[0], other.size[1]},
      scale{other.scale[0], other.scale[1]}, rotate(other.rotate), color(other.color), kind(other.kind),
      dissolveSubtree(other.dissolveSubtree), createdAsCopy(true), disabled(other.disabled), mouseHit(other.mouseHit),
      eventsToParent(other.eventsToParent), mouseBlock(other.mouseBlock), hovered(other.hovered),
      handler(other.handler), wideScreenAlign(other.wideScreenAlign), visibleAsRead(other.visibleAsRead),
      clipWeight(other.clipWeight) {}

cGuiElement::~cGuiElement() {
    ReleaseNodes();
    // Children unlink themselves as they go.
    while (!children.empty())
        delete children.back();
    if (parent) {
        parent->EraseChildEntry(this);
        parent = nullptr;
    }
    if (cGuiManager* gui = cGuiManager::Instance()) gui->ForgetElement(this);
}

void cGuiElement::SetNode(c3dObject* newNode) {
    if (node) {
        UnlinkGuiNode(node);
        node->Release();
    }
    node = newNode;
    if (node && parent && parent->node) parent->node->AddChild(node);
    RebuildTransform();
}

void cGuiElement::ReleaseNodes() {
    for (cGuiElement* child : children)
        child->ReleaseNodes();
    if (node) {
        UnlinkGuiNode(node);
        node->Release();
        node = nullptr;
    }
}

const cString& cGuiElement::GetName() const {
    static const cString kNoName;
    return node ? node->GetName() : kNoName;
}

void cGuiElement::SetName(const cString& name) {
    if (node) node->SetName(name);
}

void cGuiElement::RebuildTransform() {
    if (!node) return;
    const float c = std::cos(-rotate);
    const float s = std::sin(-rotate);
    const float px = -pivot[0] * size[0];
    const float py = -pivot[1] * size[1] * 0.75f;
    cMatrix4 m;
    m.SetRow(0, {scale[0] * c, scale[0] * s, 0.0f, 0.0f});
    m.SetRow(1, {-scale[1] * s, scale[1] * c, 0.0f, 0.0f});
    m.SetRow(2, {0.0f, 0.0f, 1.0f, 0.0f});
    m.SetRow(3, {px * scale[0] * c - py * scale[1] * s + position.x,
                 px * scale[0] * s + py * scale[1] * c + position.y * 0.75f, position.z, 1.0f});
    node->SetLocalMatrix(m);
}

void cGuiElement::SetPivot(float x, float y) {
    pivot[0] = x;
    pivot[1] = y;
    RebuildTransform();
}

void cGuiElement::SetRotate(float angle) {
    rotate = angle;
    RebuildTransform();
}

void cGuiElement::SetScale(float x, float y) {
    scale[0] = x;
    scale[1] = y;
    RebuildTransform();
}

void cGuiElement::SetSize(float w, float h) {
    size[0] = w;
    size[1] = h;
    RebuildTransform();
}

void cGuiElement::SetAlpha(float a) {
    color.w = a;
    if (cMaterial* material = GuiMaterial(node)) material->GetColorBlock()->diffuse[3] = a;
}

void cGuiElement::SetColor(float r, float g, float b, float a) {
    color = {r, g, b, a};
    if (cMaterial* material = GuiMaterial(node)) {
        float* diffuse = material->GetColorBlock()->diffuse;
        diffuse[0] = r;
        diffuse[1] = g;
        diffuse[2] = b;
        diffuse[3] = a;
    }
}

cVector4 cGuiElement::GetColor() const {
    if (const cMaterial* material = GuiMaterial(node)) {
        const float* diffuse = material->GetColorBlock()->diffuse;
        return {diffuse[0], diffuse[1], diffuse[2], diffuse[3]};
    }
    return color;
}

void cGuiElement::RefreshClipConstants() {
    const auto* box = static_cast<const cGuiClipBox*>(ClipOwner());
    clipWeight = box ? 1.0f : 0.0f;
    if (!box) return;
    clipCenter[0] = box->clipCenter[0];
    clipCenter[1] = box->clipCenter[1];
    const cVector4 border = box->ClipBorder();
    clipBorder[0] = border.x;
    clipBorder[1] = border.y;
    clipBorder[2] = border.z;
    clipBorder[3] = border.w;
}

bool cGuiElement::BindMaterialConstants(cMaterial* material) {
    RefreshClipConstants();
    if (!material || material->GetOwner() == this) return false;
    material->SetConstantFloat("cOverbrightFactor", &pulse);
    material->SetConstantVec4("cLowColor", &lowColor.x);
    material->SetConstantVec4("cHighColor", &highColor.x);
    material->SetConstantFloat("cBlendFactor", &blendFactor);
    material->SetConstantFloat("cClip", &clipWeight);
    material->SetConstantVec2("cClipCenter", clipCenter);
    material->SetConstantVec4("cClipBorder", clipBorder);
    material->SetConstantFloat("cAspectRatio", &aspectRatio);
    // Not counted: the element owns the node that owns the material.
    material->SetOwner(this, false);
    return true;
}

void cGuiElement::SetPosX(float x) {
    SetPosition(x, position.y, position.z);
}

void cGuiElement::SetPosY(float y) {
    SetPosition(position.x, y, position.z);
}

void cGuiElement::SetPosZ(float z) {
    SetPosition(position.x, position.y, z);
}

void cGuiElement::SetPosXY(float x, float y) {
    SetPosition(x, y, position.z);
}

void cGuiElement::SetPosition(float x, float y, float z) {
    position = {x, y, z};
    RebuildTransform();
}

cVector3 cGuiElement::GetAbsolutePosition() const {
    if (!parent) return position;
    const cVector3 base = parent->GetAbsolutePosition();
    return {base.x - parent->pivot[0] * parent->size[0] + position.x,
            base.y - parent->pivot[1] * parent->size[1] + position.y, base.z + position.z};
}

cVector3 cGuiElement::GetCorner() const {
    const cVector3 anchor = GetAbsolutePosition();
    return {anchor.x - pivot[0] * size[0], anchor.y - pivot[1] * size[1], anchor.z};
}

void cGuiElement::SetAbsolutePosition(const cVector3& point) {
    if (!parent) {
        SetPosition(point.x, point.y, point.z);
        return;
    }
    const cVector3 base = parent->GetAbsolutePosition();
    SetPosition(point.x - (base.x - parent->pivot[0] * parent->size[0]),
                point.y - (base.y - parent->pivot[1] * parent->size[1]), point.z - base.z);
}

void cGuiElement::ClipToElement(const cGuiElement& other, bool recursive) {
    const cVector3 at = other.GetAbsolutePosition();
    clipLeft = at.x;
    clipRight = at.x + other.size[0];
    clipTop = at.y;
    clipBottom = at.y + other.size[1];
    if (recursive)
        for (cGuiElement* child : children)
            child->ClipToElement(other, true);
}

cGuiElement* cGuiElement::FindChild(const char* name, bool) const {
    if (!name) return nullptr;
    for (cGuiElement* child : children)
        if (child->GetName().EqualsNoCase(name)) return child;
    return nullptr;
}

cGuiElement* cGuiElement::FindChildByNameEnding(const char* text) const {
    if (!text) return nullptr;
    const std::string_view tail(text);
    for (cGuiElement* child : children) {
        const std::string_view name = TextOf(child->GetName());
        if (name.size() < tail.size()) continue;
        if (cString(std::string(name.substr(name.size() - tail.size())).c_str()).EqualsNoCase(text)) return child;
    }
    return nullptr;
}

void cGuiElement::AddChild(cGuiElement* child, cGuiElement* before) {
    if (!child || child == this) return;
    if (child->parent) child->parent->RemoveChild(child);
    // Appending (no element before) is the common case and needs no search.
    auto at = before ? std::find(children.begin(), children.end(), before) : children.end();
    children.insert(at, child);
    child->parent = this;
    if (node && child->node) node->AddChild(child->node);
    // A copy made without a parent (a list's new row) clips against the box it now lies in.
    if (ClipOwner()) child->UpdateClip();
}

bool cGuiElement::EraseChildEntry(const cGuiElement* child) {
    // From the back: trees are taken down and copies removed last first, so the entry is found at
    // once and nothing behind it moves.
    auto at = std::find(children.rbegin(), children.rend(), child);
    if (at == children.rend()) return false;
    children.erase(std::next(at).base());
    return true;
}

void cGuiElement::RemoveChild(cGuiElement* child) {
    if (!child || child->parent != this || !EraseChildEntry(child)) return;
    UnlinkGuiNode(child->node);
    child->parent = nullptr;
}

void cGuiElement::DeleteCopies() {
    // The copies leave the list in one pass: an erase per copy would move the rest each time.
    std::vector<cGuiElement*> copies;
    std::vector<cGuiElement*> kept;
    kept.reserve(children.size());
    for (cGuiElement* child : children)
        (child->createdAsCopy ? copies : kept).push_back(child);
    if (!copies.empty()) {
        children.swap(kept);
        for (cGuiElement* copy : copies)
            copy->parent = nullptr;
        for (cGuiElement* copy : copies)
            delete copy;
    }
    for (cGuiElement* child : std::vector<cGuiElement*>(children))
        child->DeleteCopies();
}

cGuiElement* cGuiElement::Clone(cGuiElement* newParent) {
    cGuiElement* copy = Copy();
    if (!copy) return nullptr;
    if (node) {
        auto* copyNode = new c3dObject(node->GetName());
        // The copy draws its own geometry with its own materials: a copy rewriting shared vertices
        // would move its source too.
        if (cMesh* mesh = node->GetMesh()) {
            cRefPtr<cMesh> copied;
            copied.Attach(mesh->Clone(0x3Eu));
            copyNode->SetMesh(0, copied.Get());
        }
        copyNode->SetDissolve(node->GetDissolve(), false);
        copy->node = copyNode;
    }
    if (cGuiElement* target = newParent ? newParent : parent) target->AddChild(copy);
    for (cGuiElement* child : std::vector<cGuiElement*>(children))
        child->Clone(copy);
    copy->RebuildTransform();
    copy->AfterClone();
    return copy;
}

void cGuiElement::AfterClone() {
    BindMaterialConstants(GuiMaterial(node));
}

bool cGuiElement::IsShown() const {
    return node && node->GetDissolve() > 0.0f;
}

void cGuiElement::SetWeight(bool shown) {
    if (node) node->SetDissolve(shown ? 1.0f : 0.0f, dissolveSubtree);
}

void cGuiElement::PropagateVisibility(bool ancestorsWere, bool ancestorsWill, bool shown, bool self) {
    if (!node) return;
    const bool was = ancestorsWere && IsShown();
    const bool own = self || dissolveSubtree ? shown : IsShown();
    const bool will = ancestorsWill && own;
    if (was != will) OnShowChanged(will);
    const bool passDown = dissolveSubtree && self;
    // By index: a show change may add children to this element (a movie shown here copies its
    // subtitle text beside itself for its extra titles) or take later ones away (its titles of
    // before), which would leave an iterator over the list pointing at freed memory.
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->PropagateVisibility(was, will, shown, passDown);
}

void cGuiElement::SetVisible(bool shown) {
    bool ancestors = true;
    for (const cGuiElement* up = parent; up; up = up->parent)
        if (!up->IsShown()) ancestors = false;
    PropagateVisibility(ancestors, ancestors, shown, true);
    SetWeight(shown);
}

bool cGuiElement::HasAnimationTrack() const {
    for (const auto& track : tracks)
        if (track) return true;
    return false;
}

cGuiAnimationTrack* cGuiElement::GetAnimationTrack(int32_t number) {
    if (number < 0 || number > 2) return nullptr;
    if (!tracks[number]) {
        if (number == 2)
            tracks[number] = std::make_unique<cGuiSectionValueFade>(this);
        else
            tracks[number] = std::make_unique<cGuiFadeTrack>(this);
    }
    return tracks[number].get();
}

void cGuiElement::DeleteAnimationTrack(int32_t number) {
    if (number >= 0 && number <= 2) tracks[number].reset();
}

void cGuiElement::SetColorRecursive(const cVector4& value) {
    SetColor(value.x, value.y, value.z, value.w);
    for (cGuiElement* child : children)
        child->SetColorRecursive(value);
}

void cGuiElement::SetAlphaRecursive(float a) {
    SetAlpha(a);
    for (cGuiElement* child : children)
        child->SetAlphaRecursive(a);
}

void cGuiElement::SetScaleRecursive(float x, float y) {
    SetScale(x, y);
    for (cGuiElement* child : children)
        child->SetScaleRecursive(x, y);
}

void cGuiElement::ApplyWideScreen() {
    float x = layoutX;
    if (IsGuiWideScreen()) {
        if (wideScreenAlign == 1) x = layoutX - kWideShift;
        if (wideScreenAlign == 2) x = layoutX + kWideShift;
    }
    position.x = x;
}

void cGuiElement::RefreshLayout() {
    for (cGuiElement* child : children)
        child->RefreshLayout();
    ApplyWideScreen();
    if (handler) handler->OnLayoutRefreshed();
    RebuildTransform();
    OnLayoutRefreshed();
}

void cGuiElement::Update(float dt) {
    clock += dt;
    for (cGuiElement* child : std::vector<cGuiElement*>(children))
        if (child->IsShown() || child->HasAnimationTrack()) child->Update(dt);
    for (auto& track : tracks)
        if (track && !track->Update(dt)) track.reset();
    if (!mouseHit || !handler) return;
    cGuiManager* gui = cGuiManager::Instance();
    const bool now = IsUnderMouse();
    if (now != hovered) handler->OnHoverChanged(this, now);
    hovered = now;
    if (!gui || !gui->MouseInput().present) return;
    const sGuiMouseInput& mouse = gui->MouseInput();
    if (!eventsToParent) {
        if (mouse.leftWasDown && !mouse.leftDown) handler->OnRelease(this);
        if (mouse.rightWasDown && !mouse.rightDown) handler->OnRightRelease(this);
        return;
    }
    if (!hovered) {
        pressTime = 0.0f;
    } else if (mouse.LeftPressed()) {
        if (pressTime == 0.0f) {
            pressTime = clock;
            handler->OnPress(this);
        } else if (clock - pressTime < mouse.doubleClickTime) {
            pressTime = 0.0f;
            handler->OnDoubleClick(this);
        }
    } else if (pressTime != 0.0f && clock - pressTime > mouse.doubleClickTime) {
        pressTime = 0.0f;
    }
}

bool cGuiElement::IsUnderMouse() const {
    const cGuiManager* gui = cGuiManager::Instance();
    if (!gui) return false;
    const cVector3 corner = GetCorner();
    float left = corner.x;
    float top = corner.y;
    float right = corner.x + size[0];
    float bottom = corner.y + size[1];
    AdjustHitRect(left, top, right, bottom);
    const sGuiMouseState& mouse = gui->MouseState();
    return mouse.x >= left && mouse.x <= right && mouse.y >= top && mouse.y <= bottom;
}

void cGuiElement::HitTest(const cVector3& parentCorner) {
    cGuiManager* gui = cGuiManager::Instance();
    if (!gui) return;
    const cVector3 corner{parentCorner.x + position.x - pivot[0] * size[0],
                          parentCorner.y + position.y - pivot[1] * size[1], parentCorner.z + position.z};
    for (cGuiElement* child : children)
        if (child->IsShown()) child->HitTest(corner);
    if (!mouseHit || disabled) return;
    float left = corner.x;
    float top = corner.y;
    float right = corner.x + size[0];
    float bottom = corner.y + size[1];
    AdjustHitRect(left, top, right, bottom);
    left += hitOffset[0];
    right += hitOffset[0];
    top += hitOffset[1];
    bottom += hitOffset[1];
    if ((clipLeft != 0.0f && right < clipLeft) || (clipRight != 0.0f && left > clipRight) ||
        (clipTop != 0.0f && bottom < clipTop) || (clipBottom != 0.0f && top > clipBottom))
        return;
    sGuiMouseState& mouse = gui->MouseState();
    if (mouse.x >= left && mouse.x <= right && mouse.y >= top && mouse.y <= bottom &&
        std::fabs(corner.z) < mouse.nearest) {
        mouse.hit = this;
        mouse.nearest = std::fabs(corner.z);
    }
}

void cGuiElement::Activate() {
    if (!handler || eventsToParent) {
        if (parent) parent->Activate();
        return;
    }
    handler->OnActivate(this);
    const cGuiManager* gui = cGuiManager::Instance();
    if (!gui) return;
    const sGuiMouseInput& mouse = gui->MouseInput();
    if (mouse.LeftPressed()) handler->OnPress(this);
    if (mouse.RightPressed()) handler->OnRightPress(this);
}

const cGuiElement* cGuiElement::ClipOwner() const {
    for (const cGuiElement* at = this; at; at = at->parent)
        if (at->kind == kGuiClipBox) return at;
    return nullptr;
}

void cGuiElement::UpdateClip() {
    RefreshClipConstants();
    for (cGuiElement* child : children)
        child->UpdateClip();
}

void cGuiElement::WriteTreeVertices(std::vector<sGuiVertex>& out) const {
    if (!IsShown()) return;
    WriteVertices(out);
    for (const cGuiElement* child : children)
        child->WriteTreeVertices(out);
}

void cGuiElement::PushQuad(std::vector<sGuiVertex>& out, float x0, float y0, float x1, float y1, float z, uint32_t rgba,
                           float u0, float v0, float u1, float v1) {
    // Two triangles, clockwise on screen (y grows downward).
    const sGuiVertex a{x0, y0 * 0.75f, z, rgba, u0, v0};
    const sGuiVertex b{x1, y0 * 0.75f, z, rgba, u1, v0};
    const sGuiVertex c{x1, y1 * 0.75f, z, rgba, u1, v1};
    const sGuiVertex d{x0, y1 * 0.75f, z, rgba, u0, v1};
    out.insert(out.end(), {a, b, c, a, c, d});
}

namespace {

void ReadVector(const cScriptValue& table, const char* key, float* out, int32_t n) {
    const cScriptValue value = table.Field(key);
    if (!value.IsTable()) return;
    for (int32_t i = 0; i < n; ++i) {
        const cScriptValue item = value.Index(i + 1);
        out[i] = item.IsNumber() ? item.ToFloat() : 0.0f;
    }
}

void ReadFloat(const cScriptValue& table, const char* key, float& out) {
    const cScriptValue value = table.Field(key);
    if (value.IsNumber()) out = value.ToFloat();
}

void ReadBool(const cScriptValue& table, const char* key, bool& out) {
    const cScriptValue value = table.Field(key);
    if (value.IsBool()) out = value.ToBool();
}

} // namespace

void cGuiElement::WriteProperties(cGuiPropertyWriter& out) const {
    auto vector = [&out](const char* key, const float* value, const float* fallback, int32_t n) {
        for (int32_t i = 0; i < n; ++i)
            if (value[i] != fallback[i]) return out.Vector(key, value, n);
    };
    const float zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const float one[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // The layout's own x, before any wide-screen shift.
    const float pos[3] = {layoutX, position.y, position.z};
    vector("Pos", pos, zero, 3);
    vector("Size", size, zero, 2);
    vector("Pivot", pivot, zero, 2);
    vector("Scale", scale, one, 2);
    if (rotate != 0.0f) out.Float("Rotate", rotate);
    const cVector4 rgba = GetColor();
    vector("Color", &rgba.x, one, 4);
    vector("LowColor", &lowColor.x, black, 4);
    vector("HighColor", &highColor.x, one, 4);
    if (blendFactor != 0.0f) out.Float("BlendFactor", blendFactor);
    if (wideScreenAlign == 1) out.String("WideScreenAlign", "Left");
    if (wideScreenAlign == 2) out.String("WideScreenAlign", "Right");
    if (kind != kGuiLayer && node && !IsShown()) out.Bool("Visible", false);
    if (mouseBlock)
        out.Bool("MouseBlock", true);
    else if (mouseHit)
        out.Bool("MouseHit", true);
    std::vector<const cGuiElement*> sorted(children.begin(), children.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const cGuiElement* a, const cGuiElement* b) {
        return std::strcmp(a->GetName().CStr(), b->GetName().CStr()) < 0;
    });
    for (const cGuiElement* child : sorted) {
        out.BeginTable(child->GetName().CStr());
        child->WriteProperties(out);
        out.EndTable();
    }
}

void cGuiElement::ReadBaseKeys(const cScriptValue& table) {
    float pos[3] = {0.0f, 0.0f, 0.0f};
    ReadVector(table, "Pos", pos, 3);
    position = {pos[0], pos[1], pos[2]};
    size[0] = size[1] = 0.0f;
    ReadVector(table, "Size", size, 2);
    pivot[0] = pivot[1] = 0.0f;
    ReadVector(table, "Pivot", pivot, 2);
    scale[0] = scale[1] = 1.0f;
    ReadVector(table, "Scale", scale, 2);
    rotate = 0.0f;
    ReadFloat(table, "Rotate", rotate);
    float rgba[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    ReadVector(table, "Color", rgba, 4);
    color = {rgba[0], rgba[1], rgba[2], rgba[3]};
    float low[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    ReadVector(table, "LowColor", low, 4);
    lowColor = {low[0], low[1], low[2], low[3]};
    float high[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    ReadVector(table, "HighColor", high, 4);
    highColor = {high[0], high[1], high[2], high[3]};
    blendFactor = 0.0f;
    ReadFloat(table, "BlendFactor", blendFactor);

    wideScreenAlign = 0;
    const cScriptValue align = table.Field("WideScreenAlign");
    if (align.IsString()) {
        const cString text(align.ToString());
        if (text.EqualsNoCase("Left")) wideScreenAlign = 1;
        if (text.EqualsNoCase("Right")) wideScreenAlign = 2;
    }
    layoutX = position.x;
    ApplyWideScreen();
    if (kind != kGuiLayer) {
        visibleAsRead = true;
        ReadBool(table, "Visible", visibleAsRead);
        SetVisible(visibleAsRead);
    }
    mouseBlock = false;
    ReadBool(table, "MouseBlock", mouseBlock);
    if (mouseBlock) {
        mouseHit = true;
    } else {
        mouseHit = false;
        ReadBool(table, "MouseHit", mouseHit);
    }
    RebuildTransform();
}

cString cGuiElement::LayoutFileName() const {
    const cGuiElement* root = this;
    while (root->parent)
        root = root->parent;
    if (const cGuiLayer* layer = ClassCast<cGuiLayer>(root)) return layer->GetLayoutPath();
    return cString("(no layout file)");
}

void cGuiElement::ReadChildren(const cScriptValue& table, int32_t depth) {
    // Keys first, so that no child is created while the walk runs.
    struct sChildKey {
        cString name;
        int32_t kind;
    };
    // Only the first kMaxLayoutKeys children can fit: the names of the rest are counted, not kept.
    std::vector<sChildKey> named;
    int32_t keys = 0;
    int32_t childKeys = 0;
    cScriptValue key;
    cScriptValue value;
    for (bool more = table.First(key, value); more; more = table.Next(key, value)) {
        ++keys;
        if (!key.IsString() || !value.IsTable()) continue;
        const char* name = key.ToString();
        const int32_t childKind = GuiKindFromName(name);
        if (childKind == kGuiNone || childKind == kGuiLayer) continue;
        if (++childKeys <= kMaxLayoutKeys) named.push_back({cString(name), childKind});
    }
    key.Release();
    value.Release();
    // One level holds at most kMaxLayoutKeys keys, element keys and children together: the
    // children that fit beside the element keys are read, in the table's order.
    const int32_t elementKeys = keys - childKeys;
    const int32_t fit = std::max(0, kMaxLayoutKeys - elementKeys);
    if (childKeys > fit) {
        DebugPrintLine("GUI layout %s: %s holds %d keys, more than %d: %d children not read",
                       LayoutFileName().CStr(), GetName().CStr(), keys, kMaxLayoutKeys, childKeys - fit);
        named.resize(static_cast<size_t>(std::min(fit, static_cast<int32_t>(named.size()))));
    }
    if (depth + 1 >= kMaxLayoutDepth && !named.empty()) {
        DebugPrintLine("GUI layout %s: nested deeper than %d levels: %s and its siblings not read",
                       LayoutFileName().CStr(), kMaxLayoutDepth, named.front().name.CStr());
        return;
    }
    children.reserve(children.size() + named.size());
    // The layer at the root counts the layout's elements.
    cGuiElement* root = this;
    while (root->parent)
        root = root->parent;
    cGuiLayer* layer = ClassCast<cGuiLayer>(root);
    for (const sChildKey& entry : named) {
        const cString& name = entry.name;
        const int32_t childKind = entry.kind;
        if (layer && !layer->TakeLayoutElement(name)) return;
        cGuiElement* child = CreateGuiElementCopy(childKind, nullptr);
        if (!child) continue;
        child->SetNode(new c3dObject(name));
        AddChild(child);
        child->Init();
        const cScriptValue sub = table.Field(name.CStr());
        child->ReadProperties(sub, depth + 1);
        child->Build();
    }
}

void cGuiElement::ReadProperties(const cScriptValue& table, int32_t depth) {
    ReadBaseKeys(table);
    ReadChildren(table, depth);
}
