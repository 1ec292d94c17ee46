#include "mission/SceneObjectives.h"

#include "net/messages/SessionMsgs.h"

#include <cstring>

void MSceneObjectives::Process(const MSceneObjectiveMsg& message) {
    const int32_t list = message.listNumber;
    if (list >= 0 && list < kTextLists) {
        // The text is cut at the buffer's end when its terminator is missing.
        char text[sizeof(message.text) + 1];
        std::memcpy(text, message.text, sizeof(message.text));
        text[sizeof(message.text)] = '\0';
        texts[list].emplace_back(text);
        return;
    }
    if (list == 6) {
        // The reader refuses counts that do not fit the buffer; a message built here is checked again.
        int32_t total = 0;
        for (int32_t count : message.counts) {
            if (count < 0) return;
            total += count;
        }
        if (total > MSceneObjectiveMsg::kTextRoom) return;
        int32_t next = 0;
        for (int32_t i = 0; i < kValueLists * 2; ++i)
            for (int32_t n = 0; n < message.counts[static_cast<size_t>(i)]; ++n) {
                const auto value = static_cast<uint8_t>(message.text[next++]);
                if (i < kValueLists)
                    flags[i].push_back(value != 0);
                else
                    bytes[i - kValueLists].push_back(value);
            }
        return;
    }
    if (list == 7 && message.value == 0) {
        for (int32_t i = 0; i < 3; ++i)
            texts[i].clear();
        for (int32_t i = 0; i < kValueLists; ++i) {
            flags[i].clear();
            bytes[i].clear();
        }
    } else if (list == 7 && message.value == 1) {
        rebuildRequested = true;
    }
}

void MSceneObjectives::AppendRow(ObjectiveCategory category, const ObjectiveResultRow& row) {
    const auto c = static_cast<int32_t>(category);
    if (c < 0 || c >= kObjectiveCategories) return;
    texts[c].push_back(row.text);
    texts[c + kObjectiveCategories].push_back(row.id);
    flags[c].push_back(row.success);
    bytes[c].push_back(static_cast<uint8_t>(row.playerIndex));
}

size_t MSceneObjectives::RowCount(ObjectiveCategory category) const {
    const auto c = static_cast<int32_t>(category);
    return c >= 0 && c < kObjectiveCategories ? texts[c].size() : 0;
}

ObjectiveResultRow MSceneObjectives::Row(ObjectiveCategory category, size_t row) const {
    ObjectiveResultRow result;
    result.playerIndex = -1;
    const auto c = static_cast<int32_t>(category);
    if (c < 0 || c >= kObjectiveCategories || row >= texts[c].size()) return result;
    result.text = texts[c][row];
    const auto& ids = texts[c + kObjectiveCategories];
    if (row < ids.size()) result.id = ids[row];
    if (row < flags[c].size()) result.success = flags[c][row];
    if (row < bytes[c].size()) result.playerIndex = bytes[c][row];
    return result;
}

void MSceneObjectives::Clear() {
    for (auto& list : texts)
        list.clear();
    for (int32_t i = 0; i < kValueLists; ++i) {
        flags[i].clear();
        bytes[i].clear();
    }
}
