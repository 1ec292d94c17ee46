#pragma once
// The user's folders, in place of the shell's special-folder query. The documents folder is
// $XDG_DOCUMENTS_DIR when it names an absolute folder, else "Documents" in the home folder ($HOME,
// else the account's entry); it is created, with any missing parents, when missing. A headless run
// (VARDECK_HEADLESS set) gets a fresh temporary folder of its own, removed at process end, so that
// test runs never touch the player's files; tests may also name the folder outright. The game keeps
// its files in "Vardeck-Orelan" inside the documents folder, its saves in "save" inside that.
#include <string>

namespace platform {

constexpr const char* kGameFolderName = "Vardeck-Orelan";
constexpr const char* kSaveFolderName = "save";

// The documents folder, without a trailing "/"; false (path empty) when no folder can be had.
bool GetDocumentsFolder(std::string& path);
// The game's folder in the documents folder, created when missing; false (path empty) on failure.
bool GetGameFolder(std::string& path);
// The save folder in the game's folder, created when missing; false (path empty) on failure.
bool GetSaveFolder(std::string& path);
// Names the documents folder outright, whatever the environment says; an empty path returns to
// the environment's choice.
void SetDocumentsFolderOverride(const std::string& path);

} // namespace platform
