#include "mission/Scoring.h"

#include "platform/folders/UserFolders.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

namespace {

constexpr const char* kEarlierGameSaveFolder = "/Vardeck-Tessmark/save";

} // namespace

bool MScoring::HasEarlierGameSaveFolder() {
    std::string path;
    if (!platform::GetDocumentsFolder(path)) return false;
    path += kEarlierGameSaveFolder;
    // Only the folder itself is made, never its parent: a player without the earlier game gets
    // nothing new in the documents folder.
    return mkdir(path.c_str(), 0755) != 0 && errno == EEXIST;
}
