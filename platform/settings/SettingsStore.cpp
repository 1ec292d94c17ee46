#include "platform/settings/SettingsStore.h"

#include "platform/file/ReplaceFile.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unordered_map>

namespace platform {

namespace {

constexpr const char* kFileName = "settings.txt";

// The name as EqualsNoCase compares it: ASCII letters folded to lower case.
std::string Folded(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

constexpr size_t kNoKey = static_cast<size_t>(-1);

bool EqualsNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool HasControlCharacter(const std::string& text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
    }
    return false;
}

std::string Escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

bool Unescape(std::string_view text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) return false;
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            return false;
        }
    }
    return true;
}

bool ParseNumber(std::string_view text, uint64_t& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// One "name=type:value" line; false when it does not read.
bool ParseValueLine(std::string_view line, std::string& name, sSettingValue& value) {
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos || equals == 0) return false;
    name.assign(line.substr(0, equals));
    std::string_view rest = line.substr(equals + 1);
    const size_t colon = rest.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view type = rest.substr(0, colon);
    const std::string_view data = rest.substr(colon + 1);
    value = sSettingValue();
    if (type == "sz") {
        value.type = REG_SZ;
        return Unescape(data, value.text);
    }
    if (type == "dword") {
        value.type = REG_DWORD;
        return ParseNumber(data, value.number) && value.number <= UINT32_MAX;
    }
    if (type == "qword") {
        value.type = REG_QWORD;
        return ParseNumber(data, value.number);
    }
    return false;
}

std::string FormatValue(const sSettingValue& value) {
    switch (value.type) {
    case REG_SZ:
        return "sz:" + Escape(value.text);
    case REG_DWORD:
        return "dword:" + std::to_string(value.number);
    default:
        return "qword:" + std::to_string(value.number);
    }
}

std::mutex g_storeLock;
std::unique_ptr<cSettingsStore> g_store;

} // namespace

cSettingsStore::cSettingsStore() = default;

cSettingsStore::cSettingsStore(std::string settingsFolder) : folder(std::move(settingsFolder)) {
    filePath = folder + "/" + kFileName;
    Load();
}

bool cSettingsStore::KeyExists(const std::string& key) const {
    std::lock_guard<std::mutex> guard(lock);
    return FindKey(key) != nullptr;
}

bool cSettingsStore::ReadValue(const std::string& key, const std::string& name, sSettingValue& value) const {
    std::lock_guard<std::mutex> guard(lock);
    const sKey* found = FindKey(key);
    if (!found) return false;
    for (const sNamedValue& entry : found->values) {
        if (EqualsNoCase(entry.name, name)) {
            value = entry.value;
            return true;
        }
    }
    return false;
}

bool cSettingsStore::ReadNumber(const std::string& key, const std::string& name, uint32_t& value) const {
    sSettingValue read;
    if (!ReadValue(key, name, read) || read.type != REG_DWORD) return false;
    value = static_cast<uint32_t>(read.number);
    return true;
}

bool cSettingsStore::ReadNumber64(const std::string& key, const std::string& name, uint64_t& value) const {
    sSettingValue read;
    if (!ReadValue(key, name, read) || read.type != REG_QWORD) return false;
    value = read.number;
    return true;
}

bool cSettingsStore::ReadText(const std::string& key, const std::string& name, std::string& value) const {
    sSettingValue read;
    if (!ReadValue(key, name, read) || read.type != REG_SZ) return false;
    value = read.text;
    return true;
}

bool cSettingsStore::WriteValue(const std::string& key, const std::string& name, const sSettingValue& value) {
    if (key.empty() || HasControlCharacter(key) || name.empty() || HasControlCharacter(name) ||
        name.find('=') != std::string::npos)
        return false;
    if (value.type != REG_SZ && value.type != REG_DWORD && value.type != REG_QWORD) return false;
    if (value.type == REG_DWORD && value.number > UINT32_MAX) return false;

    std::lock_guard<std::mutex> guard(lock);
    const std::vector<sKey> before = keys;
    sKey* target = FindKey(key);
    if (!target) {
        keys.push_back({key, {}});
        target = &keys.back();
    }
    sSettingValue stored = value;
    if (stored.type != REG_SZ)
        stored.text.clear();
    else
        stored.number = 0;
    bool replaced = false;
    for (sNamedValue& entry : target->values) {
        if (EqualsNoCase(entry.name, name)) {
            entry.value = stored;
            replaced = true;
            break;
        }
    }
    if (!replaced) target->values.push_back({name, stored});
    if (Save()) return true;
    keys = before;
    return false;
}

bool cSettingsStore::WriteNumber(const std::string& key, const std::string& name, uint32_t value) {
    sSettingValue v;
    v.type = REG_DWORD;
    v.number = value;
    return WriteValue(key, name, v);
}

bool cSettingsStore::WriteNumber64(const std::string& key, const std::string& name, uint64_t value) {
    sSettingValue v;
    v.type = REG_QWORD;
    v.number = value;
    return WriteValue(key, name, v);
}

