// cRenderer's shader compilation: HLSL through the layer's translator, the listing dumps under
// "shaderfx/debug/", and the pixel stage's input-component analysis.
#include "render/Renderer.h"

#include "core/DebugLog.h"

#include "files/FileArchive.h"
#include "files/FileSystem.h"
#include "platform/graphics/HlslTranslator.h"

using namespace platform;

namespace {

constexpr uint32_t kTexcoordMasks = 10;
constexpr uint32_t kColorMasks = 2;

// Replaces the dump file; a dump that cannot be written is skipped.
void WriteDump(const cString& name, const char* extension, const std::string& listing) {
    cFileSystem* files = GetFileSystem();
    if (!files) return;
    cRefPtr<cFile> file;
    cString path("shaderfx/debug/");
    path.Append(name);
    path.Append(cString(extension));
    file.Attach(files->OpenFile(path, cFileArchive::kModeWrite));
    if (file) file->Write(listing.data(), static_cast<uint32_t>(listing.size()));
}

// Finds each "word" line and ors its components into masks[register].
void ReadMasks(const std::string& listing, const std::string& word, size_t operandAt, uint32_t* masks, uint32_t count) {
    for (size_t at = listing.find(word); at != std::string::npos; at = listing.find(word, at)) {
        const size_t lineEnd = listing.find('\n', at);
        if (lineEnd == std::string::npos) return; // a last line without a break ends the analysis
        uint32_t reg = 0;
        for (size_t i = at + word.size(); i < lineEnd && listing[i] >= '0' && listing[i] <= '9' && reg < 1000; ++i)
            reg = reg * 10 + static_cast<uint32_t>(listing[i] - '0');
        if (reg < count && at + operandAt <= lineEnd) {
            const std::string operand = listing.substr(at + operandAt, lineEnd - at - operandAt);
            uint32_t mask = 0;
            for (const char c : operand)
                mask |= c == 'x' ? 1 : c == 'y' ? 2 : c == 'z' ? 4 : c == 'w' ? 8 : 0;
            masks[reg] |= mask ? mask : 15;
        }
        at = lineEnd + 1;
    }
}

} // namespace

uint32_t cRenderer::PixelShaderFlags(const cString& name) {
    return std::string_view(name.CStr()).find("shore") != std::string_view::npos ? 0 : kPixelShaderFlags;
}

void cRenderer::ReadInputMasks(const std::string& listing, uint32_t* texcoordMasks, uint32_t* colorMasks) {
    ReadMasks(listing, "dcl_texcoord", 14, texcoordMasks, kTexcoordMasks);
    ReadMasks(listing, "dcl_color", 11, colorMasks, kColorMasks);
}

HRESULT cRenderer::CompileVertexShader(const cString& name, const char* profile, const char* text,
                                       cGraphicsShader** out) {
    const sHlslResult compiled = TranslateHlsl(text ? text : "", "main", profile ? profile : "vs_3_0");
    if (!compiled.ok) {
        DebugPrintf("shader %s: the vertex shader does not compile: %s\n", name.CStr(), compiled.errors.c_str());
        return D3DERR_INVALIDCALL;
    }
    WriteDump(name, ".vsa", compiled.listing);
    if (!device) return D3DERR_INVALIDCALL;
    return device->CreateVertexShader(compiled.code.data(), static_cast<uint32_t>(compiled.code.size()), out);
}

HRESULT cRenderer::CompilePixelShader(const cString& name, const char* profile, const char* text, cGraphicsShader** out,
                                      uint32_t* texcoordMasks, uint32_t* colorMasks) {
    // The helper library's flags (PixelShaderFlags) do not change the translation.
    const sHlslResult compiled = TranslateHlsl(text ? text : "", "main", profile ? profile : "ps_3_0");
    if (!compiled.ok) {
        DebugPrintf("shader %s: the pixel shader does not compile: %s\n", name.CStr(), compiled.errors.c_str());
        return D3DERR_INVALIDCALL;
    }
    const HRESULT result =
        device ? device->CreatePixelShader(compiled.code.data(), static_cast<uint32_t>(compiled.code.size()), out)
               : D3DERR_INVALIDCALL;
    if (texcoordMasks && colorMasks) {
        const bool final = texcoordMasks[0] == kFinalCompileMark;
        WriteDump(name, final ? ".psa2" : ".psa1", compiled.listing);
        if (!final) ReadInputMasks(compiled.listing, texcoordMasks, colorMasks);
    }
    return result;
}
