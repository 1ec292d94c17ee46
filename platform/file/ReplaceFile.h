#pragma once
// Replaces a file's contents so that a crash or a full disk never leaves it half written: the
// bytes go to a temporary file beside it, which is flushed to disk and then renamed over the old
// file. Readers see either the old contents or the new ones.
#include <cstddef>

namespace platform {

// 0 on success, else the errno of the step that failed; the temporary file is removed then and
// the old file is left as it was.
int ReplaceFileContents(const char* path, const void* data, size_t size);

} // namespace platform
