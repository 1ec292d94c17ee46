// NormalisePath copies the name with a read and a write position. A segment-start flag decides how
// separators and dots are taken: a separator is written only after a segment's characters (so runs
// collapse), "." segments are skipped, and ".." steps the write position back over the previous
// segment. The root mark is where stepping back must stop: after a leading "/" and after each
// "../" that could not be resolved, so such ".." segments pile up at the front.
#include "files/PathName.h"

#include "files/AsciiCase.h"

#include <cstring>
#include <string>
#include <strings.h>

namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// Writes the normalised form of in[0, n) to out (room for n + 2 characters); returns its length.
int32_t Normalise(const char* in, int32_t n, char* out) {
    int32_t r = 0;
    int32_t w = 0;
    int32_t rootMark = 0;
    if (n > 0 && IsSeparator(in[0])) {
        out[w++] = '/';
        r = 1;
        rootMark = 1;
    }
    bool segmentStart = true;
    while (r < n) {
        const char c = in[r];
        if (IsSeparator(c)) {
            if (!segmentStart) out[w++] = '/';
            segmentStart = true;
            ++r;
            continue;
        }
        if (segmentStart && c == '.') {
            if (r + 1 < n && IsSeparator(in[r + 1])) {
                r += 2;
                continue;
            }
            if (r + 1 == n) {
                if (w > 0 && out[w - 1] == '/') --w;
                ++r;
                continue;
            }
            if (in[r + 1] == '.' && (r + 2 == n || IsSeparator(in[r + 2]))) {
                r += r + 2 < n ? 3 : 2;
                if (w == rootMark) {
                    out[w++] = '.';
                    out[w++] = '.';
                    out[w++] = '/';
                    rootMark = w;
                } else {
                    --w;
                    while (w > 0 && out[w - 1] != '/')
                        --w;
                }
                continue;
            }
        }
        out[w++] = files_ascii::LowerAscii(c);
        segmentStart = false;
        ++r;
    }
    return w;
}

} // namespace

void CleanPathName(cString& name) {
    char* text = name.Data();
    for (int32_t i = 0; i < name.Length(); ++i)
        text[i] = text[i] == '\\' ? '/' : files_ascii::LowerAscii(text[i]);
    name.TrimLeft(" ");
    name.TrimRight(" ");
}

bool IsCleanPathName(const cString& name) {
    const char* text = name.CStr();
    const int32_t n = name.Length();
    if (n > 0 && (text[0] == ' ' || text[n - 1] == ' ')) return false;
    for (int32_t i = 0; i < n; ++i)
        if (text[i] == '\\' || (text[i] >= 'A' && text[i] <= 'Z')) return false;
    return true;
}

cString NormalisePath(const cString& path) {
    constexpr int32_t kStackLength = 256;
    const int32_t n = path.Length();
    char stackBuffer[kStackLength + 2];
    std::string heapBuffer;
    char* out = stackBuffer;
    if (n >= kStackLength) {
        heapBuffer.resize(static_cast<size_t>(n) + 2);
        out = heapBuffer.data();
    }
    const int32_t length = Normalise(path.CStr(), n, out);
    cString result;
    if (length > 0 && result.Resize(length, false)) std::memcpy(result.Data(), out, static_cast<size_t>(length));
    return result;
}

cString JoinPath(const cString& a, const cString& b) {
    if (a.Length() == 0) return NormalisePath(b);
    if (b.Length() == 0) return NormalisePath(a);
    return NormalisePath(a.Concat("/").Concat(b));
}

bool IsListedName(const cString& name, const cString& folder, const cString& suffix, bool recurse) {
    const int32_t n = name.Length();
    const int32_t folderLength = folder.Length();
    const int32_t suffixLength = suffix.Length();
    if (n < folderLength || n < suffixLength) return false;
    if (strncasecmp(name.CStr(), folder.CStr(), static_cast<size_t>(folderLength)) != 0) return false;
    if (strncasecmp(name.CStr() + n - suffixLength, suffix.CStr(), static_cast<size_t>(suffixLength)) != 0)
        return false;
    if (recurse) return true;
    const int32_t lastSlash = name.FindLastOf("/", n - 1);
    return lastSlash >= 0 && lastSlash <= folderLength;
}
