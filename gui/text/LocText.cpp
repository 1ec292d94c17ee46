#include "gui/text/LocText.h"

#include "files/FileSystem.h"
#include "gui/core/GuiManager.h"
#include "gui/text/AsciiCase.h"
#include "script/GameScriptContext.h"
#include "script/ScriptContext.h"
#include "script/ScriptValue.h"
#include "core/DebugLog.h"

#include <algorithm>
#include <cwctype>

namespace {

// A text key: a group (starting with a letter) and a name joined by a dot, without blanks.
bool LooksLikeKey(std::string_view part) {
    if (part.empty() || !((part[0] >= 'A' && part[0] <= 'Z') || (part[0] >= 'a' && part[0] <= 'z'))) return false;
    const size_t dot = part.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 >= part.size()) return false;
    return part.find_first_of(" \t\n#") == std::string_view::npos;
}

} // namespace

namespace {

std::string_view TextOf(const cString& text) {
    return {text.CStr(), static_cast<size_t>(text.Length())};
}

bool KeysMatch(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (gui_ascii::LowerAscii(a[i]) != gui_ascii::LowerAscii(b[i])) return false;
    return true;
}

void Widen(std::u16string& out, std::string_view text) {
    for (const char c : text)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
}

// The whole file through the file system; empty when it cannot be read.
std::vector<uint8_t> ReadWhole(const cString& name) {
    std::vector<uint8_t> bytes;
    cFileSystem* fileSystem = GetFileSystem();
    if (!fileSystem) return bytes;
    uint32_t size = 0;
    uint8_t* data = fileSystem->ReadWholeFile(name, &size);
    if (!data) return bytes;
    bytes.assign(data, data + size);
    fileSystem->FreeFileData(data);
    return bytes;
}

} // namespace

cLocText::cLocText() : buckets(kBuckets) {}

cLocText::~cLocText() = default;

uint32_t cLocText::HashKey(std::string_view key) {
    uint32_t h = 0;
    for (const char c : key) {
        const char lower = gui_ascii::LowerAscii(c);
        h = h * 131u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(lower)));
    }
    return h % kBuckets;
}

void cLocText::SetLanguage(const cString& name) {
    if (language.EqualsNoCaseStr(name)) return;
    language = name;
    ClearTable();
    if (!files.empty()) ReadLanguageFiles();
    if (cGuiManager* gui = cGuiManager::Instance()) gui->RefreshTexts();
}

void cLocText::AddTextFile(const cString& name) {
    for (const cString& file : files)
        if (file.EqualsNoCaseStr(name)) return;
    files.push_back(name);
}

void cLocText::Load(bool force) {
    if (entryCount > 0 && !force) return;
    ReadLanguageFiles();
}

void cLocText::Clear() {
    files.clear();
    ClearTable();
}

void cLocText::ClearTable() {
    for (auto& bucket : buckets)
        bucket.clear();
    entryCount = 0;
    loaded = false;
}

void cLocText::ReadLanguageFiles() {
    cString base("lockit/");
    base.Append(language);
    base.Append(".lan");
    ReadTextFile(base);
    cFileSystem* fileSystem = GetFileSystem();
    for (int32_t i = 0; i <= 98 && fileSystem; ++i) {
        cString numbered = base;
        numbered.AppendInt(i);
        cString found = numbered;
        if (!fileSystem->FindFile(found)) break;
        ReadTextFile(numbered);
    }
    loaded = true;
}

void cLocText::ReadTextFile(const cString& name) {
    std::vector<cString> list;
    if (cFileSystem* fileSystem = GetFileSystem()) fileSystem->GetContentFileName(name, list);
    list.push_back(name);
    // The base file is read last, so its records win over the variants'.
    for (const cString& file : list) {
        const std::vector<uint8_t> bytes = ReadWhole(file);
        ParseTextFile(bytes.data(), bytes.size());
    }
    cString caseName = name;
    caseName.Append("x");
    ReadCaseTable(caseName);
}

void cLocText::ReadCaseTable(const cString& name) {
    const std::vector<uint8_t> bytes = ReadWhole(name);
    ParseCaseTable(bytes.data(), bytes.size());
}

int32_t cLocText::ParseTextFile(const uint8_t* data, size_t size) {
    int32_t stored = 0;
    size_t pos = 0;
    while (pos < size) {
        // Group and key: bytes up to a blank each.
        std::string group;
        while (pos < size && data[pos] != 0x20)
            group.push_back(static_cast<char>(data[pos++]));
        if (pos >= size) break;
        ++pos;
        std::string key;
        while (pos < size && data[pos] != 0x20)
            key.push_back(static_cast<char>(data[pos++]));
        if (pos >= size) break;
        ++pos;
        // The text: little-endian units up to the mark 0x0A00 0x0D00.
        std::u16string text;
        bool ended = false;
        while (pos + 2 <= size) {
            const char16_t unit = static_cast<char16_t>(data[pos] | data[pos + 1] << 8);
            if (unit == 0x0A00 && pos + 4 <= size && (data[pos + 2] | data[pos + 3] << 8) == 0x0D00) {
                pos += 4;
                ended = true;
                break;
            }
            pos += 2;
            if (text.size() < kMaxTextUnits) text.push_back(unit);
        }
        if (!ended) break;
        if (key.size() > kMaxKeyChars) key.resize(kMaxKeyChars);
        std::string full = group + "." + key;
        if (full.size() > kMaxKeyBytes) full.resize(kMaxKeyBytes);
        SetEntry(cString(full.c_str()), text);
        ++stored;
    }
    return stored;
}

