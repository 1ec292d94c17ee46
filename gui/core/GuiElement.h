#pragma once
// The base of every GUI element: a node of the GUI tree with a name, a kind, a parent and ordered
// children, a 2D placement (position, pivot, size, scale, rotation, wide-screen alignment),
// colours, visibility, mouse settings and an optional event handler. Each element drives one
// scene node that carries its name, transform and visibility weight; element kinds add geometry.
//
// GUI coordinates: x from 0 to 1 across a 4:3 picture, y from 0 (top) to 1 (bottom); a scene y is
// the GUI y times 0.75.
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/classes/Root.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"
#include "gui/core/GuiVertex.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class c3dObject;
class cMaterial;
class cGuiEventHandler;
class cGuiPropertyWriter;
class cGuiElement;
class cScriptValue;

// The element kinds; a layout entry's kind is the text after the last "_" of its name.
enum eGuiKind : int32_t {
    kGuiNone = 0,
    kGuiLayer = 1,
    kGuiGroup = 2,
    kGuiText = 3,
    kGuiLine = 4,
    kGuiProgbar = 5,
    kGuiIcon = 6,
    kGuiScrollbar = 7,
    kGuiGrid = 8,
    kGuiModel = 9,
    kGuiMovie = 10,
    kGuiListbox = 11,
    kGuiAnimIcon = 12,
    kGuiCurve = 13,
    kGuiSound = 14,
    kGuiButton = 15,
    kGuiClipBox = 16,
    kGuiSection = 17,
    kGuiFrameBox = 18,
};

// An animation of an element: waits its delay, then steps every update until the step says done.
class cGuiAnimationTrack {
public:
    explicit cGuiAnimationTrack(cGuiElement* target) : target(target) {}
    virtual ~cGuiAnimationTrack() = default;
    virtual int32_t GetType() const = 0;
    // False ends the track.
    bool Update(float dt);

    float delay = 0.0f;

protected:
    virtual bool Step(float dt) = 0;
    cGuiElement* target;
};

// Tracks 0 and 1: moves the element's alpha toward a target at a rate per second.
class cGuiFadeTrack : public cGuiAnimationTrack {
public:
    using cGuiAnimationTrack::cGuiAnimationTrack;
    int32_t GetType() const override { return 0; }
    void SetFade(float targetAlpha, float ratePerSecond) {
        target_ = targetAlpha;
        rate = ratePerSecond;
    }

protected:
    bool Step(float dt) override;

private:
    float target_ = 1.0f;
    float rate = 1.0f;
};

// Track 2: a section's value fade; only section elements have one, so for others it ends at once.
class cGuiSectionFadeTrack : public cGuiAnimationTrack {
public:
    using cGuiAnimationTrack::cGuiAnimationTrack;
    int32_t GetType() const override { return 2; }

protected:
    bool Step(float) override { return false; }
};

class cGuiElement : public cRefCounted, public cRoot {
    DECLARE_CLASS_INFO()

public:
    // Nested element tables deeper than this are not entered (a layout table that holds itself).
    static constexpr int32_t kMaxLayoutDepth = 64;
    // One table level of a layout holds at most this many keys, element keys and children
    // together; the children beyond it are not read.
    static constexpr int32_t kMaxLayoutKeys = 250;
    // One layout makes at most this many elements, as many as full levels down to the depth
    // limit would hold in a chain: a table listed under two names at each level would otherwise
    // double the elements a level.
    static constexpr int32_t kMaxLayoutElements = kMaxLayoutKeys * kMaxLayoutDepth;
    // How far "WideScreenAlign" moves an element on a wide display.
    static constexpr float kWideShift = 0.14166668f;

    explicit cGuiElement(int32_t kind);
    // Copies the base fields (not the children, tracks, press time, clock or selection) and marks
    // the element as a copy; the copy has no node until Clone gives it one.
    cGuiElement(const cGuiElement& other);
    cGuiElement& operator=(const cGuiElement&) = delete;
    ~cGuiElement() override;

