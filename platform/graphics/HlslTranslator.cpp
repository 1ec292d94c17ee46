#include "platform/graphics/HlslTranslator.h"

#include "platform/graphics/HlslTranslationFile.h"
#include "platform/graphics/SpirvInputReads.h"

// The packaged glslang is built with its HLSL front end; its headers show that part only with this.
#define ENABLE_HLSL 1

#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>
#include <spirv_cross/spirv_cross_c.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <regex>
#include <unordered_map>
#include <utility>

#include <unistd.h>

namespace platform {

namespace {

// glslang keeps process-wide tables; one initialisation serves every thread.
void InitialiseGlslang() {
    static std::once_flag once;
    std::call_once(once, [] { glslang::InitializeProcess(); });
}

// Semantics the HLSL front end does not take from Direct3D 9 code.
// VPOS, the one way a Direct3D 9 pixel shader reads its position, counts pixels from the top
// left with centres on integers; GL's fragment position (with the layer's upper-left clip
// control) has centres on halves. Every read of it moves back by half a pixel; a redeclaration
// of it stays as it is.
void ShiftPixelPositions(std::string& glsl) {
    const std::string name = "gl_FragCoord";
    const std::string shifted = "(gl_FragCoord - vec4(0.5, 0.5, 0.0, 0.0))";
    for (size_t at = glsl.find(name); at != std::string::npos; at = glsl.find(name, at)) {
        const size_t lineStart = glsl.rfind('\n', at) + 1; // npos + 1 is 0
        const size_t lineEnd = glsl.find('\n', at);
        const std::string_view line(glsl.data() + lineStart,
                                    (lineEnd == std::string::npos ? glsl.size() : lineEnd) - lineStart);
        if (line.find("in vec4 gl_FragCoord") != std::string_view::npos) {
            at += name.size();
            continue;
        }
        glsl.replace(at, name.size(), shifted);
        at += shifted.size();
    }
}

// The HLSL front end refuses a component write to a one-component vector ("INT.TexCoord1.x = ..."
// with TexCoord1 a float1), which Direct3D 9 code writes for a varying register holding one value.
// Such a varying is declared four wide instead: both stages see the same type, the value stays in
// its first component.
void WidenSingleValueVaryings(std::string& source) {
    // The library's regular expressions are slow (most of a second for a demo's shaders in the
    // sanitizer build): a text without the type cannot match.
    if (source.find("float1") == std::string::npos) return;
    static const std::regex single(R"(\bfloat1(\s+\w+\s*:\s*(TEXCOORD|COLOR)\d*\s*;))");
    source = std::regex_replace(source, single, "float4$1");
}

// Whether a line can hold a constant's declaration: it names one of the declaration's types and ends
// it with ';'. Only such lines go to the regular expression.
bool MayDeclareConstant(const std::string& line) {
    if (line.find(';') == std::string::npos) return false;
    for (const char* type : {"float", "half", "matrix", "vector"})
        if (line.find(type) != std::string::npos) return true;
    return false;
}

std::string Prelude(bool pixel) {
    return pixel ? "#define VPOS SV_Position\n#define DEPTH SV_Depth\n#define DEPTH0 SV_Depth\n" : "";
}

// A global float constant of the source, found by scanning declarations at file scope.
struct sDeclaration {
    std::string name;
    size_t end = 0;   // position of its ';'
    size_t start = 0; // position of its first character
    int32_t reg = -1; // its register clause, -1 for none
};

std::vector<sDeclaration> FindConstantDeclarations(const std::string& source) {
    std::vector<sDeclaration> found;
    static const std::regex kDeclaration(
        R"(^[ \t]*(?:uniform[ \t]+)?(?:(?:row_major|column_major)[ \t]+)?(?:float[1-4]?(?:x[1-4])?|half[1-4]?(?:x[1-4])?|matrix|vector)[ \t]+([A-Za-z_]\w*)[ \t]*(?:\[[^\]]*\])?[ \t]*(?::[ \t]*register[ \t]*\([ \t]*c(\d+)[ \t]*\))?[ \t]*;)",
        std::regex::multiline | std::regex::ECMAScript);
    int depth = 0;
    size_t lineStart = 0;
    for (size_t i = 0; i <= source.size(); ++i) {
        if (i < source.size() && source[i] != '\n') {
            if (source[i] == '{') ++depth;
            if (source[i] == '}') --depth;
            continue;
        }
        const int lineDepth = depth;
        const std::string line = source.substr(lineStart, i - lineStart);
        std::smatch match;
        // Depth counted up to the end of the line: a declaration line holds no braces.
        if (lineDepth == 0 && MayDeclareConstant(line) && std::regex_search(line, match, kDeclaration)) {
            sDeclaration declaration;
            declaration.name = match[1].str();
            declaration.start = lineStart + static_cast<size_t>(match.position(0));
            declaration.end = lineStart + static_cast<size_t>(match.position(0) + match.length(0)) - 1;
            declaration.reg = match[2].matched ? std::stoi(match[2].str()) : -1;
            found.push_back(declaration);
        }
        lineStart = i + 1;
    }
    return found;
}

struct sSpirv {
    std::vector<uint32_t> words;
    std::string errors;
};

bool CompileToSpirv(const std::string& source, const std::string& entry, bool pixel, sSpirv& out) {
    InitialiseGlslang();
    const EShLanguage stage = pixel ? EShLangFragment : EShLangVertex;
    glslang::TShader shader(stage);
    const char* text = source.c_str();
    shader.setStrings(&text, 1);
    shader.setEntryPoint(entry.c_str());
    shader.setSourceEntryPoint(entry.c_str());
    shader.setEnvInput(glslang::EShSourceHlsl, stage, glslang::EShClientVulkan, 100);
    shader.setEnvClient(glslang::EShClientVulkan, glslang::EShTargetVulkan_1_0);
    shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
    shader.setEnvTargetHlslFunctionality1();
    shader.setHlslIoMapping(true);
    shader.setAutoMapBindings(true);
    shader.setAutoMapLocations(true);
    const auto messages = static_cast<EShMessages>(EShMsgSpvRules | EShMsgVulkanRules | EShMsgReadHlsl |
                                                   EShMsgHlslLegalization | EShMsgHlslDX9Compatible);
    if (!shader.parse(GetDefaultResources(), 100, false, messages)) {
        out.errors = shader.getInfoLog();
        return false;
    }
    glslang::TProgram program;
    program.addShader(&shader);
    if (!program.link(messages) || !program.mapIO()) {
        out.errors = program.getInfoLog();
        return false;
    }
    glslang::SpvOptions options;
    options.disableOptimizer = false;
    options.optimizeSize = false;
    options.validate = false;
    spv::SpvBuildLogger logger;
    glslang::GlslangToSpv(*program.getIntermediate(stage), out.words, &logger, &options);
    if (out.words.empty()) {
        out.errors = logger.getAllMessages();
        return false;
    }
    return true;
}

std::string NormalSemantic(const char* semantic) {
    std::string name = semantic ? semantic : "";
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name.empty() || !std::isdigit(static_cast<unsigned char>(name.back()))) name += '0';
    return name;
}

void SplitSemantic(const std::string& semantic, std::string& base, uint32_t& index) {
    size_t digits = semantic.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(semantic[digits - 1])))
        --digits;
    base = semantic.substr(0, digits);
    index = digits < semantic.size() ? static_cast<uint32_t>(std::stoul(semantic.substr(digits))) : 0;
}