void cLocText::ParseCaseTable(const uint8_t* data, size_t size) {
    caseFrom.clear();
    caseTo.clear();
    for (size_t pos = 2; pos + 4 <= size; pos += 4) {
        caseFrom.push_back(static_cast<char16_t>(data[pos] | data[pos + 1] << 8));
        caseTo.push_back(static_cast<char16_t>(data[pos + 2] | data[pos + 3] << 8));
    }
}

void cLocText::SetEntry(const cString& key, const std::u16string& text) {
    const std::string_view view = TextOf(key);
    std::vector<Entry>& bucket = buckets[HashKey(view)];
    for (auto entry = bucket.rbegin(); entry != bucket.rend(); ++entry) {
        if (KeysMatch(entry->key, view)) {
            entry->text = text;
            return;
        }
    }
    bucket.push_back(Entry{std::string(view), text});
    ++entryCount;
}

const std::u16string* cLocText::Find(std::string_view key) const {
    const std::vector<Entry>& bucket = buckets[HashKey(key)];
    for (auto entry = bucket.rbegin(); entry != bucket.rend(); ++entry)
        if (KeysMatch(entry->key, key)) return &entry->text;
    return nullptr;
}

char16_t cLocText::UpperChar(char16_t unit) const {
    for (size_t i = 0; i < caseFrom.size(); ++i)
        if (caseFrom[i] == unit) return caseTo[i];
    if (unit >= u'a' && unit <= u'z') return static_cast<char16_t>(unit - 32);
    // Latin-1 letters, whose capitals sit 32 below them (0xF7 is the division sign).
    if (unit >= 0xE0 && unit <= 0xFE && unit != 0xF7) return static_cast<char16_t>(unit - 32);
    if (unit == 0xFF) return 0x178;
    return static_cast<char16_t>(std::towupper(static_cast<wint_t>(unit)));
}

void cLocText::UpperText(std::u16string& text) const {
    for (char16_t& unit : text)
        unit = UpperChar(unit);
}

void cLocText::GetText(std::u16string& out, const cString& key) const {
    Resolve(out, TextOf(key), 0);
}

cWString cLocText::GetText(const cString& key) const {
    std::u16string text;
    GetText(text, key);
    cWString result;
    if (!text.empty() && result.Resize(static_cast<int32_t>(text.size()), false)) text.copy(result.Data(), text.size());
    return result;
}

void cLocText::Resolve(std::u16string& out, std::string_view key, int32_t depth) const {
    size_t start = 0;
    while (start < key.size()) {
        size_t end = key.find('|', start);
        if (end == std::string_view::npos) end = key.size();
        if (end > start) AppendPart(out, key.substr(start, end - start), depth);
        start = end + 1;
    }
}

void cLocText::AppendPart(std::u16string& out, std::string_view part, int32_t depth) const {
    const size_t first = out.size();
    const bool upper = part[0] == '^';
    if (upper) part.remove_prefix(1);
    if (!part.empty() && part[0] == '.') {
        Widen(out, part.substr(1));
    } else if (!part.empty()) {
        if (const std::u16string* text = Find(part)) {
            out += *text;
        } else {
            Widen(out, part);
            // A key ("group.name", no blanks) without a text shows as itself; the log names it once.
            // Plain texts that are no keys pass without a line.
            if (loaded && LooksLikeKey(part) && missingLogged.insert(std::string(part)).second)
                DebugPrintf("GUI: no text for %.*s", static_cast<int>(part.size()), part.data());
        }
        // The escapes between "#" marks, left to right; a replacement is never scanned again.
        size_t open = out.find(u'#', first);
        while (open != std::u16string::npos) {
            const size_t close = out.find(u'#', open + 1);
            if (close == std::u16string::npos) break; // an unpaired mark stays as it is
            const std::u16string token = out.substr(open + 1, close - open - 1);
            std::u16string replacement;
            if (token.empty()) {
                replacement = u"\n";
            } else if (token == u":") {
                replacement = u"#";
            } else if (depth < kMaxEscapeDepth) {
                std::string path;
                for (const char16_t unit : token)
                    path.push_back(static_cast<char>(unit));
                cScriptContext* context = scriptContext ? scriptContext : GetGameScriptContext();
                const cString value = context && context->State() ? context->Globals().PathToText(cString(path.c_str()))
                                                                  : cString("invalid");
                Resolve(replacement, TextOf(value), depth + 1);
            }
            out.replace(open, close - open + 1, replacement);
            open = out.find(u'#', open + replacement.size());
        }
    }
    if (upper)
        for (size_t i = first; i < out.size(); ++i)
            out[i] = UpperChar(out[i]);
}