    // Reads the element keys of the table and creates the children named by kind suffix; depth
    // counts the nested element tables above this one.
    virtual void ReadProperties(const cScriptValue& table, int32_t depth);
    // Writes the keys back as a layout table would give them: each key only when it differs from
    // its default, then the children as nested tables sorted by name. Reading the text again gives
    // the same tree.
    virtual void WriteProperties(cGuiPropertyWriter& out) const;
    // Releases the scene nodes of the subtree.
    virtual void ReleaseNodes();
    virtual void OnLayoutRefreshed() {}
    const cString& GetName() const;
    virtual void SetName(const cString& name);
    virtual void SetPivot(float x, float y);
    virtual void SetVisible(bool shown);
    // True when the element has a node whose visibility weight is above 0.
    virtual bool IsShown() const;
    virtual void OnShowChanged(bool) {}
    virtual void Update(float dt);
    virtual void SetRotate(float angle);
    virtual void SetScale(float x, float y);
    virtual void SetAlpha(float a);
    virtual void SetColor(float r, float g, float b, float a);
    // The colour of the node's material when it has one, else the stored colour.
    virtual cVector4 GetColor() const;
    virtual void SetSize(float w, float h);
    int32_t GetKind() const { return kind; }
    virtual void SetSelected(bool value) { selected = value; }
    // Lets a kind change its mouse rectangle.
    virtual void AdjustHitRect(float&, float&, float&, float&) const {}
    // Mouse activity over the element: to the handler, or up to the parent.
    virtual void Activate();
    // Passes the clip constants down the subtree.
    virtual void UpdateClip();
    // Called once the element has its node and parent, before its keys are read.
    virtual void Init() {}
    // Called right after its keys were read.
    virtual void Build() { SetSelected(false); }
    // Appends the element's own geometry in GUI scene coordinates (the children add theirs).
    virtual void WriteVertices(std::vector<sGuiVertex>&) const {}
    // Called on a copy once Clone has given it its node (a clone of the source's node and mesh).
    virtual void AfterClone();
    // A copy of the element's own kind (not its children).
    virtual cGuiElement* Copy() const { return new cGuiElement(*this); }

    // Placement; each rebuilds the node transform.
    const cVector3& GetPosition() const { return position; }
    float GetWidth() const { return size[0]; }
    float GetHeight() const { return size[1]; }
    float GetPivotX() const { return pivot[0]; }
    float GetPivotY() const { return pivot[1]; }
    float GetScaleX() const { return scale[0]; }
    float GetScaleY() const { return scale[1]; }
    float GetRotate() const { return rotate; }
    float GetLayoutX() const { return layoutX; }
    void SetPosX(float x);
    void SetPosY(float y);
    void SetPosZ(float z);
    void SetPosXY(float x, float y);
    void SetPosition(float x, float y, float z);
    // The position in screen GUI coordinates: the parent's absolute position less its pivot offset,
    // plus this position (z summed).
    cVector3 GetAbsolutePosition() const;
    void SetAbsolutePosition(const cVector3& point);
    // The absolute top-left corner (absolute position less this element's pivot offset).
    cVector3 GetCorner() const;
    void ClipToElement(const cGuiElement& other, bool recursive);

    // Tree.
    cGuiElement* GetParent() const { return parent; }
    const std::vector<cGuiElement*>& Children() const { return children; }
    // The first direct child of the name, without regard to case.
    cGuiElement* FindChild(const char* name, bool unused = false) const;
    cGuiElement* FindChildByNameEnding(const char* text) const;
    // Moves the child here, before the element before (at the end when null).
    void AddChild(cGuiElement* child, cGuiElement* before = nullptr);
    void RemoveChild(cGuiElement* child);
    // Deletes every descendant made as a copy.
    void DeleteCopies();
    // A copy of the subtree, attached to parent (or to this element's parent when null).
    cGuiElement* Clone(cGuiElement* newParent);

    // Events and hooks.
    void SetEventHandler(cGuiEventHandler* newHandler, bool toParent) {
        handler = newHandler;
        eventsToParent = toParent;
    }
    cGuiEventHandler* GetEventHandler() const { return handler; }
    void SetDissolveSubtree(bool flag) { dissolveSubtree = flag; }
    // The track of the number, made when missing; null for numbers without a track type.
    cGuiAnimationTrack* GetAnimationTrack(int32_t number);
    void DeleteAnimationTrack(int32_t number);
    bool HasAnimationTrack() const;
    void SetColorRecursive(const cVector4& value);
    void SetAlphaRecursive(float a);
    void SetScaleRecursive(float x, float y);
    void RefreshLayout();
    // The mouse position inside the element's rectangle (bounds included).
    bool IsUnderMouse() const;
    // The hit test of the subtree against the shared mouse state, with the parent's corner.
    void HitTest(const cVector3& parentCorner);
    // The subtree's geometry, shown elements only.
    void WriteTreeVertices(std::vector<sGuiVertex>& out) const;

