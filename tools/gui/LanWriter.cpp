#include "tools/gui/LanWriter.h"

#include <set>
#include <sstream>

std::u16string Utf8ToUtf16(const std::string& text) {
    std::u16string out;
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        uint32_t code = 0xFFFD;
        size_t length = 1;
        if (b < 0x80) {
            code = b;
        } else if ((b & 0xE0) == 0xC0) {
            length = 2;
        } else if ((b & 0xF0) == 0xE0) {
            length = 3;
        } else if ((b & 0xF8) == 0xF0) {
            length = 4;
        }
        if (length > 1) {
            if (i + length > text.size()) {
                length = 1;
            } else {
                code = b & (0x7F >> length);
                for (size_t k = 1; k < length; ++k) {
                    const auto c = static_cast<unsigned char>(text[i + k]);
                    if ((c & 0xC0) != 0x80) {
                        code = 0xFFFD;
                        length = k;
                        break;
                    }
                    code = code << 6 | (c & 0x3F);
                }
            }
        }
        if (code > 0xFFFF) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return out;
}

bool ParseLanSource(const std::string& source, std::vector<sLanRecord>& records, int32_t* badLine) {
    std::istringstream lines(source);
    std::string line;
    int32_t number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.rfind("--", 0) == 0) continue;
        const size_t first = line.find(' ');
        const size_t second = first == std::string::npos ? std::string::npos : line.find(' ', first + 1);
        if (first == 0 || second == std::string::npos || second == first + 1) {
            if (badLine) *badLine = number;
            return false;
        }
        records.push_back(
            {line.substr(0, first), line.substr(first + 1, second - first - 1), Utf8ToUtf16(line.substr(second + 1))});
    }
    return true;
}

std::vector<uint8_t> LanBytes(const std::vector<sLanRecord>& records) {
    std::vector<uint8_t> bytes;
    for (const sLanRecord& record : records) {
        bytes.insert(bytes.end(), record.group.begin(), record.group.end());
        bytes.push_back(' ');
        bytes.insert(bytes.end(), record.key.begin(), record.key.end());
        bytes.push_back(' ');
        for (const char16_t unit : record.text) {
            bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
            bytes.push_back(static_cast<uint8_t>(unit >> 8));
        }
        bytes.insert(bytes.end(), {0x00, 0x0A, 0x00, 0x0D});
    }
    return bytes;
}

std::vector<uint8_t> LanxBytes(const std::vector<sLanRecord>& records) {
    std::set<char16_t> lower;
    for (const sLanRecord& record : records)
        for (const char16_t unit : record.text)
            if ((unit >= 0xE0 && unit <= 0xFE && unit != 0xF7) || unit == 0xFF) lower.insert(unit);
    std::vector<uint8_t> bytes = {0xFF, 0xFE};
    for (const char16_t from : lower) {
        const char16_t to = from == 0xFF ? char16_t(0x178) : static_cast<char16_t>(from - 32);
        for (const char16_t unit : {from, to}) {
            bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
            bytes.push_back(static_cast<uint8_t>(unit >> 8));
        }
    }
    return bytes;
}