struct sCross {
    sShaderCode code;
    std::string listing;
    // Members of the constant buffer the stage reads.
    std::vector<std::string> readConstants;
    std::string errors;
};

class cSpvcContext {
public:
    cSpvcContext() { spvc_context_create(&context); }
    ~cSpvcContext() {
        if (context) spvc_context_destroy(context);
    }
    cSpvcContext(const cSpvcContext&) = delete;
    cSpvcContext& operator=(const cSpvcContext&) = delete;
    spvc_context Get() const { return context; }

private:
    spvc_context context = nullptr;
};

// With findReads the translation only learns which constants the stage reads: every declared
// constant still lies in the buffer then, so the register file's size is not checked yet.
bool CrossCompile(const sSpirv& spirv, bool pixel, sCross& out, bool findReads = false) {
    cSpvcContext context;
    spvc_parsed_ir ir = nullptr;
    spvc_compiler compiler = nullptr;
    if (!context.Get() ||
        spvc_context_parse_spirv(context.Get(), spirv.words.data(), spirv.words.size(), &ir) != SPVC_SUCCESS ||
        spvc_context_create_compiler(context.Get(), SPVC_BACKEND_GLSL, ir, SPVC_CAPTURE_MODE_TAKE_OWNERSHIP,
                                     &compiler) != SPVC_SUCCESS) {
        out.errors = context.Get() ? spvc_context_get_last_error_string(context.Get()) : "no SPIRV-Cross context";
        return false;
    }
    spvc_compiler_build_combined_image_samplers(compiler);
    spvc_resources resources = nullptr;
    spvc_compiler_create_shader_resources(compiler, &resources);
    const spvc_reflected_resource* list = nullptr;
    size_t count = 0;

    // The constant buffer becomes the register file.
    spvc_resources_get_resource_list_for_type(resources, SPVC_RESOURCE_TYPE_UNIFORM_BUFFER, &list, &count);
    for (size_t i = 0; i < count; ++i) {
        const spvc_type type = spvc_compiler_get_type_handle(compiler, list[i].base_type_id);
        size_t size = 0;
        spvc_compiler_get_declared_struct_size(compiler, type, &size);
        out.code.registerCount = std::max<uint32_t>(out.code.registerCount, static_cast<uint32_t>((size + 15) / 16));
        const unsigned members = spvc_type_get_num_member_types(type);
        for (unsigned m = 0; m < members; ++m) {
            unsigned offset = 0;
            size_t memberSize = 0;
            spvc_compiler_type_struct_member_offset(compiler, type, m, &offset);
            spvc_compiler_get_declared_struct_member_size(compiler, type, m, &memberSize);
            const char* name = spvc_compiler_get_member_name(compiler, list[i].base_type_id, m);
            out.code.constants.push_back(
                {name ? name : "", offset / 16, static_cast<uint32_t>(std::max<size_t>((memberSize + 15) / 16, 1))});
        }
        const spvc_buffer_range* ranges = nullptr;
        size_t rangeCount = 0;
        spvc_compiler_get_active_buffer_ranges(compiler, list[i].id, &ranges, &rangeCount);
        for (size_t r = 0; r < rangeCount; ++r)
            if (ranges[r].index < members) {
                const char* name = spvc_compiler_get_member_name(compiler, list[i].base_type_id, ranges[r].index);
                out.readConstants.push_back(name ? name : "");
            }
        spvc_compiler_flatten_buffer_block(compiler, list[i].id);
        spvc_compiler_set_name(compiler, list[i].id, pixel ? "vd_pc" : "vd_vc");
        spvc_compiler_set_name(compiler, list[i].base_type_id, pixel ? "vd_pc" : "vd_vc");
    }
    if (count > 1 || (!findReads && out.code.registerCount > kConstantRegisterCount)) {
        out.errors = "constants beyond the register file";
        return false;
    }

    // Samplers by register.
    const spvc_combined_image_sampler* combined = nullptr;
    size_t combinedCount = 0;
    spvc_compiler_get_combined_image_samplers(compiler, &combined, &combinedCount);
    const auto nameSampler = [&](spvc_variable_id id, spvc_variable_id bindingOf) {
        const unsigned reg = spvc_compiler_get_decoration(compiler, bindingOf, SpvDecorationBinding);
        if (reg >= 16) return false;
        const char* original = spvc_compiler_get_name(compiler, bindingOf);
        out.code.samplers.push_back({original ? original : "", reg});
        const std::string name = (pixel ? "vd_s" : "vd_vs") + std::to_string(reg);
        spvc_compiler_set_name(compiler, id, name.c_str());
        return true;
    };
    spvc_resources_get_resource_list_for_type(resources, SPVC_RESOURCE_TYPE_SAMPLED_IMAGE, &list, &count);
    for (size_t i = 0; i < count; ++i)
        if (!nameSampler(list[i].id, list[i].id)) {
            out.errors = "a sampler beyond register 15";
            return false;
        }
    for (size_t i = 0; i < combinedCount; ++i)
        if (!nameSampler(combined[i].combined_id, combined[i].image_id)) {
            out.errors = "a sampler beyond register 15";
            return false;
        }

    // Inputs and outputs by semantic.
    spvc_resources_get_resource_list_for_type(resources, SPVC_RESOURCE_TYPE_STAGE_INPUT, &list, &count);
    for (size_t i = 0; i < count; ++i) {
        const std::string semantic =
            NormalSemantic(spvc_compiler_get_decoration_string(compiler, list[i].id, SpvDecorationUserSemantic));
        std::string base;
        uint32_t index = 0;
        SplitSemantic(semantic, base, index);
        if (!pixel) {
            const int32_t location = AttributeLocation(static_cast<uint32_t>(UsageOfSemantic(base)), index);
            if (location < 0) {
                out.errors = "vertex input " + semantic + " has no attribute location";
                return false;
            }
            spvc_compiler_set_decoration(compiler, list[i].id, SpvDecorationLocation, static_cast<unsigned>(location));
            spvc_compiler_set_name(compiler, list[i].id, ("vd_in_" + semantic).c_str());
            continue;
        }
        spvc_compiler_set_name(compiler, list[i].id, ("vd_" + semantic).c_str());
        if (base == "TEXCOORD" || base == "COLOR") {
            const spvc_type type = spvc_compiler_get_type_handle(compiler, list[i].type_id);
            const unsigned width = std::clamp(spvc_type_get_vector_size(type), 1u, 4u);
            // As a Direct3D 9 listing: the components the code reads, no line for an input it never reads.
            const uint32_t read = SpirvInputReadMask(spirv.words, list[i].id, width);
            if (!read) continue;
            std::string components;
            for (uint32_t c = 0; c < 4; ++c)
                if (read >> c & 1) components += "xyzw"[c];
            const std::string lower = base == "TEXCOORD" ? "texcoord" : "color";
            out.listing +=
                "    dcl_" + lower + std::to_string(index) + " v" + std::to_string(i) + "." + components + "\n";
        }
    }
    spvc_resources_get_resource_list_for_type(resources, SPVC_RESOURCE_TYPE_STAGE_OUTPUT, &list, &count);
    for (size_t i = 0; i < count && !pixel; ++i) {
        const std::string semantic =
            NormalSemantic(spvc_compiler_get_decoration_string(compiler, list[i].id, SpvDecorationUserSemantic));
        spvc_compiler_set_name(compiler, list[i].id, ("vd_" + semantic).c_str());
    }

    spvc_compiler_options options = nullptr;
    spvc_compiler_create_compiler_options(compiler, &options);
    spvc_compiler_options_set_uint(options, SPVC_COMPILER_OPTION_GLSL_VERSION, 330);
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ES, SPVC_FALSE);
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_SEPARATE_SHADER_OBJECTS, SPVC_FALSE);
    spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ENABLE_420PACK_EXTENSION, SPVC_FALSE);
    spvc_compiler_install_compiler_options(compiler, options);
    const char* glsl = nullptr;
    if (spvc_compiler_compile(compiler, &glsl) != SPVC_SUCCESS || !glsl) {
        out.errors = spvc_context_get_last_error_string(context.Get());
        return false;
    }
    out.code.glsl = glsl;
    // A dynamic index into the flattened constant array comes out as "uint(i) * 1 + 46": GLSL 3.30
    // has no implicit int-to-uint conversion, so the literals must be unsigned.
    static const std::regex unsignedIndex(R"((uint\([^()]*\)) \* (\d+) \+ (\d+)\])");
    if (out.code.glsl.find("uint(") != std::string::npos)
        out.code.glsl = std::regex_replace(out.code.glsl, unsignedIndex, "$1 * $2u + $3u]");
    out.code.pixel = pixel;
    if (!pixel) {
        // Direct3D 9 puts pixel centres on integer coordinates: move every position by half a pixel.
        const size_t close = out.code.glsl.rfind('}');
        if (close == std::string::npos) {
            out.errors = "no main in the translation";
            return false;
        }
        // The position output (POSITION or SV_Position) becomes GL's; a Direct3D 9 POSITION output
        // arrives as an ordinary varying and is copied.
        std::string tail;
        const std::string positionOut = "out vec4 vd_POSITION0;";
        if (const size_t at = out.code.glsl.find(positionOut); at != std::string::npos) {
            out.code.glsl.erase(at, 4); // a plain global of the stage
            tail += "    gl_Position = vd_POSITION0;\n";
        }
        // Direct3D 9 applies the user clip planes to a shader's clip-space position by itself; GL
        // clips only by the distances the stage writes. Without them the mirror views drew what
        // lies under the water (the sea floor showed in the sea's reflection). A plane that is not
        // enabled is ignored, so every stage writes all six.
        tail += "    for (int vd_i = 0; vd_i < 6; ++vd_i) gl_ClipDistance[vd_i] = dot(gl_Position, vd_clipPlanes[vd_i]);\n";
        tail += "    gl_Position.xy += vd_halfPixel.xy * gl_Position.w;\n";
        out.code.glsl.insert(out.code.glsl.rfind('}'), tail);
        const size_t afterVersion = out.code.glsl.find('\n') + 1;
        out.code.glsl.insert(afterVersion,
                             "uniform vec4 vd_halfPixel;\nuniform vec4 vd_clipPlanes[6];\nout float gl_ClipDistance[6];\n");
    } else {
        ShiftPixelPositions(out.code.glsl);
    }
    out.listing += out.code.glsl;
    return true;
}

