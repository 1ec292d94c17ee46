#include "gui/text/GuiText.h"

#include "core/math/Matrix4.h"
#include "core/window/WindowBase.h"
#include "gui/core/GuiMesh.h"
#include "gui/core/GuiPropertyWriter.h"
#include "gui/text/Font.h"
#include "gui/text/FontManager.h"
#include "gui/text/LocText.h"
#include "render/Material.h"
#include "render/Renderer.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "script/ScriptValue.h"

#include <algorithm>
#include <cmath>

DEFINE_CLASS_INFO(cGuiText, cGuiElement, "cGuiText")

namespace {

bool EqualsNoAsciiCase(const std::u16string& a, const std::u16string& b) {
    if (a.size() != b.size()) return false;
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

std::u16string Widen(const cString& text) {
    std::u16string out;
    for (const char* c = text.CStr(); *c; ++c)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    return out;
}

cVector4 ReadColour(const cScriptValue& value, const cVector4& fallback) {
    if (!value.IsTable()) return fallback;
    float c[4];
    for (int32_t i = 0; i < 4; ++i) {
        const cScriptValue item = value.Index(i + 1);
        c[i] = item.IsNumber() ? item.ToFloat() : 0.0f;
    }
    return {c[0], c[1], c[2], c[3]};
}

} // namespace

cGuiText::cGuiText(const cGuiText& other)
    : cGuiElement(other), cPooledObject<cGuiText, 64>(), fontScale(other.fontScale), multiline(other.multiline),
      distanceBetweenLines(other.distanceBetweenLines), align(other.align), verticalAlign(other.verticalAlign),
      fitHitRect(other.fitHitRect), key(other.key), fontName(other.fontName), font(other.font),
      alphaTextureScale(other.alphaTextureScale), shadowed(other.shadowed), shadowInFront(other.shadowInFront),
      shadowOffset(other.shadowOffset), shadowColour(other.shadowColour), defaultShadow(other.defaultShadow),
      shaderName(other.shaderName) {
    std::copy(other.stateColours, other.stateColours + 4, stateColours);
    BuildText(other.text);
}

cGuiText::~cGuiText() {
    // The base's destructor releases only the element's own node.
    cGuiText::ReleaseNodes();
}

void cGuiText::Init() {
    GuiNodeMesh(node);
    SetPosition(0.0f, 0.0f, 0.0f);
}

void cGuiText::ReleaseNodes() {
    for (cRefPtr<c3dObject>* extra : {&shadowNode, &cursorNode}) {
        if (!*extra) continue;
        UnlinkGuiNode(extra->Get());
        extra->Reset();
    }
    cGuiElement::ReleaseNodes();
}

void cGuiText::AfterClone() {
    // A copy draws through meshes of its own: build them anew.
    materialName = cString();
    newShadowMaterial = true;
    Refresh();
    if (cursorMode != 2) SetCursorMode(cursorMode);
}

void cGuiText::UpdateClip() {
    // The text's, the shadow's and the cursor's materials read the element's clip constants.
    cGuiElement::UpdateClip();
}

void cGuiText::EnsureShadowNode() {
    if (shadowNode) return;
    shadowNode.Attach(new c3dObject("Shadow"));
    GuiNodeMesh(shadowNode.Get());
}

void cGuiText::EnsureCursorNode() {
    if (cursorNode) return;
    cursorNode.Attach(new c3dObject("gui_cursor"));
    GuiNodeMesh(cursorNode.Get());
    cursorNode->SetDissolve(0.0f, false);
    if (node) node->AddChild(cursorNode.Get());
}

void cGuiText::PlaceShadow() {
    if (!shadowNode) return;
    const float o = font ? static_cast<float>(font->GetLineHeight()) / 720.0f * shadowOffset : 0.0f;
    cMatrix4 m;
    m.SetTranslation({o, o, shadowInFront ? -0.5f : 0.5f});
    shadowNode->SetLocalMatrix(m);
    if (shadowed && node) {
        if (shadowNode->GetParent() != node) node->AddChild(shadowNode.Get());
    } else {
        UnlinkGuiNode(shadowNode.Get());
    }
}

void cGuiText::DrawText(bool newMaterial) {
    cMesh* mesh = GuiNodeMesh(node);
    if (!mesh) return;
    if (vertices.empty() || !font) {
        if (cMeshSubset* subset = mesh->GetSubset(0)) subset->SetPrimitiveCount(0);
        DrawShadow(false);
        return;
    }
    WriteGuiVertices(mesh, vertices);
    WriteGuiIndices(mesh, indices);
    cMeshSubset* subset = GuiSubset(mesh, materialName, newMaterial);
    if (!subset) return;
    subset->SetPrimitiveType(cMeshSubset::kTriangleList);
    subset->SetIndexed(true);
    subset->SetFirstVertex(0);
    subset->SetVertexCount(static_cast<int32_t>(vertices.size()));
    subset->SetFirstIndex(0);
    subset->SetPrimitiveCount(static_cast<int32_t>(indices.size() / 3));
    if (cMaterial* material = subset->GetMaterial()) {
        material->SetTexture(0, font->GetTexture());
        material->SetTexture(1, font->GetAlphaTexture());
        overbrightAlphatex[0] = pulse;
        overbrightAlphatex[1] = alphaTextureScale;
        if (BindMaterialConstants(material)) material->SetConstantVec2("cOverbrightAlphatex", overbrightAlphatex);
    }
    DrawShadow(newMaterial);
}

void cGuiText::DrawShadow(bool newMaterial) {
    if (!shadowed && !shadowNode) return;
    EnsureShadowNode();
    PlaceShadow();
    cMesh* textMesh = node ? node->GetMesh() : nullptr;
    cMesh* mesh = shadowNode->GetMesh();
    const cMeshSubset* textSubset = textMesh ? textMesh->GetSubset(0) : nullptr;
    if (!mesh) return;
    if (!textSubset || vertices.empty() || !font) {
        if (cMeshSubset* subset = mesh->GetSubset(0)) subset->SetPrimitiveCount(0);
        return;
    }
    // The shadow draws the text's own buffers with its own material.
    mesh->SetVertexStream(0, textMesh->GetVertexStream(0));
    mesh->SetIndexBuffer(textMesh->GetIndexBuffer());
    cMeshSubset* subset = GuiSubset(mesh, materialName, newMaterial || newShadowMaterial);
    if (!subset) return;
    newShadowMaterial = false;
    subset->BuildVertexDeclaration(mesh);
    subset->SetPrimitiveType(textSubset->GetPrimitiveType());
    subset->SetIndexed(true);
    subset->SetFirstVertex(0);
    subset->SetVertexCount(textSubset->GetVertexCount());
    subset->SetFirstIndex(0);
    subset->SetPrimitiveCount(textSubset->GetPrimitiveCount());
    if (cMaterial* material = subset->GetMaterial()) {
        material->SetTexture(0, font->GetTexture());
        material->SetTexture(1, font->GetAlphaTexture());
        if (BindMaterialConstants(material)) material->SetConstantVec2("cOverbrightAlphatex", overbrightAlphatex);
        float* diffuse = material->GetColorBlock()->diffuse;
        diffuse[0] = shadowColour.x;
        diffuse[1] = shadowColour.y;
        diffuse[2] = shadowColour.z;
        diffuse[3] = GetColor().w * shadowColour.w;
    }
}

void cGuiText::DrawCursor() {
    if (!cursorNode) return;
    cMesh* mesh = cursorNode->GetMesh();
    if (!mesh || cursorQuad.size() != 4) return;
    WriteGuiVertices(mesh, cursorQuad);
    cMeshSubset* subset = GuiSubset(mesh, cString("GuiCursor.mshd"), false);
    if (!subset) return;
    SetGuiQuadStrip(subset);
    if (cMaterial* material = subset->GetMaterial()) {
        BindMaterialConstants(material);
        const cVector4 colour = GetColor();
        float* diffuse = material->GetColorBlock()->diffuse;
        diffuse[0] = colour.x;
        diffuse[1] = colour.y;
        diffuse[2] = colour.z;
        diffuse[3] = colour.w;
    }
}

void cGuiText::ReadProperties(const cScriptValue& table, int32_t depth) {
    cGuiElement::ReadProperties(table, depth);
    auto readString = [&table](const char* name) {
        cString out;
        table.Field(name).ToStringOr(out, "");
        return out;
    };
    SetFont(readString("Font"));
    const cScriptValue scaleValue = table.Field("FontScale");
    fontScale = scaleValue.IsNumber() ? scaleValue.ToFloat() : 1.0f;
    const cScriptValue multi = table.Field("Multiline");
    multiline = multi.IsBool() ? multi.ToBool() : true;
    const cScriptValue distance = table.Field("DistanceBetweenLines");
    distanceBetweenLines = distance.IsNumber() ? distance.ToFloat() : 0.0f;
    const cString defaultText = readString("DefaultText");
    SetShader(readString("ShaderName"));
    const cString alignName = readString("Align");
    align = alignName.EqualsNoCase("Center")      ? kCenter
            : alignName.EqualsNoCase("Right")     ? kRight
            : alignName.EqualsNoCase("Justified") ? kJustified
                                                  : kLeft;
    const cString verticalName = readString("VerticalAlign");
    verticalAlign = verticalName.EqualsNoCase("Center")   ? kMiddle
                    : verticalName.EqualsNoCase("Bottom") ? kBottom
                                                          : kTop;
    const cScriptValue colours = table.Field("MISColors");
    if (colours.IsTable()) {
        const char* names[] = {"Normal", "Focus", "Selected", "Disabled"};
        for (int32_t i = 0; i < 4; ++i)
            stateColours[i] = ReadColour(colours.Field(names[i]), {1.0f, 1.0f, 1.0f, 1.0f});
    }
    const cScriptValue preset = table.Field("DefaultShadow");
    const int32_t presetValue = preset.IsNumber() ? preset.ToInt() : -1;
    if (presetValue != -1) {
        SetDefaultShadow(presetValue);
    } else {
        const cScriptValue shadowedValue = table.Field("Shadowed");
        const bool isShadowed = shadowedValue.IsBool() && shadowedValue.ToBool();
        cVector4 colour{0.0f, 0.0f, 0.0f, 0.75f};
        bool front = false;
        float offset = 0.05f;
        if (isShadowed) {
            colour = ReadColour(table.Field("ShadowColor"), colour);
            front = readString("ShadowPos").EqualsNoCase("Front");
            const cScriptValue offsetValue = table.Field("ShadowOffset");
            if (offsetValue.IsNumber()) offset = offsetValue.ToFloat();
        }
        SetShadow(isShadowed, front, offset, colour);
    }
    if (defaultText.Length() > 0) SetText(defaultText, true);
}

void cGuiText::WriteProperties(cGuiPropertyWriter& out) const {
    cGuiElement::WriteProperties(out);
    if (fontName.Length() > 0) out.String("Font", fontName.CStr());
    if (fontScale != 1.0f) out.Float("FontScale", fontScale);
    if (!multiline) out.Bool("Multiline", false);
    if (distanceBetweenLines != 0.0f) out.Float("DistanceBetweenLines", distanceBetweenLines);
    if (key.Length() > 0) out.String("DefaultText", key.CStr());
    if (shaderName.Length() > 0) out.String("ShaderName", shaderName.CStr());
    const char* const aligns[] = {"Left", "Center", "Right", "Justified"};
    if (align != kLeft) out.String("Align", aligns[align & 3]);
    const char* const verticals[] = {"Top", "Center", "Bottom"};
    if (verticalAlign != kTop && verticalAlign <= kBottom) out.String("VerticalAlign", verticals[verticalAlign]);
    const cGuiText defaults;
    bool coloured = false;
    for (int32_t i = 0; i < 4; ++i) {
        const cVector4& a = stateColours[i];
        const cVector4& b = defaults.stateColours[i];
        coloured = coloured || a.x != b.x || a.y != b.y || a.z != b.z || a.w != b.w;
    }
    if (coloured) {
        out.BeginTable("MISColors");
        const char* const names[] = {"Normal", "Focus", "Selected", "Disabled"};
        for (int32_t i = 0; i < 4; ++i)
            out.Vector(names[i], &stateColours[i].x, 4);
        out.EndTable();
    }
    if (defaultShadow != -1) {
        out.Int("DefaultShadow", defaultShadow);
    } else if (shadowed) {
        out.Bool("Shadowed", true);
        const cVector4 fallback{0.0f, 0.0f, 0.0f, 0.75f};
        if (shadowColour.x != fallback.x || shadowColour.y != fallback.y || shadowColour.z != fallback.z ||
            shadowColour.w != fallback.w)
            out.Vector("ShadowColor", &shadowColour.x, 4);
        if (shadowInFront) out.String("ShadowPos", "Front");
        if (shadowOffset != 0.05f) out.Float("ShadowOffset", shadowOffset);
    }
}

void cGuiText::SetFont(const cString& name) {
    if (fontName.EqualsNoCaseStr(name) && (font || name.Length() == 0)) return;
    fontName = name;
    const cFontManager* fonts = cFontManager::Instance();
    font = fonts ? fonts->FindFont(name) : nullptr;
    alphaTextureScale = font ? font->GetAlphaTextureScale() : 1.0f;
    materialName = cString();
}

void cGuiText::SetShader(const cString& name) {
    shaderName = name;
    materialName = cString();
}

void cGuiText::SetShadow(bool isShadowed, bool inFront, float offset, const cVector4& colour) {
    shadowed = isShadowed;
    shadowInFront = inFront;
    shadowOffset = offset;
    shadowColour = colour;
    if (shadowed || shadowNode) DrawShadow(false);
}

void cGuiText::SetDefaultShadow(int32_t preset) {
    if (preset == defaultShadow) return;
    defaultShadow = preset;
    if (preset == -1) {
        shadowed = false;
        PlaceShadow();
        return;
    }
    SetShadow(true, false, 0.05f, preset == 1 ? cVector4{1.0f, 1.0f, 1.0f, 0.75f} : cVector4{0.0f, 0.0f, 0.0f, 0.75f});
}

void cGuiText::SetText(const cString& newKey, bool translate) {
    if (key.EqualsNoCaseStr(newKey)) return;
    key = newKey;
    std::u16string wide;
    if (translate) {
        if (const cLocText* texts = cLocText::Instance())
            texts->GetText(wide, newKey);
        else
            wide = Widen(newKey);
    } else {
        wide = Widen(newKey);
    }
    BuildText(std::move(wide));
    SetColor(color.x, color.y, color.z, color.w);
}

void cGuiText::SetTextC(const char* newText, bool translate) {
    const cString value(newText ? newText : "");
    if (key.EqualsNoCaseStr(value)) return;
    SetText(value, translate);
}

void cGuiText::SetTextWithWidth(const cString& newKey, float width, bool translate) {
    if (key.EqualsNoCaseStr(newKey)) return;
    key = newKey;
    std::u16string wide;
    const cLocText* texts = cLocText::Instance();
    if (translate && texts)
        texts->GetText(wide, newKey);
    else
        wide = Widen(newKey);
    BuildText(FitToWidth(wide, width < 0.0f ? size[0] : width));
}

void cGuiText::SetWideText(const std::u16string& wide) {
    BuildText(wide);
    SetColor(color.x, color.y, color.z, color.w);
}

void cGuiText::Refresh() {
    std::u16string current = text;
    text.clear();
    BuildText(std::move(current));
}

std::u16string cGuiText::FitToWidth(const std::u16string& source, float width) const {
    std::u16string out = source;
    if (font && font->IsUppercaseOnly())
        if (const cLocText* texts = cLocText::Instance()) texts->UpperText(out);
    if (!font) return out;
    // Measured in 32 bits, so that a limit below the three dots floors at 0 instead of wrapping.
    const int64_t limit = std::max<int64_t>(0, static_cast<int64_t>(width * 960.0f));
    auto advance = [this](char16_t c) { return static_cast<int64_t>(font->GetGlyph(c).advance * fontScale); };
    int64_t sum = 0;
    for (const char16_t c : out)
        sum += advance(c);
    if (sum <= limit) return out;
    const int64_t shortened =
        std::max<int64_t>(0, limit - static_cast<int64_t>(3 * font->GetGlyph(u'.').advance * fontScale));
    while (sum > shortened && !out.empty()) {
        sum -= advance(out.back());
        out.pop_back();
    }
    return out + u"...";
}

bool cGuiText::ChooseMaterial() {
    if (materialName.Length() > 0) return false;
    if (shaderName.Length() > 0) {
        materialName = shaderName;
        return true;
    }
    const cWindowBase* window = cWindowBase::Instance();
    const bool exact720 = window && window->Height() == 720;
    const bool bilinear = !exact720 || !font || font->GetScaleRatio() != 1.0f;
    materialName = cString(bilinear ? "GuiFontBilinear.mshd" : "GuiFont.mshd");
    return true;
}

void cGuiText::BuildText(std::u16string wide) {
    if (font && font->IsUppercaseOnly())
        if (const cLocText* texts = cLocText::Instance()) texts->UpperText(wide);
    // Indices are 16 bits wide: longer texts lay out their first 16,383 characters.
    if (wide.size() > kMaxCharacters) wide.resize(kMaxCharacters);
    if (EqualsNoAsciiCase(wide, text) && builds > 0) return;
    ++builds;
    textWidth = 0.0f;
    textHeight = 0.0f;
    lineCount = 0;
    text = std::move(wide);
    vertices.clear();
    indices.clear();
    // Without a font the element stays empty.
    if (text.empty() || !font) {
        DrawText(false);
        return;
    }
    vertices.reserve(text.size() * 4);
    indices.reserve(text.size() * 6);
    const bool newMaterial = ChooseMaterial();
    if (multiline)
        LayoutMultiLine();
    else
        LayoutSingleLine();
    DrawText(newMaterial);
    SetColor(color.x, color.y, color.z, color.w);
}

void cGuiText::AddGlyph(uint16_t code, float x, float y, float h) {
    const sGlyph& glyph = font->GetGlyph(code);
    const float left = x + static_cast<float>(glyph.offset);
    const float right = left + static_cast<float>(glyph.width) * fontScale;
    const float top = y;
    const float bottom = y + h;
    const auto n = static_cast<uint16_t>(vertices.size() / 4);
    auto at = [](float px, float py, float u, float v) {
        return sGuiVertex{px / 960.0f, 0.75f * py / 720.0f, 0.0f, 0xFFFFFFFFu, u, v};
    };
    vertices.push_back(at(left, top, glyph.left, glyph.top));
    vertices.push_back(at(right, top, glyph.right, glyph.top));
    vertices.push_back(at(right, bottom, glyph.right, glyph.bottom));
    vertices.push_back(at(left, bottom, glyph.left, glyph.bottom));
    const uint16_t base = static_cast<uint16_t>(n * 4);
    indices.insert(indices.end(), {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), base,
                                   static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
}

void cGuiText::LayoutSingleLine() {
    const float w = std::trunc(size[0] * 960.0f);
    float total = 0.0f;
    for (const char16_t c : text)
        total += static_cast<float>(font->GetGlyph(c).advance) * fontScale;
    textWidth = total;
    float x = align == kRight ? w - total : align == kCenter ? (w - total) * 0.5f : 0.0f;
    cursorStartX = x;
    const float h = font->GetLineHeight();
    for (const char16_t c : text) {
        AddGlyph(c, x, 0.0f, h);
        x += static_cast<float>(font->GetGlyph(c).advance) * fontScale;
    }
    lineCount = 1;
}

void cGuiText::LayoutMultiLine() {
    const float w = std::trunc(size[0] * 960.0f);
    const float h = font->GetLineHeight();
    const float pitch = h * (1.0f + distanceBetweenLines - 0.15f);
    const float blankAdvance = font->GetGlyph(u' ').advance;
    const size_t n = text.size();
    auto advance = [this](char16_t c) { return static_cast<float>(font->GetGlyph(c).advance) * fontScale; };
    size_t i = 0;
    float y = 0.0f;
    bool first = true;
    while (i < n) {
        // A line starts at its first non-blank, except that left-aligned paragraphs keep their indent.
        const bool paragraphStart = i == 0 || text[i - 1] == u'\n';
        if (text[i] == u' ' && !(align == kLeft && paragraphStart))
            while (i < n && text[i] == u' ')
                ++i;
        if (i >= n) break;
        // Measure up to a line feed, the end, or the character that would pass the width.
        size_t j = i;
        float width = 0.0f;
        int32_t blanks = 0;
        size_t lastBlank = n;
        float widthBeforeLastBlank = 0.0f;
        bool nonBlank = false;
        bool overflow = false;
        while (j < n && text[j] != u'\n') {
            const float a = advance(text[j]);
            if (width + a > w && j > i) {
                overflow = true;
                break;
            }
            if (text[j] == u' ') {
                // A run of blanks counts as one break, at its first blank.
                if (lastBlank == n || text[j - 1] != u' ') {
                    lastBlank = j;
                    widthBeforeLastBlank = width;
                }
                ++blanks;
            } else {
                nonBlank = true;
            }
            width += a;
            ++j;
        }
        size_t end;
        float lineWidth;
        int32_t interiorBlanks = 0;
        bool natural = true;
        if (!overflow) {
            // The end of the text or a line feed (which belongs to the line).
            end = j < n ? j + 1 : j;
            lineWidth = width;
        } else if (text[j] == u' ' || lastBlank == n || !nonBlank || lastBlank == i) {
            // The break falls on a blank, or the word is longer than the line: it overflows by the
            // stopping character unless that is a blank.
            end = text[j] == u' ' ? j : j + 1;
            lineWidth = text[j] == u' ' ? width : width + advance(text[j]);
            for (size_t k = i; k < end; ++k)
                if (text[k] == u' ' && k > i && text[k - 1] != u' ') ++interiorBlanks;
            natural = text[j] != u' ';
        } else {
            end = lastBlank + 1;
            lineWidth = widthBeforeLastBlank;
            for (size_t k = i + 1; k < lastBlank; ++k)
                if (text[k] == u' ') ++interiorBlanks;
            natural = false;
        }
        float x = 0.0f;
        float justifiedBlank = blankAdvance;
        if (align == kRight) {
            x = w - lineWidth;
        } else if (align == kCenter) {
            x = (w - lineWidth) * 0.5f;
        } else if (align == kJustified && !natural && interiorBlanks > 0) {
            justifiedBlank = (w - lineWidth) / static_cast<float>(interiorBlanks) + blankAdvance;
        }
        (void)blanks;
        if (first) {
            cursorStartX = x;
            first = false;
        }
        float lineAdvance = 0.0f;
        for (size_t k = i; k < end; ++k) {
            AddGlyph(text[k], x, y, h);
            const float a = text[k] == u' ' ? justifiedBlank : advance(text[k]);
            x += a;
            lineAdvance += a;
        }
        textWidth = std::max(textWidth, lineAdvance);
        ++lineCount;
        y += pitch;
        i = end;
    }
    textHeight = lineCount > 0 ? (static_cast<float>(lineCount) - 1.0f) * pitch + h : 0.0f;
    float shift = 0.0f;
    const float free = 0.75f * size[1] - textHeight * 0.75f / 720.0f;
    if (verticalAlign == kMiddle) shift = free * 0.5f;
    if (verticalAlign == kBottom) shift = free;
    if (shift != 0.0f)
        for (sGuiVertex& vertex : vertices)
            vertex.y += shift;
}

float cGuiText::GetTextHeight() const {
    if (!font) return 0.0f;
    return multiline ? textHeight / 720.0f : static_cast<float>(font->GetLineHeight()) / 720.0f;
}

bool cGuiText::IsPrintable(char16_t character) const {
    return character == u' ' || (font && font->HasGlyph(character));
}

void cGuiText::SetCursorMode(int32_t mode) {
    cursorMode = mode;
    EnsureCursorNode();
    cursorNode->SetDissolve(mode == 2 ? 0.0f : 1.0f, false);
    if (mode != 2) SetCursorPosition(cursorIndex);
}

void cGuiText::SetCursorPosition(int32_t index) {
    cursorIndex = std::clamp(index, 0, static_cast<int32_t>(text.size()));
    cursorQuad.clear();
    if (!font) return;
    float x = cursorStartX;
    for (int32_t k = 0; k < cursorIndex; ++k)
        x += static_cast<float>(font->GetGlyph(text[static_cast<size_t>(k)]).advance) * fontScale;
    cursorX = x / 960.0f;
    // The glyph before the cursor (the first one at index 0; the blank one in an empty text).
    const sGlyph& glyph =
        text.empty() ? font->GetGlyph(u' ') : font->GetGlyph(text[static_cast<size_t>(std::max(cursorIndex - 1, 0))]);
    const float left = x + static_cast<float>(glyph.offset);
    const float right = cursorMode == 1 ? left + static_cast<float>(glyph.width) : left + 2.0f;
    const float top = 0.0f;
    const float bottom = font->GetLineHeight();
    auto at = [](float px, float py) {
        return sGuiVertex{px / 960.0f, 0.75f * py / 720.0f, 0.0f, 0xFFFFFFFFu, 0.0f, 0.0f};
    };
    cursorQuad = {at(left, bottom), at(left, top), at(right, bottom), at(right, top)};
    EnsureCursorNode();
    DrawCursor();
}

void cGuiText::SetDisabled(bool flag) {
    disabled = flag;
    ApplyStateColour(flag ? 3 : 0);
}

void cGuiText::ApplyStateColour(int32_t state) {
    cVector4 colour = disabled ? stateColours[3] : stateColours[state & 3];
    if (state == 1) {
        colour.x += 72.0f / 255.0f;
        colour.y += 72.0f / 255.0f;
        colour.z += 72.0f / 255.0f;
    }
    SetColor(colour.x, colour.y, colour.z, colour.w);
}

void cGuiText::SetStateColour(int32_t state, const cVector4& colour) {
    stateColours[state & 3] = colour;
}

void cGuiText::SetAlpha(float a) {
    const cVector4 colour = GetColor();
    SetColor(colour.x, colour.y, colour.z, a);
}

void cGuiText::SetColor(float r, float g, float b, float a) {
    cGuiElement::SetColor(r, g, b, a);
    if (cMaterial* shadow = GuiMaterial(shadowNode.Get())) shadow->GetColorBlock()->diffuse[3] = a * shadowColour.w;
    if (cMaterial* cursor = GuiMaterial(cursorNode.Get())) {
        float* diffuse = cursor->GetColorBlock()->diffuse;
        diffuse[0] = r;
        diffuse[1] = g;
        diffuse[2] = b;
        diffuse[3] = a;
    }
}

void cGuiText::SetSize(float w, float h) {
    cGuiElement::SetSize(w, h);
    Refresh();
}

void cGuiText::SetSelected(bool value) {
    cGuiElement* left = FindChild("__Active_Left_Icon");
    cGuiElement* right = FindChild("__Active_Right_Icon");
    if (left && right) {
        left->SetVisible(value);
        right->SetVisible(value);
    }
}

void cGuiText::AdjustHitRect(float& left, float& top, float& right, float& bottom) const {
    const float oldLeft = left;
    const float oldRight = right;
    const float w = textWidth / 960.0f;
    switch (align) {
    case kLeft:
        right = left + w + kHitMargin;
        break;
    case kCenter: {
        const float centre = (left + right) * 0.5f;
        left = centre - (w * 0.5f + kHitMargin);
        right = centre + (w * 0.5f + kHitMargin);
        break;
    }
    case kRight:
        left = right - w - kHitMargin;
        break;
    default:
        break;
    }
    const float t = GetTextHeight();
    if (verticalAlign == kTop) {
        bottom = top + t;
    } else if (verticalAlign == kMiddle) {
        const float centre = (top + bottom) * 0.5f;
        top = centre - t * 0.5f;
        bottom = centre + t * 0.5f;
    } else {
        top = bottom - t;
    }
    if (!fitHitRect) {
        left = oldLeft;
        right = oldRight;
    }
}

void cGuiText::WriteVertices(std::vector<sGuiVertex>& out) const {
    if (vertices.empty()) return;
    const cVector3 corner = GetCorner();
    const uint32_t rgba = GuiColor(color.x, color.y, color.z, color.w);
    for (const uint16_t index : indices) {
        const sGuiVertex& v = vertices[index];
        out.push_back({corner.x + v.x, corner.y * 0.75f + v.y, corner.z, rgba, v.u, v.v});
    }
}
