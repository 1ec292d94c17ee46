#pragma once
// The text element: lays a wide text out as one textured quad per character, on one line or
// wrapped, aligned inside the element's size, in the element's colour or one of four state
// colours, with an optional shadow and a text-entry cursor. Text is usually given as a key of the
// localised texts, kept so that a language change can translate it again.
#include "core/RefCounted.h"
#include "core/String.h"
#include "core/WString.h"
#include "core/math/Vector4.h"
#include "core/pool/PoolAllocator.h"
#include "gui/core/GuiElement.h"
#include "scene/3dObject.h"

#include <cstdint>
#include <string>
#include <vector>

class cFont;

class cGuiText : public cGuiElement, public cPooledObject<cGuiText, 64> {
    DECLARE_CLASS_INFO()

public:
    using cPooledObject<cGuiText, 64>::operator new;
    using cPooledObject<cGuiText, 64>::operator delete;

    enum { kLeft = 0, kCenter = 1, kRight = 2, kJustified = 3 };
    enum { kTop = 0, kMiddle = 1, kBottom = 2 };
    // 16-bit indices address at most this many characters (four vertices each).
    static constexpr size_t kMaxCharacters = 16383;
    static constexpr float kHitMargin = 0.012f;

    cGuiText() : cGuiElement(kGuiText) {}
    cGuiText(const cGuiText& other);
    ~cGuiText() override;
    cGuiElement* Copy() const override { return new cGuiText(*this); }

    void ReadProperties(const cScriptValue& table, int32_t depth) override;
    void WriteProperties(cGuiPropertyWriter& out) const override;
    void SetAlpha(float a) override;
    void SetColor(float r, float g, float b, float a) override;
    void SetSize(float w, float h) override;
    // Shows the markers "__Active_Left_Icon" and "__Active_Right_Icon" when both exist.
    void SetSelected(bool value) override;
    void AdjustHitRect(float& left, float& top, float& right, float& bottom) const override;
    void Init() override;
    void WriteVertices(std::vector<sGuiVertex>& out) const override;
    // Also detaches and releases the shadow and cursor nodes.
    void ReleaseNodes() override;
    void UpdateClip() override;
    void AfterClone() override;

    // Sets a key (translated) or a plain text; a key equal to the stored one (any case) does nothing.
    void SetText(const cString& key, bool translate);
    void SetTextC(const char* text, bool translate);
    void SetTextWithWidth(const cString& key, float width, bool translate);
    void SetWideText(const std::u16string& text);
    void Refresh();
    // The text shortened with "..." to fit width (normalised), upper-cased for uppercase-only fonts.
    std::u16string FitToWidth(const std::u16string& text, float width) const;

    void SetFont(const cString& name);
    void SetShader(const cString& name);
    void SetShadow(bool shadowed, bool inFront, float offset, const cVector4& colour);
    void SetDefaultShadow(int32_t preset);
    float GetTextHeight() const;
    bool IsPrintable(char16_t character) const;

    void SetCursorMode(int32_t mode);
    void SetCursorPosition(int32_t index);
    int32_t GetCursorMode() const { return cursorMode; }
    int32_t GetCursorIndex() const { return cursorIndex; }
    float GetCursorX() const { return cursorX; }
    // The cursor quad: (left, bottom), (left, top), (right, bottom), (right, top).
    const std::vector<sGuiVertex>& CursorQuad() const { return cursorQuad; }

    virtual void SetDisabled(bool flag);
    virtual void ApplyStateColour(int32_t state);
    virtual void SetStateColour(int32_t state, const cVector4& colour);
    const cVector4& GetStateColour(int32_t state) const { return stateColours[state & 3]; }

    const cString& GetTextKey() const { return key; }
    const std::u16string& GetWideText() const { return text; }
    cFont* GetFont() const { return font; }
    const cString& GetFontName() const { return fontName; }
    // Four vertices per drawn character (relative to the element's top-left corner) and six indices.
    const std::vector<sGuiVertex>& Vertices() const { return vertices; }
    const std::vector<uint16_t>& Indices() const { return indices; }
    int32_t GetLineCount() const { return lineCount; }
    // The widest line, reference pixels.
    float GetTextWidth() const { return textWidth; }
    const cString& MaterialName() const { return materialName; }
    bool IsShadowed() const { return shadowed; }
    const cVector4& GetShadowColour() const { return shadowColour; }
    float GetShadowOffset() const { return shadowOffset; }
    int32_t GetDefaultShadow() const { return defaultShadow; }
    int32_t Builds() const { return builds; }
    // The node drawing the shadow ("Shadow", attached while shadowed) and the text-entry cursor
    // ("gui_cursor"); null until first needed.
    c3dObject* GetShadowNode() const { return shadowNode.Get(); }
    c3dObject* GetCursorNode() const { return cursorNode.Get(); }

    float fontScale = 1.0f;
    bool multiline = true;
    float distanceBetweenLines = 0.0f;
    int32_t align = kLeft;
    int32_t verticalAlign = kTop;
    bool fitHitRect = true;

private:
    void BuildText(std::u16string wide);
    void LayoutSingleLine();
    void LayoutMultiLine();
    void AddGlyph(uint16_t code, float x, float y, float h);
    // Names the material's shader when it has none; true when it named one (a new material).
    bool ChooseMaterial();
    // Puts the laid-out text into the node's mesh, and the shadow's mesh on the same buffers.
    void DrawText(bool newMaterial);
    void DrawShadow(bool newMaterial);
    void DrawCursor();
    void EnsureShadowNode();
    void EnsureCursorNode();
    // Attaches the shadow node to the element's node while shadowed, and places it.
    void PlaceShadow();

    std::u16string text;
    cString key;
    cString fontName;
    cFont* font = nullptr;
    float alphaTextureScale = 1.0f;
    cVector4 stateColours[4] = {{0.7f, 0.7f, 0.7f, 1.0f}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0.5f}};
    bool shadowed = false;
    bool shadowInFront = false;
    float shadowOffset = 0.05f;
    cVector4 shadowColour{0.0f, 0.0f, 0.0f, 0.75f};
    int32_t defaultShadow = -1;
    cString shaderName;
    cString materialName;
    int32_t cursorMode = 2;
    int32_t cursorIndex = 0;
    float cursorX = 0.0f;
    float cursorStartX = 0.0f;
    std::vector<sGuiVertex> cursorQuad;
    float textWidth = 0.0f;
    int32_t lineCount = 0;
    float textHeight = 0.0f;
    std::vector<sGuiVertex> vertices;
    std::vector<uint16_t> indices;
    int32_t builds = 0;
    cRefPtr<c3dObject> shadowNode;
    cRefPtr<c3dObject> cursorNode;
    // "cOverbrightAlphatex": the pulse and the font's alpha texture scale.
    float overbrightAlphatex[2] = {0.0f, 1.0f};
    // The shadow's own constant block: its colour comes from its material.
    bool newShadowMaterial = true;
};
