// The hardware check that the application's Init runs before the file system exists: it compares
// the stored description of the machine with the machine detected now, and when anything differs
// it says what changed, in the language of the defaults, and offers to autodetect the settings. On
// "Yes" the defaults of the machine's tier go to "options.txt" in the current folder and, once the
// user's options are read, into them as well. Whatever the answer, the stored description becomes
// the detected one, so each change is reported once.
#include "app/HardwareCheck.h"

#include "app/Options.h"
#include "app/OptionsFile.h"
#include "app/SkeletonAppTessmark.h"
#include "core/text/TextHelpers.h"
#include "platform/settings/SettingsKeys.h"
#include "platform/window/SysWindowSystem.h"
#include "render/Renderer.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <strings.h>
#include <vector>

namespace {

constexpr size_t kMaxLanguageFileRead = 64 * 1024;

// Rows English, French, German, Italian, Polish, Russian; UTF-8.
constexpr const char* kHardwareTexts[6][kHardwareTextCount] = {
    {"Vardeck: Orelan already running.", "Error", "D3D Device changed from '%s' to '%s'\n",
     "Sound Device changed from '%s' to '%s'\n", "CPU Speed changed from %d MHz to %d MHz\n",
     "Memory Size changed from %d Mb to %d Mb\n", "Warning: Your hardware has been changed.",
     "Do you want to autodetect settings?", "Your video card does not meet the minimun requirements."},
    {"Vardeck: Orelan est déjà en cours d’exécution.", "Erreur", "Le périphérique D3D a changé de '%s' à '%s'\n",
     "Le périphérique audio a changé de '%s' à '%s'\n", "La vitesse du processeur a changé de %d MHz à %d MHz\n",
     "La taille de la mémoire a changé de %d Mo à %d Mo\n", "Attention : votre matériel a changé.",
     "Voulez-vous autodétecter la configuration ?",
     "Votre carte vidéo ne répond pas à la configuration minimale requise."},
    {"Vardeck: Orelan läuft bereits.", "Fehler", "Das D3D-Gerät wurde von '%s' zu '%s' geändert\n",
     "Das Soundgerät wurde von '%s' zu '%s' geändert\n",
     "Die CPU-Geschwindigkeit wurde von %d MHz zu %d MHz geändert\n",
     "Die Speichergröße wurde von %d MB zu %d MB geändert\n", "Achtung: Ihre Hardware hat sich geändert.",
     "Möchten Sie die Einstellungen automatisch ermitteln?",
     "Ihre Grafikkarte erfüllt nicht die Mindestanforderungen."},
    {"Vardeck: Orelan è già in esecuzione.", "Errore", "La periferica D3D è cambiata da '%s' a '%s'\n",
     "La periferica audio è cambiata da '%s' a '%s'\n", "La velocità della CPU è cambiata da %d MHz a %d MHz\n",
     "La quantità di memoria è cambiata da %d Mb a %d Mb\n", "Attenzione: l'hardware è cambiato.",
     "Vuoi ricercare automaticamente le impostazioni?", "La scheda video non soddisfa i requisiti minimi."},
    {"Vardeck: Orelan jest już uruchomiony.", "Błąd", "Urządzenie D3D zmieniło się z '%s' na '%s'\n",
     "Urządzenie dźwiękowe zmieniło się z '%s' na '%s'\n", "Szybkość procesora zmieniła się z %d MHz na %d MHz\n",
     "Rozmiar pamięci zmienił się z %d Mb na %d Mb\n", "Uwaga: Twój sprzęt uległ zmianie.",
     "Chcesz automatycznie wykryć ustawienia?", "Twoja karta graficzna nie spełnia minimalnych wymagań."},
    {"Vardeck: Orelan уже запущен.", "Ошибка", "Устройство D3D изменилось с '%s' на '%s'\n",
     "Звуковое устройство изменилось с '%s' на '%s'\n", "Частота процессора изменилась с %d МГц на %d МГц\n",
     "Объём памяти изменился с %d Мб на %d Мб\n", "Внимание: ваше оборудование изменилось.",
     "Определить параметры автоматически?", "Ваша видеокарта не соответствует минимальным требованиям."},
};

// At most kMaxMessageLength bytes of the formatted text.
std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vector<char> text(kMaxMessageLength * 2 + 1);
    const int written = std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    if (written < 0) return {};
    return CutUtf8({text.data(), std::min(static_cast<size_t>(written), text.size() - 1)}, kMaxMessageLength);
}