struct sCacheEntry {
    sHlslResult result;
};

std::mutex cacheMutex;
std::unordered_map<uint64_t, sHlslResult> cache;
uint64_t cacheHits = 0;
bool recording = false;
std::vector<sHlslTranslation> recorded;

uint64_t Hash(std::string_view source, std::string_view entry, bool pixel) {
    // FNV-1a over the three parts, kept apart by separators that cannot appear in an entry name.
    uint64_t hash = 0xcbf29ce484222325ull;
    const auto mix = [&hash](std::string_view part) {
        for (const char c : part) {
            hash ^= static_cast<uint8_t>(c);
            hash *= 0x100000001b3ull;
        }
        hash ^= 0xFF;
        hash *= 0x100000001b3ull;
    };
    mix(pixel ? "ps" : "vs");
    mix(entry);
    mix(source);
    return hash;
}

sHlslResult Translate(std::string_view sourceView, std::string_view entryView, bool pixel) {
    sHlslResult result;
    const std::string entry(entryView);
    std::string source = Prelude(pixel) + std::string(sourceView);
    WidenSingleValueVaryings(source);

    const std::vector<sDeclaration> declarations = FindConstantDeclarations(source);
    const bool unplaced =
        std::any_of(declarations.begin(), declarations.end(), [](const sDeclaration& d) { return d.reg < 0; });
    sSpirv spirv;
    sCross cross;
    if (!CompileToSpirv(source, entry, pixel, spirv)) {
        result.errors = spirv.errors;
        return result;
    }
    if (unplaced) {
        // First translation: which constants does the stage read? Those without a register get
        // the next free ones in order of declaration; unread ones leave the constant file.
        if (!CrossCompile(spirv, pixel, cross, true)) {
            result.errors = cross.errors;
            return result;
        }
        int32_t next = 0;
        for (const sDeclaration& d : declarations)
            if (d.reg >= 0)
                for (const sShaderConstant& c : cross.code.constants)
                    if (c.name == d.name) next = std::max<int32_t>(next, static_cast<int32_t>(c.reg + c.count));
        std::vector<std::pair<size_t, std::string>> edits; // position, inserted text
        for (const sDeclaration& d : declarations) {
            if (d.reg >= 0) continue;
            const bool read =
                std::find(cross.readConstants.begin(), cross.readConstants.end(), d.name) != cross.readConstants.end();
            const auto constant = std::find_if(cross.code.constants.begin(), cross.code.constants.end(),
                                               [&](const sShaderConstant& c) { return c.name == d.name; });
            if (read && constant != cross.code.constants.end()) {
                edits.emplace_back(d.end, " : register(c" + std::to_string(next) + ")");
                next += static_cast<int32_t>(constant->count);
            } else {
                edits.emplace_back(d.start, "static ");
            }
        }
        std::sort(edits.begin(), edits.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [position, text] : edits)
            source.insert(position, text);
        spirv = {};
        cross = {};
        if (!CompileToSpirv(source, entry, pixel, spirv)) {
            result.errors = spirv.errors;
            return result;
        }
    }
    if (!CrossCompile(spirv, pixel, cross)) {
        result.errors = cross.errors;
        return result;
    }
    result.ok = true;
    result.code = WriteShaderCode(cross.code);
    result.listing = std::move(cross.listing);
    return result;
}

