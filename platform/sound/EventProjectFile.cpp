#include "platform/sound/EventProjectFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <strings.h>

namespace platform {

namespace {

constexpr size_t kMaxName = 255;
constexpr size_t kMaxEntries = 1024;
constexpr int kMaxDepth = 16;
// Sixteen times the pitch is four octaves: more is a damaged file, not a sound.
constexpr float kMaxDriveFactor = 16.0f;

class cWords {
public:
    cWords(const char* data, size_t size) : p(data), end(data + size) {}
    // The next word, empty at the end.
    std::string Next() {
        for (;;) {
            while (p < end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n'))
                ++p;
            if (p < end && *p == '#') {
                while (p < end && *p != '\n')
                    ++p;
                continue;
            }
            break;
        }
        const char* start = p;
        while (p < end && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != '#')
            ++p;
        return std::string(start, p);
    }

private:
    const char* p;
    const char* end;
};

bool Is(const std::string& word, const char* key) {
    return strcasecmp(word.c_str(), key) == 0;
}

bool ReadName(cWords& words, std::string& name, std::string& error) {
    name = words.Next();
    if (name.empty() || name.size() > kMaxName || name.find('\0') != std::string::npos) {
        error = "bad name";
        return false;
    }
    return true;
}

bool ReadNumber(cWords& words, float& value, std::string& error) {
    const std::string word = words.Next();
    char* stop = nullptr;
    value = std::strtof(word.c_str(), &stop);
    if (word.empty() || *stop != 0 || !std::isfinite(value)) {
        error = "bad number";
        return false;
    }
    return true;
}

bool ReadDrive(cWords& words, sEventInfo& event, sEventParameterDrive sEventParameterInfo::*which, std::string& error) {
    if (event.parameters.empty()) {
        error = "pitch or volume before any parameter";
        return false;
    }
    sEventParameterDrive drive;
    if (!ReadNumber(words, drive.low, error) || !ReadNumber(words, drive.high, error)) return false;
    if (drive.low < 0.0f || drive.high < 0.0f || drive.low > kMaxDriveFactor || drive.high > kMaxDriveFactor) {
        error = "pitch or volume factor outside 0..16";
        return false;
    }
    drive.on = true;
    event.parameters.back().*which = drive;
    return true;
}

bool ReadEvent(cWords& words, sEventInfo& event, std::string& error) {
    if (!ReadName(words, event.name, error)) return false;
    for (;;) {
        const std::string word = words.Next();
        if (word.empty()) {
            error = "event without end";
            return false;
        }
        if (Is(word, "end")) return true;
        if (Is(word, "3d")) {
            event.is3D = true;
        } else if (Is(word, "layer")) {
            std::string bank;
            if (!ReadName(words, bank, error)) return false;
            if (event.layers.size() >= kMaxEntries) {
                error = "too many layers";
                return false;
            }
            event.layers.push_back(bank);
        } else if (Is(word, "parameter")) {
            sEventParameterInfo parameter;
            if (!ReadName(words, parameter.name, error) || !ReadNumber(words, parameter.minimum, error) ||
                !ReadNumber(words, parameter.maximum, error))
                return false;
            if (parameter.minimum > parameter.maximum) {
                error = "parameter range out of order";
                return false;
            }
            if (event.parameters.size() >= kMaxEntries) {
                error = "too many parameters";
                return false;
            }
            event.parameters.push_back(parameter);
        } else if (Is(word, "distance")) {
            if (!ReadNumber(words, event.minDistance, error) || !ReadNumber(words, event.maxDistance, error))
                return false;
            if (event.minDistance < 0.0f || event.minDistance > event.maxDistance) {
                error = "distances negative or out of order";
                return false;
            }
        } else if (Is(word, "pitch")) {
            if (!ReadDrive(words, event, &sEventParameterInfo::pitch, error)) return false;
        } else if (Is(word, "volume")) {
            if (!ReadDrive(words, event, &sEventParameterInfo::volume, error)) return false;
        } else {
            error = "unknown word in event: " + word.substr(0, 32);
            return false;
        }
    }
}

bool ReadGroup(cWords& words, sEventGroupInfo& group, int depth, std::string& error) {
    if (depth > kMaxDepth) {
        error = "groups nested too deep";
        return false;
    }
    if (!ReadName(words, group.name, error)) return false;
    for (;;) {
        const std::string word = words.Next();
        if (word.empty()) {
            error = "group without end";
            return false;
        }
        if (Is(word, "end")) return true;
        if (group.groups.size() + group.events.size() >= kMaxEntries) {
            error = "too many entries in a group";
            return false;
        }
        if (Is(word, "group")) {
            group.groups.emplace_back();
            if (!ReadGroup(words, group.groups.back(), depth + 1, error)) return false;
        } else if (Is(word, "event")) {
            group.events.emplace_back();
            if (!ReadEvent(words, group.events.back(), error)) return false;
        } else {
            error = "unknown word in group: " + word.substr(0, 32);
            return false;
        }
    }
}

} // namespace

float sEventParameterInfo::Factor(const sEventParameterDrive& drive, float value) const {
    if (!drive.on) return 1.0f;
    const float range = maximum - minimum;
    if (!(range > 0.0f)) return drive.low;
    const float t = std::clamp((value - minimum) / range, 0.0f, 1.0f);
    return drive.low + (drive.high - drive.low) * t;
}

const sEventGroupInfo* sEventGroupInfo::FindGroup(const std::string& wanted) const {
    for (const sEventGroupInfo& group : groups)
        if (strcasecmp(group.name.c_str(), wanted.c_str()) == 0) return &group;
    return nullptr;
}

const sEventInfo* sEventGroupInfo::FindEvent(const std::string& wanted) const {
    for (const sEventInfo& event : events)
        if (strcasecmp(event.name.c_str(), wanted.c_str()) == 0) return &event;
    return nullptr;
}

bool ReadEventProjectFile(const char* data, size_t size, sEventGroupInfo& root, std::string& errorText) {
    root = sEventGroupInfo{};
    if (!data) {
        errorText = "no data";
        return false;
    }
    cWords words(data, size);
    if (!Is(words.Next(), "fev") || words.Next() != "1") {
        errorText = "not an event project";
        return false;
    }
    sEventGroupInfo read;
    for (;;) {
        const std::string word = words.Next();
        if (word.empty()) break;
        if (!Is(word, "group")) {
            errorText = "unknown word at the top: " + word.substr(0, 32);
            return false;
        }
        if (read.groups.size() >= kMaxEntries) {
            errorText = "too many groups";
            return false;
        }
        read.groups.emplace_back();
        if (!ReadGroup(words, read.groups.back(), 1, errorText)) return false;
    }
    root = std::move(read);
    return true;
}

} // namespace platform
