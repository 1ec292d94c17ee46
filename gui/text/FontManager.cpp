#include "gui/text/FontManager.h"

#include "script/ScriptContext.h"
#include "script/ScriptValue.h"

cFontManager::~cFontManager() = default;

void cFontManager::LoadFonts(const cString& scriptName, const cString& folderName, const cString& fontPathName) {
    script = scriptName;
    folder = folderName;
    fontPath = fontPathName;
    cScriptContext context;
    if (!context.Open(cScriptContext::kMaskBaseTable, kDataScriptLimits)) return;
    context.RunFileAll(scriptName, false);
    const cScriptValue table = context.Globals().Field("Fonts");
    cScriptValue key;
    cScriptValue value;
    for (bool more = table.First(key, value); more; more = table.Next(key, value)) {
        if (!key.IsString() || !value.IsTable()) continue;
        const cString name(key.ToString());
        const float scale = value.Field("scale_ratio").ToFloatOr(1.0f);
        const float alphaScale = value.Field("alphatexturescale").ToFloatOr(1.0f);
        const bool upper = value.Field("uppercase_only").ToBoolOr(false);
        cString data;
        cString gfx;
        cString alpha;
        const cScriptValue files = value.Field("datafiles").Index(1);
        files.Field("Data").ToStringOr(data, "");
        files.Field("GFX").ToStringOr(gfx, "");
        files.Field("AlphaTexture").ToStringOr(alpha, "white.tga");
        auto font = std::make_unique<cFont>(name, scale, alphaScale, upper);
        font->Load(folder, data, gfx, alpha, fontPath);
        fonts.push_back(std::move(font));
    }
    key.Release();
    value.Release();
    context.Close();
}

cFont* cFontManager::FindFont(const cString& name) const {
    for (const auto& font : fonts)
        if (font->GetName().EqualsNoCaseStr(name)) return font.get();
    return nullptr;
}

void cFontManager::ReloadFonts(const cString& folderName, const cString& fontPathName) {
    folder = folderName;
    fontPath = fontPathName;
    for (const auto& font : fonts)
        font->Reload(folderName, fontPathName);
}

void cFontManager::GetFontNames(std::vector<cString>& names) const {
    names.clear();
    for (const auto& font : fonts)
        names.push_back(font->GetName());
}

cFont* cFontManager::AddFont(std::unique_ptr<cFont> font) {
    fonts.push_back(std::move(font));
    return fonts.back().get();
}

cFontManager* GetFontManager() {
    return cFontManager::GetOrCreate();
}
