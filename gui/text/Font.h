#pragma once
// A font: the glyph records of its glyph data file, keyed by UTF-16 code unit, with the glyph and
// alpha textures they are cut from and the line height. Sizes are pixels of the 960 x 720
// reference screen.
#include "core/String.h"

#include <cstddef>
#include <cstdint>
#include <map>

class cTexture;

struct sGlyph {
    float top = 0.0f;
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    int16_t offset = 0;
    uint16_t advance = 0;
    uint16_t width = 0;
    cTexture* texture = nullptr;
    cTexture* alphaTexture = nullptr;
};

class cFont {
public:
    // One record of a glyph data file; the file starts with a 4-byte count and a 2-byte line height.
    static constexpr size_t kRecordSize = 24;
    static constexpr size_t kHeaderSize = 6;
    // The glyph drawn for codes the font lacks.
    static constexpr uint16_t kMissingCode = 145;

    cFont(const cString& name, float scaleRatio, float alphaTextureScale, bool uppercaseOnly);
    ~cFont();
    cFont(const cFont&) = delete;
    cFont& operator=(const cFont&) = delete;

    // Loads the textures folder + fontPath + gfx and the alpha texture, then the glyph data file
    // folder + fontPath + data. False when the data file is missing or malformed (the font is then
    // empty, and every code draws as the empty glyph).
    bool Load(const cString& folder, const cString& data, const cString& gfx, const cString& alphaTexture,
              const cString& fontPath);
    // Loads again from another folder or font path; the same ones (in any case) change nothing.
    bool Reload(const cString& folder, const cString& fontPath);
    // Reads glyph records from the bytes of a glyph data file; false, with no records, when the
    // header's count does not fit the size.
    bool ParseGlyphData(const uint8_t* data, size_t size);

    // The blank glyph for line feed and blank, the empty one for carriage return, else the code's
    // record, else the missing glyph.
    const sGlyph& GetGlyph(uint16_t code) const;
    bool HasGlyph(uint16_t code) const { return glyphs.count(code) != 0; }
    size_t GlyphCount() const { return glyphs.size(); }

    const cString& GetName() const { return name; }
    int16_t GetLineHeight() const { return lineHeight; }
    float GetScaleRatio() const { return scaleRatio; }
    float GetAlphaTextureScale() const { return alphaTextureScale; }
    bool IsUppercaseOnly() const { return uppercaseOnly; }
    cTexture* GetTexture() const { return texture; }
    cTexture* GetAlphaTexture() const { return alphaTexture; }
    const cString& GetFolder() const { return folder; }
    const cString& GetFontPath() const { return fontPath; }

    // value * scale_ratio truncated toward zero into 16 bits; NaN gives 0, out-of-range values
    // saturate.
    static int32_t Scale(int32_t value, float ratio, int32_t low, int32_t high);

private:
    void BuildBuiltInGlyphs();
    void ReleaseTextures();

    cString name;
    float scaleRatio;
    float alphaTextureScale;
    bool uppercaseOnly;
    cString data;
    cString gfx;
    cString alphaTextureName;
    cString folder;
    cString fontPath;
    std::map<uint16_t, sGlyph> glyphs;
    int16_t lineHeight = 0;
    cTexture* texture = nullptr;
    cTexture* alphaTexture = nullptr;
    sGlyph blank;
    sGlyph missing;
    sGlyph empty;
};