// The folder of kept translations, VARDECK_SHADER_CACHE unless one was set; empty for none. Read
// under cacheMutex.
std::string keptFolder;
bool keptFolderChosen = false;

std::string KeptFolder() {
    std::lock_guard lock(cacheMutex);
    if (!keptFolderChosen) {
        const char* named = std::getenv("VARDECK_SHADER_CACHE");
        keptFolder = named ? named : "";
        keptFolderChosen = true;
    }
    return keptFolder;
}

std::string KeptFileName(const std::string& folder, uint64_t key) {
    char name[32];
    std::snprintf(name, sizeof name, "/hlsl-%016llx", static_cast<unsigned long long>(key));
    return folder + name;
}

// A translation far larger than any shader's is not one of ours.
constexpr std::streamoff kLargestKeptFile = 16 << 20;

// The kept translation of key, if the folder has a whole one under that key; a file that does not
// parse, or holds another key, is passed over and translated anew.
bool ReadKept(const std::string& folder, uint64_t key, sHlslResult& result) {
    if (folder.empty()) return false;
    std::ifstream file(KeptFileName(folder, key), std::ios::binary | std::ios::ate);
    if (!file) return false;
    const std::streamoff size = file.tellg();
    if (size <= 0 || size > kLargestKeptFile) return false;
    std::string text(static_cast<size_t>(size), '\0');
    file.seekg(0);
    if (!file.read(text.data(), size)) return false;
    sHlslTranslation kept;
    if (!ParseHlslTranslationFile(text, kept) || kept.key != key) return false;
    result = std::move(kept.result);
    return true;
}