// The formats of the table take two texts or two numbers; the callers pass what each wants.
std::string FormatTexts(const char* format, const std::string& a, const std::string& b) {
    return Format(format, a.c_str(), b.c_str());
}

std::string FormatNumbers(const char* format, uint32_t a, uint32_t b) {
    return Format(format, static_cast<int>(a), static_cast<int>(b));
}

platform::cSettingsStore* Store() {
    return platform::GetSettingsStore();
}

} // namespace

uint32_t ReadLanguageLcid(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return kEnglishLanguageId;
    std::string text(kMaxLanguageFileRead, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        if (word != "Language") continue;
        if (!(words >> word)) break;
        switch (std::tolower(static_cast<unsigned char>(word[0]))) {
        case 'd':
            return 1031;
        case 'e':
            return 1033;
        case 'f':
            return 1036;
        case 'i':
            return 1040;
        case 'p':
            return 1045;
        case 'r':
            return 1049;
        default:
            return kEnglishLanguageId;
        }
    }
    return kEnglishLanguageId;
}

int32_t GetLanguageIndex(uint32_t languageId) {
    switch (languageId) {
    case 1036:
        return 1;
    case 1031:
        return 2;
    case 1040:
        return 3;
    case 1045:
        return 4;
    case 1049:
        return 5;
    default:
        return 0;
    }
}

const char* GetLocalizedHardwareMessage(uint32_t languageId, int32_t text) {
    if (text < 0 || text >= kHardwareTextCount) return "";
    return kHardwareTexts[GetLanguageIndex(languageId)][text];
}

bool WriteHardwareValue(const char* name, const platform::sSettingValue& value) {
    return Store()->WriteValue(platform::kHardwareSettingsKey, name, value);
}

bool ReadHardwareValue(const char* name, uint32_t expectedType, platform::sSettingValue& value) {
    platform::sSettingValue found;
    if (!Store()->ReadValue(platform::kHardwareSettingsKey, name, found) || found.type != expectedType) return false;
    value = found;
    return true;
}

bool WriteHardwareNumber(const char* name, uint32_t value) {
    platform::sSettingValue stored;
    stored.type = platform::REG_QWORD;
    stored.number = value;
    return WriteHardwareValue(name, stored);
}

bool ReadHardwareNumber(const char* name, uint32_t& value) {
    platform::sSettingValue found;
    if (!ReadHardwareValue(name, platform::REG_QWORD, found)) return false;
    value = static_cast<uint32_t>(found.number & 0xFFFFFFFFu);
    return true;
}

bool WriteHardwareText(const char* name, const std::string& text) {
    platform::sSettingValue stored;
    stored.type = platform::REG_SZ;
    stored.text = text;
    return WriteHardwareValue(name, stored);
}

bool ReadHardwareText(const char* name, std::string& text) {
    platform::sSettingValue found;
    if (!ReadHardwareValue(name, platform::REG_SZ, found)) return false;
    text = CutUtf8(found.text, kMaxStoredText);
    return true;
}

bool DeleteHardwareKey() {
    return Store()->DeleteKey(platform::kHardwareSettingsKey);
}

bool ReadStoredHardware(sStoredHardware& stored) {
    sStoredHardware read;
    const bool memory = ReadHardwareNumber(platform::kMemSizeValue, read.memSize);
    const bool cpu = ReadHardwareNumber(platform::kCpuSpeedValue, read.cpuSpeed);
    const bool adapter = ReadHardwareNumber(platform::kGpuDeviceIdValue, read.gpuDeviceId);
    const bool sound = ReadHardwareText(platform::kSoundDeviceValue, read.soundDevice);
    if (!memory || !cpu || !adapter || !sound) return false;
    stored = read;
    return true;
}

void StoreHardware(const cHardwareInfo& detected) {
    WriteHardwareNumber(platform::kMemSizeValue, detected.GetRamMb());
    WriteHardwareNumber(platform::kCpuSpeedValue, detected.GetCpuMhz());
    WriteHardwareNumber(platform::kGpuDeviceIdValue, static_cast<uint32_t>(detected.GetDeviceId()));
    WriteHardwareText(platform::kSoundDeviceValue, GetSoundDeviceName());
}

