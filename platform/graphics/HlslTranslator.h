#pragma once
// The shader compiler of the helper library: Direct3D 9 style HLSL (shader model 2 and 3) to the
// layer's compiled format (ShaderCode.h), through glslang's HLSL front end (dx9 compatible, to
// Vulkan SPIR-V, legalised by the optimizer) and SPIRV-Cross (GLSL 330, the constant buffer
// flattened into the 256-register file).
//
// Before compiling, a small prelude maps Direct3D 9 semantics the front end does not know:
// POSITION outputs of the vertex stage and VPOS become SV_Position, DEPTH becomes SV_Depth. VPOS
// reads count pixels from the top left with centres on integers, as Direct3D 9's do.
// Float constants with a register clause keep it. Those without one get registers the way
// Direct3D 9's compiler gives them: only when the stage reads them, in order of declaration,
// after the registers taken already; a first translation finds which are read, a second one
// writes the registers out.
//
// Translations are kept in a process-wide cache keyed by a hash of the stage, entry point and
// source, so a shader text met again costs a lookup. When the environment names a folder in
// VARDECK_SHADER_CACHE, a translation the cache lacks is looked up there first (a file a
// translation, HlslTranslationFile.h) and one made is written there, so that the processes of one
// build share their work: test.sh makes one for each run of the suite. A folder must hold the
// translations of one build only (the key does not cover the translator's own code).
#include "platform/graphics/ShaderCode.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct sHlslResult {
    bool ok = false;
    std::vector<uint8_t> code; // the compiled format
    // The layer's listing: a "dcl_texcoordN vN.mask" / "dcl_colorN vN.mask" line per input the
    // pixel stage reads, the mask naming the components its code reads, then the GLSL.
    std::string listing;
    std::string errors;
};

// Translates source; profile names the stage ("vs_*" or "ps_*").
sHlslResult TranslateHlsl(std::string_view source, std::string_view entry, std::string_view profile);

// The cache: lookups that found a translation, and emptying it (benchmarks and tests).
uint64_t HlslCacheHits();
void ClearHlslCache();
// The folder of kept translations from now on, in place of VARDECK_SHADER_CACHE's; empty for none.
void SetHlslKeptFolder(std::string folder);

// A translation as the cache holds it, under the hash of its stage, entry point and source.
struct sHlslTranslation {
    uint64_t key = 0;
    sHlslResult result;
};
// While on, the translations this process makes (those the cache did not hold) are kept, for a
// process that forks others to hand them the translations of the ones before (the test runner):
// it adds them to its own cache, which the next forks inherit. Turning it off forgets them.
void RecordHlslTranslations(bool on);
std::vector<sHlslTranslation> TakeRecordedHlslTranslations();
void AddHlslTranslation(const sHlslTranslation& translation);

} // namespace platform
