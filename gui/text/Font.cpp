#include "gui/text/Font.h"

#include "files/FileSystem.h"
#include "render/Texture.h"
#include "render/TextureManager.h"

#include <cmath>
#include <cstring>

namespace {

// Glyph pages and alpha textures come through the texture manager.
cTexture* LoadTexture(const cString& name) {
    return LoadManagedTexture(name);
}

uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

float F32(const uint8_t* p) {
    float value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

} // namespace

cFont::cFont(const cString& name, float scaleRatio, float alphaTextureScale, bool uppercaseOnly)
    : name(name), scaleRatio(scaleRatio), alphaTextureScale(alphaTextureScale), uppercaseOnly(uppercaseOnly) {
    BuildBuiltInGlyphs();
}

cFont::~cFont() {
    ReleaseTextures();
}

void cFont::ReleaseTextures() {
    ReleaseRef(texture);
    ReleaseRef(alphaTexture);
}

int32_t cFont::Scale(int32_t value, float ratio, int32_t low, int32_t high) {
    const double scaled = static_cast<double>(value) * static_cast<double>(ratio);
    if (std::isnan(scaled)) return 0;
    if (scaled <= low) return low;
    if (scaled >= high) return high;
    return static_cast<int32_t>(scaled);
}

bool cFont::Load(const cString& folderName, const cString& dataName, const cString& gfxName, const cString& alphaName,
                 const cString& path) {
    folder = folderName;
    fontPath = path;
    data = dataName;
    gfx = gfxName;
    alphaTextureName = alphaName;
    ReleaseTextures();
    glyphs.clear();
    lineHeight = 0;

    cString textureName = folder;
    textureName.Append(fontPath);
    textureName.Append(gfx);
    texture = LoadTexture(textureName);
    cString alphaFile;
    if (alphaTextureName.Length() > 0) {
        alphaFile = folder;
        alphaFile.Append(alphaTextureName);
    } else {
        alphaFile = cString("white.tga");
    }
    alphaTexture = LoadTexture(alphaFile);

    cString dataFile = folder;
    dataFile.Append(fontPath);
    dataFile.Append(data);
    bool read = false;
    if (cFileSystem* fileSystem = GetFileSystem()) {
        cString found = dataFile;
        fileSystem->FindFile(found);
        uint32_t size = 0;
        if (uint8_t* bytes = fileSystem->ReadWholeFile(found, &size)) {
            read = ParseGlyphData(bytes, size);
            fileSystem->FreeFileData(bytes);
        }
    }
    BuildBuiltInGlyphs();
    return read;
}

bool cFont::Reload(const cString& folderName, const cString& path) {
    if (folder.EqualsNoCaseStr(folderName) && fontPath.EqualsNoCaseStr(path)) return true;
    const cString dataName = data;
    const cString gfxName = gfx;
    const cString alphaName = alphaTextureName;
    return Load(folderName, dataName, gfxName, alphaName, path);
}

bool cFont::ParseGlyphData(const uint8_t* bytes, size_t size) {
    glyphs.clear();
    lineHeight = 0;
    if (size < kHeaderSize) return false;
    const uint32_t count =
        static_cast<uint32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16) | static_cast<uint32_t>(bytes[3]) << 24;
    // The count is checked against the bytes that follow before anything is read.
    if (count > (size - kHeaderSize) / kRecordSize) return false;
    lineHeight = static_cast<int16_t>(Scale(static_cast<int16_t>(U16(bytes + 4)), scaleRatio, -32768, 32767));
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* record = bytes + kHeaderSize + static_cast<size_t>(i) * kRecordSize;
        const uint16_t code = U16(record);
        if (glyphs.count(code)) continue; // the first record of a code wins
        sGlyph glyph;
        glyph.top = F32(record + 2);
        glyph.left = F32(record + 6);
        glyph.bottom = F32(record + 10);
        glyph.right = F32(record + 14);
        glyph.offset = static_cast<int16_t>(U16(record + 18));
        glyph.advance = static_cast<uint16_t>(Scale(U16(record + 20), scaleRatio, 0, 65535));
        glyph.width = static_cast<uint16_t>(Scale(U16(record + 22), scaleRatio, 0, 65535));
        glyph.texture = texture;
        glyph.alphaTexture = alphaTexture;
        glyphs.emplace(code, glyph);
    }
    BuildBuiltInGlyphs();
    return true;
}

void cFont::BuildBuiltInGlyphs() {
    empty = sGlyph{};
    empty.texture = texture;
    empty.alphaTexture = alphaTexture;
    blank = empty;
    blank.advance = static_cast<uint16_t>(lineHeight > 0 ? lineHeight / 4 : 0);
    // A file without the missing-glyph record draws unknown codes as nothing.
    const auto found = glyphs.find(kMissingCode);
    missing = found != glyphs.end() ? found->second : empty;
}

const sGlyph& cFont::GetGlyph(uint16_t code) const {
    if (code == 10 || code == 32) return blank;
    if (code == 13) return empty;
    const auto found = glyphs.find(code);
    return found != glyphs.end() ? found->second : missing;
}
