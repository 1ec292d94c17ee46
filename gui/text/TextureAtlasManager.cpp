#include "gui/text/TextureAtlasManager.h"

#include "core/DebugLog.h"
#include "files/FileSystem.h"
#include "gui/text/ParticleDefReader.h"
#include "gui/text/TextToken.h"
#include "render/Renderer.h"
#include "render/Texture.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

std::string_view AtlasTextOf(const cString& text) {
    return {text.CStr(), static_cast<size_t>(text.Length())};
}

std::string LowerSlashed(const cString& text) {
    std::string out(AtlasTextOf(text));
    for (char& c : out) {
        if (c == '\\') c = '/';
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] + 32) : a[i];
        const char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] + 32) : b[i];
        if (x != y) return false;
    }
    return true;
}

} // namespace

cTextureAtlasManager::~cTextureAtlasManager() {
    items.clear();
    for (cTexture* texture : textures)
        ReleaseRef(texture);
}

bool cTextureAtlasManager::AtlasFileMatches(const cString& requestedPath, const cString& candidatePath) {
    std::string requested = LowerSlashed(requestedPath);
    std::string candidate = LowerSlashed(candidatePath);
    if (requested == candidate) return true;
    if (candidate.size() < requested.size()) return false;
    const size_t requestedSlash = requested.rfind('/');
    const size_t candidateSlash = candidate.rfind('/');
    if (requestedSlash != candidateSlash) return false;
    if (requestedSlash != std::string::npos) {
        if (requested.compare(0, requestedSlash, candidate, 0, candidateSlash) != 0) return false;
        requested.erase(0, requestedSlash + 1);
        candidate.erase(0, candidateSlash + 1);
    }
    if (!EndsWith(requested, ".ats") || !EndsWith(candidate, ".ats")) return false;
    const std::string stem = requested.substr(0, requested.size() - 4) + "_";
    return candidate.compare(0, stem.size(), stem) == 0;
}

void cTextureAtlasManager::LoadAtlas(const cString& path) {
    DebugPrintf("Loading atlas: %s", path.CStr());
    const std::string lower = LowerSlashed(path);
    if (!EndsWith(lower, ".ats")) return;
    const std::string original(AtlasTextOf(path));
    const size_t slash = original.find_last_of("\\/");
    const cString folder(slash == std::string::npos ? "./" : original.substr(0, slash + 1).c_str());
    cFileSystem* fileSystem = GetFileSystem();
    if (!fileSystem) return;
    for (const cString& candidate : fileSystem->FindFiles(folder, "ats", false))
        if (AtlasFileMatches(path, candidate)) LoadAtlasFile(candidate);
}

void cTextureAtlasManager::LoadAtlasesIn(const cString& folder) {
    cFileSystem* fileSystem = GetFileSystem();
    if (!fileSystem) return;
    for (const cString& file : fileSystem->FindFiles(folder, "ats", true))
        LoadAtlasFile(file);
}

bool cTextureAtlasManager::LoadAtlasFile(const cString& path) {
    cFileSystem* fileSystem = GetFileSystem();
    cString found = path;
    cParticleDefReader reader;
    if (!fileSystem || !fileSystem->FindFile(found) || !reader.Open(found)) {
        DebugPrintf("Atlas file not found: %s", path.CStr());
        return false;
    }
    return ParseAtlas(reader, path);
}

bool cTextureAtlasManager::ParseAtlas(cParticleDefReader& reader, const cString& path) {
    std::string line;
    if (!reader.NextLine(line) || !GetWord(line.c_str(), 0).Equals("TextureAtlas")) return false;
    // The texture lies beside the ".ats" file; a path without a folder names it alone.
    std::string texturePath(AtlasTextOf(path));
    const size_t slash = texturePath.find_last_of("\\/");
    texturePath = slash == std::string::npos ? std::string() : texturePath.substr(0, slash + 1);
    const cTextToken textureName = GetWord(line.c_str(), 1);
    if (textureName.HasText()) texturePath += textureName.CStr();
    cTexture* texture = nullptr;
    if (cRenderer* renderer = cRenderer::Instance(); renderer && textureName.HasText())
        texture = renderer->GetTexture(cString(texturePath.c_str()));
    textures.push_back(texture);

    while (reader.NextLine(line) && line != "{") {
    }
    while (reader.NextLine(line) && line != "}") {
        if (line.empty()) continue;
        if (!GetWord(line.c_str(), 0).Equals("TextureItem")) continue;
        std::string name;
        if (const cTextToken word = GetWord(line.c_str(), 1); word.HasText()) name = word.CStr();
        if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
        auto item = std::make_unique<cTextureAtlasItem>(path, texture, cString(name.c_str()));
        while (reader.NextLine(line) && line != "{") {
        }
        while (reader.NextLine(line) && line != "}") {
            if (!GetWord(line.c_str(), 0).Equals("Param")) continue;
            const cTextToken which = GetWord(line.c_str(), 1);
            const float value = GetWord(line.c_str(), 2).ToFloat();
            if (which.Equals("U1"))
                item->u1 = value;
            else if (which.Equals("V1"))
                item->v1 = value;
            else if (which.Equals("U2"))
                item->u2 = value;
            else if (which.Equals("V2"))
                item->v2 = value;
        }
        item->ComputeFixedPoint();
        items.push_back(std::move(item));
    }
    return true;
}

bool cTextureAtlasManager::ItemMatches(const cTextureAtlasItem& item, const std::string& name) {
    const std::string_view itemName = AtlasTextOf(item.Name());
    if (EqualsNoCase(itemName, name)) return true;
    if (name.size() >= itemName.size()) return false;
    const size_t tail = itemName.size() - name.size();
    return itemName[tail - 1] == '/' && itemName.substr(tail) == name;
}

cTextureAtlasItem* cTextureAtlasManager::FindItem(const char* name) const {
    if (!name || !name[0]) return nullptr;
    std::string request(name);
    if (const size_t dot = request.rfind('.'); dot != std::string::npos) request.erase(dot);
    std::replace(request.begin(), request.end(), '\\', '/');
    request.erase(0, request.find_first_not_of('/') == std::string::npos ? request.size()
                                                                         : request.find_first_not_of('/'));
    for (char& c : request)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    for (const auto& item : items)
        if (ItemMatches(*item, request)) return item.get();
    if (const size_t slash = request.rfind('/'); slash != std::string::npos) {
        const std::string last = request.substr(slash + 1);
        for (const auto& item : items)
            if (ItemMatches(*item, last)) return item.get();
    }
    return nullptr;
}

void cTextureAtlasManager::UnloadAtlas(const cString& path) {
    size_t i = 0;
    while (i < items.size()) {
        if (!AtlasFileMatches(path, items[i]->AtlasFile())) {
            ++i;
            continue;
        }
        cTexture* texture = items[i]->Texture();
        for (auto it = textures.begin(); it != textures.end();) {
            if (*it == texture) {
                ReleaseRef(*it);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
        // The last item takes the removed one's place and is examined next.
        items[i] = std::move(items.back());
        items.pop_back();
    }
}

cTexture* cTextureAtlasManager::FindTextureContaining(const char* text) const {
    if (!text) return nullptr;
    for (cTexture* texture : textures)
        if (texture && std::strstr(texture->GetName().CStr(), text)) return texture;
    return nullptr;
}