// Written under a name of this process's own and then renamed, so that another process reading the
// folder meanwhile finds the whole file or none. A folder that cannot be written only costs the
// next process the translation.
void WriteKept(const std::string& folder, uint64_t key, const sHlslResult& result) {
    if (folder.empty()) return;
    const std::string name = KeptFileName(folder, key);
    const std::string part = name + "." + std::to_string(getpid()) + ".part";
    {
        std::ofstream file(part, std::ios::binary | std::ios::trunc);
        if (!file) return;
        file << HlslTranslationFileText({key, result});
        if (!file.flush()) {
            file.close();
            std::remove(part.c_str());
            return;
        }
    }
    if (std::rename(part.c_str(), name.c_str()) != 0) std::remove(part.c_str());
}

} // namespace

sHlslResult TranslateHlsl(std::string_view source, std::string_view entry, std::string_view profile) {
    const bool pixel = profile.substr(0, 2) == "ps";
    const uint64_t key = Hash(source, entry, pixel);
    {
        std::lock_guard lock(cacheMutex);
        if (const auto found = cache.find(key); found != cache.end()) {
            ++cacheHits;
            return found->second;
        }
    }
    // A kept translation is not a hit of this process's cache: the counts that tests read stay
    // those of the process alone.
    const std::string folder = KeptFolder();
    sHlslResult result;
    const bool kept = ReadKept(folder, key, result);
    if (!kept) result = Translate(source, entry, pixel);
    bool added = false;
    {
        std::lock_guard lock(cacheMutex);
        added = cache.emplace(key, result).second;
        if (added && recording) recorded.push_back({key, result});
    }
    if (added && !kept) WriteKept(folder, key, result);
    return result;
}

void SetHlslKeptFolder(std::string folder) {
    std::lock_guard lock(cacheMutex);
    keptFolder = std::move(folder);
    keptFolderChosen = true;
}

void RecordHlslTranslations(bool on) {
    std::lock_guard lock(cacheMutex);
    recording = on;
    if (!on) recorded.clear();
}

std::vector<sHlslTranslation> TakeRecordedHlslTranslations() {
    std::lock_guard lock(cacheMutex);
    return std::exchange(recorded, {});
}

void AddHlslTranslation(const sHlslTranslation& translation) {
    std::lock_guard lock(cacheMutex);
    cache.emplace(translation.key, translation.result);
}

uint64_t HlslCacheHits() {
    std::lock_guard lock(cacheMutex);
    return cacheHits;
}

void ClearHlslCache() {
    std::lock_guard lock(cacheMutex);
    cache.clear();
    cacheHits = 0;
}

} // namespace platform