bool cSettingsStore::WriteText(const std::string& key, const std::string& name, const std::string& value) {
    sSettingValue v;
    v.type = REG_SZ;
    v.text = value;
    return WriteValue(key, name, v);
}

bool cSettingsStore::DeleteValue(const std::string& key, const std::string& name) {
    std::lock_guard<std::mutex> guard(lock);
    sKey* found = FindKey(key);
    if (!found) return false;
    for (size_t i = 0; i < found->values.size(); ++i) {
        if (!EqualsNoCase(found->values[i].name, name)) continue;
        const sNamedValue removed = found->values[i];
        found->values.erase(found->values.begin() + static_cast<std::ptrdiff_t>(i));
        if (Save()) return true;
        found->values.insert(found->values.begin() + static_cast<std::ptrdiff_t>(i), removed);
        return false;
    }
    return false;
}

bool cSettingsStore::DeleteKey(const std::string& key) {
    std::lock_guard<std::mutex> guard(lock);
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!EqualsNoCase(keys[i].path, key)) continue;
        const sKey removed = keys[i];
        keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(i));
        if (Save()) return true;
        keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(i), removed);
        return false;
    }
    return false;
}

cSettingsStore::sKey* cSettingsStore::FindKey(const std::string& key) {
    for (sKey& entry : keys) {
        if (EqualsNoCase(entry.path, key)) return &entry;
    }
    return nullptr;
}

const cSettingsStore::sKey* cSettingsStore::FindKey(const std::string& key) const {
    for (const sKey& entry : keys) {
        if (EqualsNoCase(entry.path, key)) return &entry;
    }
    return nullptr;
}

void cSettingsStore::Load() {
    FILE* file = std::fopen(filePath.c_str(), "rb");
    if (!file) return;
    struct stat info = {};
    if (::fstat(::fileno(file), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxFileSize) {
        std::fprintf(stderr, "vardeck: settings file %s not read (not a file, or over %lld bytes)\n", filePath.c_str(),
                     static_cast<long long>(kMaxFileSize));
        std::fclose(file);
        return;
    }
    std::string text(static_cast<size_t>(info.st_size), '\0');
    text.resize(std::fread(text.data(), 1, text.size(), file));
    std::fclose(file);

    // The keys and each key's values are found through indexes of their folded names while the
    // file is read: a walk of the list per line would take the square of a long file's length.
    std::unordered_map<std::string, size_t> keyIndex;
    std::vector<std::unordered_map<std::string, size_t>> valueIndex;
    for (size_t k = 0; k < keys.size(); ++k) {
        keyIndex.emplace(Folded(keys[k].path), k);
        auto& names = valueIndex.emplace_back();
        for (size_t v = 0; v < keys[k].values.size(); ++v)
            names.emplace(Folded(keys[k].values[v].name), v);
    }
    size_t current = kNoKey;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            current = kNoKey;
            if (line.size() < 3 || line.back() != ']') continue;
            std::string path(line.substr(1, line.size() - 2));
            if (HasControlCharacter(path)) continue;
            const auto [at, added] = keyIndex.emplace(Folded(path), keys.size());
            if (added) {
                keys.push_back({std::move(path), {}});
                valueIndex.emplace_back();
            }
            current = at->second;
            continue;
        }
        std::string name;
        sSettingValue value;
        if (current == kNoKey || !ParseValueLine(line, name, value) || HasControlCharacter(name)) continue;
        std::vector<sNamedValue>& values = keys[current].values;
        // A name read again replaces the value read before it.
        const auto [at, added] = valueIndex[current].emplace(Folded(name), values.size());
        if (added)
            values.push_back({std::move(name), value});
        else
            values[at->second].value = value;
    }
}

bool cSettingsStore::Save() const {
    if (filePath.empty()) return true;
    std::string text = "# Vardeck settings: [key], then name=dword:N, qword:N or sz:text\n";
    for (const sKey& key : keys) {
        text += "[" + key.path + "]\n";
        for (const sNamedValue& entry : key.values)
            text += entry.name + "=" + FormatValue(entry.value) + "\n";
    }

    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    if (const int error = ReplaceFileContents(filePath.c_str(), text.data(), text.size())) {
        std::fprintf(stderr, "vardeck: cannot write settings file %s: %s\n", filePath.c_str(), std::strerror(error));
        return false;
    }
    return true;
}

std::string GetSettingsFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (config && *config == '/')
        base = config;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.config";
    else
        return {};
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base + "/vardeck";
}

cSettingsStore* GetSettingsStore() {
    std::lock_guard<std::mutex> guard(g_storeLock);
    if (!g_store) {
        const char* headless = std::getenv("VARDECK_HEADLESS");
        const std::string folder = GetSettingsFolder();
        if ((headless && *headless && std::strcmp(headless, "0") != 0) || folder.empty())
            g_store = std::make_unique<cSettingsStore>();
        else
            g_store = std::make_unique<cSettingsStore>(folder);
    }
    return g_store.get();
}

void InstallSettingsStore(std::unique_ptr<cSettingsStore> store) {
    std::lock_guard<std::mutex> guard(g_storeLock);
    g_store = std::move(store);
}

} // namespace platform
