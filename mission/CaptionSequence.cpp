#include "mission/CaptionSequence.h"

#include <cstring>

void MCaptionSequence::Add(const cString& key, const cString& secondText, const void* data) {
    if (!entries.empty()) {
        const Entry& last = entries.back();
        if (std::strcmp(last.key.CStr(), key.CStr()) == 0 &&
            std::strcmp(last.secondText.CStr(), secondText.CStr()) == 0)
            return;
    }
    entries.push_back({key, secondText, data});
}
