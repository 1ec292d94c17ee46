#include "media/SoundParameters.h"

#include "core/text/StreamLexer.h"
#include "files/FileRef.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

float ReadFloatOrZero(cTextTokenizer& lexer) {
    bool ok = true;
    const float value = lexer.ReadFloat(ok);
    // A word that is no number is left for the next key (and then skipped as no key).
    return ok ? value : 0.0f;
}

} // namespace

const sSoundEventParameter* FindEventParameter(const std::vector<sSoundEventParameter>& list, const char* name) {
    if (list.empty()) return nullptr;
    for (const sSoundEventParameter& parameter : list)
        if (parameter.name.EqualsNoCase(name)) return &parameter;
    return &list.front();
}

void ParseSoundDef(const char* name, sSoundParameters& params) {
    cFileRef file(name, kLexerOpenMode);
    cTextTokenizer lexer(file.Get(), nullptr, name);
    for (;;) {
        const std::string word = lexer.NextToken();
        if (word.empty() && !lexer.IsQuoted()) break;
        lexer.Accept();
        const cString key(word.c_str());
        if (key.EqualsNoCase("3D")) {
            params.mode = 1;
        } else if (key.EqualsNoCase("2D")) {
            params.mode = 0;
        } else if (key.EqualsNoCase("Vol") || key.EqualsNoCase("Volume")) {
            params.volume = ReadFloatOrZero(lexer);
        } else if (key.EqualsNoCase("Pitch")) {
            const float pitch = ReadFloatOrZero(lexer);
            // A pitch of 0 (or not a number) would give the sample no frequency and no end.
            params.pitch = (pitch == 0.0f || std::isnan(pitch)) ? 1.0f : pitch;
        } else if (key.EqualsNoCase("FreqRndHz")) {
            params.frequencyRandomisation = ReadFloatOrZero(lexer);
        } else if (key.EqualsNoCase("VolRnd")) {
            params.volumeRandomisation = ReadFloatOrZero(lexer);
        } else if (key.EqualsNoCase("Linear")) {
            params.linear = true;
        } else if (key.EqualsNoCase("Loop")) {
            params.loop = true;
        } else if (key.EqualsNoCase("LoopPointsMillisec")) {
            params.loop = true;
            params.hasLoopPoints = true;
            params.loopStart = ReadFloatOrZero(lexer);
            params.loopEnd = ReadFloatOrZero(lexer);
        } else if (key.EqualsNoCase("StopAtLoopEnd")) {
            params.stopAtLoopEnd = true;
        } else if (key.EqualsNoCase("StopAtSampleEnd")) {
            params.stopAtSampleEnd = true;
        } else if (key.EqualsNoCase("MinDistance")) {
            params.minDistance = ReadFloatOrZero(lexer);
        } else if (key.EqualsNoCase("MaxDistance")) {
            params.maxDistance = ReadFloatOrZero(lexer);
        } else if (key.EqualsNoCase("Decompress")) {
            params.decompress = true;
        } else if (key.EqualsNoCase("mActiveLimit")) {
            bool ok = true;
            const int32_t limit = lexer.ReadInt(ok);
            params.mActiveLimit = ok ? limit : 0;
        } else if (key.EqualsNoCase("Ambient")) {
            params.ambient = true;
            params.loop = true;
            params.mode = 0;
        }
    }
}

cString FormatSoundDef(const sSoundParameters& p) {
    std::string text = p.mode == 1 ? "3D" : "2D";
    char line[128];
    auto add = [&](const char* key, float value) {
        std::snprintf(line, sizeof line, "\n%s %.3f", key, static_cast<double>(value));
        text += line;
    };
    add("Vol", p.volume);
    add("Pitch", p.pitch);
    if (p.loop) text += "\nLoop";
    add("MinDistance", p.minDistance);
    add("MaxDistance", p.maxDistance);
    if (p.decompress) text += "\nDecompress";
    if (p.ambient) text += "\nAmbient";
    if (p.linear) text += "\nLinear";
    add("FreqRndHz", p.frequencyRandomisation);
    add("VolRnd", p.volumeRandomisation);
    if (p.hasLoopPoints) {
        std::snprintf(line, sizeof line, "\nLoopPointsMillisec %.3f %.3f", static_cast<double>(p.loopStart),
                      static_cast<double>(p.loopEnd));
        text += line;
    }
    return cString(text.c_str());
}
