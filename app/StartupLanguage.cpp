#include "app/StartupLanguage.h"

#include "core/ByteBuffer.h"
#include "core/text/TextLexer.h"
#include "platform/folders/UserFolders.h"
#include "platform/settings/SettingsKeys.h"
#include "platform/settings/SettingsStore.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr const char* kDefaultLanguage = "english";

struct sLanguageText {
    const char* language;
    sAlreadyRunningText message;
};

// Compared in this order; the first match wins.
constexpr sLanguageText kAlreadyRunning[] = {
    {"english", {"Vardeck: Orelan already running.", "Error"}},
    {"french",
     {"Vardeck: Orelan est d\xC3\xA9j\xC3\xA0 en cours d\xE2\x80\x99"
      "ex\xC3\xA9"
      "cution.",
      "Erreur"}},
    {"italian", {" Vardeck: Orelan \xC3\xA8 gi\xC3\xA0 in esecuzione.", "Errore"}},
    {"german", {"Vardeck: Orelan l\xC3\xA4uft bereits.", "Fehler"}},
    {"spanish", {"Vardeck: Orelan ya est\xC3\xA1 en marcha.", "Error"}},
};

} // namespace

cString ReadOptionsLanguage(const std::string& path, bool& opened) {
    opened = false;
    FILE* file = std::fopen(path.c_str(), "rt");
    if (!file) return kDefaultLanguage;
    opened = true;
    std::vector<char> bytes(kStartupOptionsReadCap);
    const size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return kDefaultLanguage;

    // The lexer reads a buffer of exactly the bytes that arrived.
    cRefPtr<cByteBuffer> text;
    text.Attach(cByteBuffer::Create(static_cast<int32_t>(read)));
    if (!text) return kDefaultLanguage;
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(read), text->Data());
    cTextLexer lexer(text.Get());
    for (;;) {
        const char* token = lexer.NextToken();
        if (!token || !token[0]) break;
        const bool isLanguage = cString(token).EqualsNoCase("Language");
        lexer.Accept();
        if (isLanguage) {
            const char* value = lexer.NextToken();
            return value ? value : "";
        }
    }
    return kDefaultLanguage;
}

const char* LanguageOfLanguageId(uint32_t id) {
    switch (id) {
    case 1031:
        return "german";
    case 1034:
        return "spanish";
    case 1036:
        return "french";
    case 1040:
        return "italian";
    default:
        return kDefaultLanguage;
    }
}

sAlreadyRunningText GetAlreadyRunningText(const cString& language) {
    for (const sLanguageText& entry : kAlreadyRunning)
        if (language.EqualsNoCase(entry.language)) return entry.message;
    return kAlreadyRunning[0].message;
}

cString GetStartupLanguage() {
    std::string folder;
    if (platform::GetDocumentsFolder(folder)) {
        bool opened = false;
        const cString language = ReadOptionsLanguage(folder + "/" + platform::kGameFolderName + "/options.txt", opened);
        // A file that opens decides, even when it names no language.
        if (opened) return language;
    }
    uint32_t languageId = 0;
    const platform::cSettingsStore* settings = platform::GetSettingsStore();
    if (settings && settings->ReadNumber(platform::kGameSettingsKey, platform::kLanguageValue, languageId))
        return LanguageOfLanguageId(languageId);
    return kDefaultLanguage;
}
