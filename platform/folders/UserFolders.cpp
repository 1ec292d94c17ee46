#include "platform/folders/UserFolders.h"

#include "platform/file/SysFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

std::string g_override;

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value && std::strcmp(value, "0") != 0;
}

bool IsAbsolute(const char* path) {
    return path && path[0] == '/';
}

bool IsFolder(const std::string& path) {
    cSysPathInfo info;
    return GetPathInfo(path.c_str(), info) == 0 && info.isFolder;
}

// Creates path and every missing folder above it; true when path is a folder afterwards.
bool MakeFolders(const std::string& path) {
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/') continue;
        const std::string part = path.substr(0, at);
        const int error = MakeFolder(part.c_str());
        // A parent we may not write to can still be there already.
        if (error != 0 && error != EEXIST && !IsFolder(part)) return false;
    }
    return IsFolder(path);
}

// The path without trailing "/" (the root stays "/").
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool GetHomeFolder(std::string& path) {
    const char* home = std::getenv("HOME");
    if (IsAbsolute(home)) {
        path = home;
        return true;
    }
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (!found || !IsAbsolute(found->pw_dir)) return false;
    path = found->pw_dir;
    return true;
}

// The headless run's documents folder: made on first use, removed with everything in it at exit.
class cHeadlessDocuments {
public:
    cHeadlessDocuments() {
        const char* temp = std::getenv("TMPDIR");
        std::string pattern = std::string(IsAbsolute(temp) ? temp : "/tmp") + "/vardeck-documents-XXXXXX";
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~cHeadlessDocuments() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    cHeadlessDocuments(const cHeadlessDocuments&) = delete;
    cHeadlessDocuments& operator=(const cHeadlessDocuments&) = delete;

    const std::string& Path() const { return path; }

private:
    std::string path;
};

bool ChooseDocumentsFolder(std::string& path) {
    if (!g_override.empty()) {
        path = g_override;
        return true;
    }
    if (IsSet("VARDECK_HEADLESS")) {
        static cHeadlessDocuments headless;
        path = headless.Path();
        return !path.empty();
    }
    const char* documents = std::getenv("XDG_DOCUMENTS_DIR");
    if (IsAbsolute(documents)) {
        path = documents;
        return true;
    }
    if (!GetHomeFolder(path)) return false;
    path = WithoutTrailingSlash(path) + "/Documents";
    return true;
}

// folder + "/" + name, created when missing.
bool GetFolderIn(bool found, const std::string& folder, const char* name, std::string& path) {
    path.clear();
    if (!found) return false;
    std::string inside = folder + "/" + name;
    const int error = MakeFolder(inside.c_str());
    if (error != 0 && !(error == EEXIST && IsFolder(inside))) return false;
    path = std::move(inside);
    return true;
}

} // namespace

bool GetDocumentsFolder(std::string& path) {
    std::string chosen;
    path.clear();
    if (!ChooseDocumentsFolder(chosen)) return false;
    chosen = WithoutTrailingSlash(std::move(chosen));
    if (!MakeFolders(chosen)) return false;
    path = std::move(chosen);
    return true;
}

bool GetGameFolder(std::string& path) {
    std::string documents;
    const bool found = GetDocumentsFolder(documents);
    return GetFolderIn(found, documents == "/" ? "" : documents, kGameFolderName, path);
}

bool GetSaveFolder(std::string& path) {
    std::string game;
    const bool found = GetGameFolder(game);
    return GetFolderIn(found, game, kSaveFolderName, path);
}

void SetDocumentsFolderOverride(const std::string& path) {
    g_override = path;
}

} // namespace platform