std::string BuildHardwareChangeMessage(const sStoredHardware& stored, const cHardwareInfo& detected,
                                       uint32_t languageId) {
    std::string adapter;
    std::string sound;
    std::string cpu;
    std::string memory;
    const uint32_t detectedDevice = static_cast<uint32_t>(detected.GetDeviceId());
    if (stored.gpuDeviceId != detectedDevice)
        adapter = FormatTexts(GetLocalizedHardwareMessage(languageId, kTextAdapterChanged),
                              GetAdapterNameById(static_cast<int32_t>(stored.gpuDeviceId)),
                              GetAdapterNameById(detected.GetDeviceId()));
    if (strcasecmp(stored.soundDevice.c_str(), GetSoundDeviceName().c_str()) != 0)
        sound = FormatTexts(GetLocalizedHardwareMessage(languageId, kTextSoundChanged), stored.soundDevice,
                            GetSoundDeviceName());
    if (stored.cpuSpeed != detected.GetCpuMhz())
        cpu = FormatNumbers(GetLocalizedHardwareMessage(languageId, kTextCpuChanged), stored.cpuSpeed,
                            detected.GetCpuMhz());
    if (stored.memSize != detected.GetRamMb())
        memory = FormatNumbers(GetLocalizedHardwareMessage(languageId, kTextMemoryChanged), stored.memSize,
                               detected.GetRamMb());
    if (adapter.empty() && sound.empty() && cpu.empty() && memory.empty()) return {};
    return CutUtf8(adapter + sound + cpu + memory + "\n" + GetLocalizedHardwareMessage(languageId, kTextQuestion),
                   kMaxMessageLength);
}

void ApplyHardwareDefaults(const cHardwareInfo::sDefaultSettings& defaults, MOptions& options) {
    options.fullscreen = defaults.fullscreen;
    const cRenderer::sDisplayMode mode{defaults.width, defaults.height};
    const auto found = std::find(options.displayModes.begin(), options.displayModes.end(), mode);
    if (found != options.displayModes.end()) {
        options.resolutionWidth = defaults.width;
        options.resolutionHeight = defaults.height;
        options.modeIndex = static_cast<int32_t>(found - options.displayModes.begin());
    }
    options.vsync = defaults.vsync;
    const cRenderer* renderer = cRenderer::Instance();
    const int32_t highest = renderer ? renderer->GetDeviceCaps().highestShaderModel : defaults.shaderModel;
    options.shaderModel = std::min(defaults.shaderModel, highest);
    const std::vector<uint32_t>& types = options.multisampleTypes;
    const auto type = std::find(types.begin(), types.end(), static_cast<uint32_t>(defaults.antialias));
    if (defaults.antialias == 0 || types.empty()) {
        options.antialias = 0;
        options.antialiasIndex = 0;
    } else if (type != types.end()) {
        options.antialias = defaults.antialias;
        options.antialiasIndex = static_cast<int32_t>(type - types.begin());
    }
    options.clouds = defaults.clouds;
    options.foliage = defaults.foliage;
    options.shadow = defaults.shadow;
    options.secondShadow = defaults.shadow;
    options.reflection = defaults.reflection;
    options.textureDetail = defaults.textureDetail;
    options.objectDetail = defaults.objectDetail;
    options.firewall = defaults.firewall;
}

void cSkeletonAppTessmark::CheckHardwareChange() {
    sStoredHardware stored;
    if (!ReadStoredHardware(stored)) return;
    const uint32_t languageId = ReadLanguageLcid();
    cHardwareInfo detected(languageId);
    const std::string message = BuildHardwareChangeMessage(stored, detected, languageId);
    if (message.empty()) return;
    const int32_t answer = platform::GetWindowSystem()->MessageBox(
        nullptr, message.c_str(), GetLocalizedHardwareMessage(languageId, kTextCaption),
        platform::MB_YESNO | platform::MB_ICONWARNING);
    if (answer == platform::IDYES) {
        detected.BuildDefaultOptionsText();
        detected.WriteDefaultOptionsFile("options.txt");
        acceptedHardwareDefaults = detected.GetDefaultSettings();
    }
    StoreHardware(detected);
}

void cSkeletonAppTessmark::ApplyAcceptedHardwareDefaults() {
    if (!acceptedHardwareDefaults) return;
    ApplyHardwareDefaults(*acceptedHardwareDefaults, g_Options);
    acceptedHardwareDefaults.reset();
    MOptionsFile::Write();
}
