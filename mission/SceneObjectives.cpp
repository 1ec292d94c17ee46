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
        TextList(list).emplace_back(text);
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
                    lists[i].successes.push_back(value != 0);
                else
                    lists[i - kValueLists].playerIndices.push_back(value);
            }
        return;
    }
    if (list == 7 && message.value == 0) {
        for (ObjectiveResultList& category : lists) {
            category.texts.clear();
            category.successes.clear();
            category.playerIndices.clear();
        }
    } else if (list == 7 && message.value == 1) {
        rebuildRequested = true;
    }
}

void MSceneObjectives::AppendRow(ObjectiveCategory category, const ObjectiveResultRow& row) {
    const auto c = static_cast<int32_t>(category);
    if (c < 0 || c >= kObjectiveCategories) return;
    ObjectiveResultList& list = lists[c];
    list.texts.push_back(row.text);
    list.successes.push_back(row.success);
    list.playerIndices.push_back(static_cast<uint8_t>(row.playerIndex));
    list.ids.push_back(row.id);
}

size_t MSceneObjectives::RowCount(ObjectiveCategory category) const {
    const auto c = static_cast<int32_t>(category);
    return c >= 0 && c < kObjectiveCategories ? lists[c].texts.size() : 0;
}

ObjectiveResultRow MSceneObjectives::Row(ObjectiveCategory category, size_t row) const {
    ObjectiveResultRow result;
    result.playerIndex = -1;
    const auto c = static_cast<int32_t>(category);
    if (c < 0 || c >= kObjectiveCategories || row >= lists[c].texts.size()) return result;
    const ObjectiveResultList& list = lists[c];
    result.text = list.texts[row];
    if (row < list.ids.size()) result.id = list.ids[row];
    if (row < list.successes.size()) result.success = list.successes[row];
    if (row < list.playerIndices.size()) result.playerIndex = list.playerIndices[row];
    return result;
}

void MSceneObjectives::Clear() {
    for (ObjectiveResultList& list : lists)
        list = ObjectiveResultList();
}

std::vector<cString>& MSceneObjectives::TextList(int32_t n) {
    ObjectiveResultList& list = lists[n % kObjectiveCategories];
    return n < kObjectiveCategories ? list.texts : list.ids;
}

const std::vector<cString>& MSceneObjectives::TextList(int32_t n) const {
    const ObjectiveResultList& list = lists[n % kObjectiveCategories];
    return n < kObjectiveCategories ? list.texts : list.ids;
}
