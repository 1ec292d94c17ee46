#pragma once
// The text of a started dialogue that a host forwards to its clients (MT_MANAGE_DIALOGS): a Lua
// table "Dialogues" holding, under the dialogue's id, the message ids of its steps. The host quotes
// every id it writes, and a client reads the text in the saved-text sandbox (no libraries that reach
// files or code, memory and instruction limits) and takes nothing from it but those message ids.
#include "core/String.h"

#include <cstddef>
#include <vector>

// The message ids a client reads back, at most this many.
constexpr size_t kMaxForwardedMessages = 256;

// Dialogues = { [id]={["sequence"]={ { ["message"]= m1,}, ... },},}; with id and messages quoted.
cString BuildDialogForwardText(const cString& dialogId, const std::vector<cString>& messages);

// Runs the text in the sandbox and reads the string "message" of each table of
// Dialogues[dialogId].sequence in ascending index order. False, with no messages, when the text
// fails to run or holds no such dialogue.
bool ReadDialogForwardText(const char* text, size_t length, const cString& dialogId, std::vector<cString>& messages);