    c3dObject* GetNode() const { return node; }
    // Takes over a node made for this element (one reference).
    void SetNode(c3dObject* newNode);
    bool IsCopy() const { return createdAsCopy; }
    bool IsDisabled() const { return disabled; }
    void SetDisabled(bool value) { disabled = value; }
    bool HasMouseHit() const { return mouseHit; }
    void SetMouseHit(bool value) { mouseHit = value; }
    bool IsMouseBlock() const { return mouseBlock; }
    bool IsSelected() const { return selected; }
    bool IsHovered() const { return hovered; }
    bool IsVisibleAsRead() const { return visibleAsRead; }
    int32_t GetWideScreenAlign() const { return wideScreenAlign; }
    float GetClipWeight() const { return clipWeight; }
    // The clip rectangle's centre and (half width, half height, border x, border y) as drawn.
    const float* GetClipCenter() const { return clipCenter; }
    const float* GetClipBorder() const { return clipBorder; }
    float GetClock() const { return clock; }
    // The nearest clip-box ancestor (or the element itself), else null.
    const cGuiElement* ClipOwner() const;

    float hitOffset[2] = {0.0f, 0.0f};
    // Absolute hit-test limits; 0 is no limit on that side.
    float clipLeft = 0.0f, clipRight = 0.0f, clipTop = 0.0f, clipBottom = 0.0f;
    float pulse = 0.0f;
    cVector4 lowColor{0.0f, 0.0f, 0.0f, 1.0f};
    cVector4 highColor{1.0f, 1.0f, 1.0f, 1.0f};
    float blendFactor = 0.0f;

protected:
    // The node's local matrix from pivot, scale, rotation and position.
    void RebuildTransform();
    // The visibility walk: calls OnShowChanged where the shown state changes.
    void PropagateVisibility(bool ancestorsWere, bool ancestorsWill, bool shown, bool self);
    void SetWeight(bool shown);
    // Binds the element's shader constants on a material of its node: "cOverbrightFactor" (the
    // pulse), "cLowColor", "cHighColor", "cBlendFactor" and the clip constants, then makes the
    // element the material's owner. The element keeps the values; the material reads them at every
    // draw, so later changes need no new binding: a material the element already owns is left as it
    // is. True when the constants were bound now.
    bool BindMaterialConstants(cMaterial* material);
    // The clip constants from the nearest clip box (clip weight 0 without one).
    void RefreshClipConstants();
    // Reads the keys shared by every element (not the children).
    void ReadBaseKeys(const cScriptValue& table);
    void ReadChildren(const cScriptValue& table, int32_t depth);
    void ApplyWideScreen();
    // The layout file of the layer at the root of the tree, for log lines.
    cString LayoutFileName() const;
    // Takes the child's entry out of the list (nothing else); false when it is not there.
    bool EraseChildEntry(const cGuiElement* child);
    // The texture-free quad of a rectangle (absolute GUI corners) in scene coordinates.
    static void PushQuad(std::vector<sGuiVertex>& out, float x0, float y0, float x1, float y1, float z, uint32_t color,
                         float u0, float v0, float u1, float v1);

    float layoutX = 0.0f;
    cVector3 position;
    float pivot[2] = {0.0f, 0.0f};
    float size[2] = {0.0f, 0.0f};
    float scale[2] = {1.0f, 1.0f};
    float rotate = 0.0f;
    c3dObject* node = nullptr;
    cVector4 color{1.0f, 1.0f, 1.0f, 1.0f};
    int32_t kind;
    std::vector<cGuiElement*> children;
    cGuiElement* parent = nullptr;
    bool dissolveSubtree = false;
    bool createdAsCopy = false;
    bool disabled = false;
    bool mouseHit = false;
    bool eventsToParent = false;
    float pressTime = 0.0f;
    float clock = 0.0f;
    bool mouseBlock = false;
    bool selected = false;
    std::array<std::unique_ptr<cGuiAnimationTrack>, 3> tracks;
    bool hovered = false;
    cGuiEventHandler* handler = nullptr;
    int32_t wideScreenAlign = 0;
    bool visibleAsRead = true;
    float clipWeight = 0.0f;
    // "cClipCenter" and "cClipBorder" of the nearest clip box, and "cAspectRatio".
    float clipCenter[2] = {0.0f, 0.0f};
    float clipBorder[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float aspectRatio = 4.0f / 3.0f;
};

// Takes a node out of its parent's children or its scene's roots, keeping its own children.
class c3dNode;
void UnlinkGuiNode(c3dNode* node);

// True on a wide display (the window's wide-screen flag).
bool IsGuiWideScreen();
