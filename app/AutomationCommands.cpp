#include "app/AutomationCommands.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr const char* kSceneExtension = ".scn";
constexpr const char* kScenesFolder = "scenes";
constexpr const char* kDefaultScenesFolder = "universe/scenes/";
// The current folder is compared only when it fits the buffer it is read into.
constexpr size_t kMaxCurrentFolder = 255;

bool Is(const cString& text, const char* word) {
    return std::strcmp(text.CStr(), word) == 0;
}

} // namespace

bool cAutomationCommands::IsCountingState(int32_t state) {
    return state == 5 || state == 8 || state == 13 || state == 21;
}

bool cAutomationCommands::IsSceneName(const cString& text) {
    const int32_t length = text.Length();
    return length >= 5 && text.MatchesAt(kSceneExtension, length - 4);
}

cString cAutomationCommands::MissionPath(const cString& path, const char* currentFolder) {
    cString result = path;
    result.ToLower();
    if (!std::strstr(result.CStr(), kScenesFolder)) result = cString(kDefaultScenesFolder).Concat(result);
    if (!currentFolder) return result;
    const size_t folderLength = std::strlen(currentFolder);
    if (folderLength == 0 || folderLength > kMaxCurrentFolder || folderLength > static_cast<size_t>(result.Length()))
        return result;
    const char* text = result.CStr();
    for (size_t i = 0; i < folderLength; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(currentFolder[i])))
            return result;
    int32_t cut = static_cast<int32_t>(folderLength);
    if (text[cut] == '\\' || text[cut] == '/') ++cut;
    return result.Mid(cut, result.Length() - cut);
}

bool cAutomationCommands::ReadCount(const cString& text, int32_t& count) {
    const char* p = text.CStr();
    size_t i = (p[0] == '-' || p[0] == '+') ? 1 : 0;
    if (p[i] == '\0') return false;
    for (size_t j = i; p[j] != '\0'; ++j)
        if (!std::isdigit(static_cast<unsigned char>(p[j]))) return false;
    errno = 0;
    const long long value = std::strtoll(p, nullptr, 10);
    if (p[0] == '-' || value <= 0) {
        count = 0;
    } else if (errno == ERANGE || value > std::numeric_limits<int32_t>::max()) {
        count = std::numeric_limits<int32_t>::max();
    } else {
        count = static_cast<int32_t>(value);
    }
    return true;
}

int32_t cAutomationCommands::AiDumpKindOf(const cString& word) {
    static constexpr struct {
        const char* word;
        int32_t kind;
    } kKinds[] = {{"table", kAiDumpTable},
                  {"to", kAiDumpTo},
                  {"from", kAiDumpFrom},
                  {"groups", kAiDumpGroups},
                  {"compose", kAiDumpCompose}};
    for (const auto& entry : kKinds)
        if (Is(word, entry.word)) return entry.kind;
    return kAiDumpNone;
}

bool cAutomationCommands::ReadValue(const cString& text, float& value) {
    const char* p = text.CStr();
    if (p[0] == '\0') return false;
    char* end = nullptr;
    const float read = std::strtof(p, &end);
    if (*end != '\0' || !std::isfinite(read)) return false;
    value = read;
    return true;
}

cAutomationCommands::sStep cAutomationCommands::RunNext(int32_t state, bool requestQueued, const char* currentFolder,
                                                        bool waitsForPlayer) {
    sStep step;
    if (commands.empty() || requestQueued) return step;
    if (Is(commands.front(), "frames")) {
        int32_t count = 0;
        if (commands.size() < 2 || !ReadCount(commands[1], count)) {
            // A "frames" without a count is dropped alone; what follows runs as a command of its own.
            commands.pop_front();
            return step;
        }
        if (!IsCountingState(state) && !waitsForPlayer) return step;
        commands.pop_front();
        commands.pop_front();
        if (count >= 1) {
            commands.push_front(cString::FromInt(count - 1));
            commands.push_front(cString("frames"));
        }
        return step;
    }
    if (Is(commands.front(), "worldsteps")) {
        int32_t count = 0;
        if (commands.size() < 2 || !ReadCount(commands[1], count)) {
            commands.pop_front();
            return step;
        }
        constexpr int32_t kInGame = 13;
        if (state != kInGame || worldSteps < count) return step;
        commands.pop_front();
        commands.pop_front();
        return step;
    }
    if (Is(commands.front(), "aidump")) {
        // The dumps read the mission's classes and groups: the word waits for a running mission.
        // Without a known kind and a selector it is dropped alone.
        if (commands.size() < 3 || AiDumpKindOf(commands[1]) == kAiDumpNone) {
            commands.pop_front();
            return step;
        }
        constexpr int32_t kInGame = 13;
        if (state != kInGame) return step;
        step.aiDump = AiDumpKindOf(commands[1]);
        step.aiDumpSelector = commands[2];
        for (int32_t i = 0; i < 3; ++i)
            commands.pop_front();
        return step;
    }
    const cString command = commands.front();
    commands.pop_front();
    if (Is(command, "term")) {
        step.request = 16;
    } else if (Is(command, "pause")) {
        step.request = 18;
    } else if (Is(command, "quit")) {
        step.request = 19;
    } else if (Is(command, "host")) {
        step.session = 1;
    } else if (Is(command, "join")) {
        step.session = 2;
    } else if (Is(command, "menujoin")) {
        step.session = 3;
    } else if (Is(command, "menuhost")) {
        step.session = 4;
    } else if (Is(command, "kill")) {
        // A "kill" without a name is dropped alone.
        if (!commands.empty()) {
            step.killUnit = commands.front();
            commands.pop_front();
        }
    } else if (Is(command, "select")) {
        // A "select" without a name is dropped alone.
        if (!commands.empty()) {
            step.selectUnit = commands.front();
            commands.pop_front();
        }
    } else if (Is(command, "helm")) {
        // Without its three words, or with an order that is no number, it is dropped alone.
        float throttle = 0.0f;
        float rudder = 0.0f;
        if (commands.size() >= 3 && ReadValue(commands[1], throttle) && ReadValue(commands[2], rudder)) {
            step.helmUnit = commands.front();
            step.helmThrottle = throttle;
            step.helmRudder = rudder;
            for (int32_t i = 0; i < 3; ++i)
                commands.pop_front();
        }
    } else if (IsSceneName(command)) {
        step.scenePath = MissionPath(command, currentFolder);
    }
    return step;
}
