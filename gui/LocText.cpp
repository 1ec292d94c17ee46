#include "gui/LocText.h"

#include <string>

cWString cLocText::GetText(const cString& key) const {
    std::u16string text;
    const std::string keys(key.CStr(), static_cast<size_t>(key.Length()));
    size_t start = 0;
    while (start <= keys.size()) {
        size_t end = keys.find('|', start);
        if (end == std::string::npos) end = keys.size();
        std::string part = keys.substr(start, end - start);
        start = end + 1;
        const bool upper = !part.empty() && part[0] == '^';
        if (upper) part.erase(0, 1);
        // A literal part is its text; any other part is a key, and with no tables loaded a key
        // stands for itself.
        if (!part.empty() && part[0] == '.') part.erase(0, 1);
        for (const char c : part) {
            const char shown = upper && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
            text.push_back(static_cast<char16_t>(static_cast<unsigned char>(shown)));
        }
    }
    cWString result;
    if (!text.empty() && result.Resize(static_cast<int32_t>(text.size()), false)) text.copy(result.Data(), text.size());
    return result;
}
