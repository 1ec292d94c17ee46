#include "files/PhysicalDirectoryX86.h"

#include "core/DebugLog.h"
#include "files/FileSystem.h"
#include "files/FileX86.h"
#include "files/MemoryFile.h"
#include "files/PathName.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <new>
#include <strings.h>

namespace {

std::string_view View(const cString& s) {
    return {s.CStr(), static_cast<size_t>(s.Length())};
}

bool EndsWithNoCase(const std::string& name, const cString& suffix) {
    const size_t n = static_cast<size_t>(suffix.Length());
    return name.size() > n && strncasecmp(name.c_str() + name.size() - n, suffix.CStr(), n) == 0;
}

void LogRefused(const cString& name) {
    DebugPrintf("cPhysicalDirectoryX86: refused a name outside the folder: %s", name.CStr());
}

} // namespace

cPhysicalDirectoryX86::cPhysicalDirectoryX86(const cString& systemPath, bool persistent)
    : cFileArchive(systemPath), index(std::string(View(systemPath))), persistent(persistent) {}

cPhysicalDirectoryX86::~cPhysicalDirectoryX86() {
    reader.Stop();
}

cFileArchive* CreatePhysicalDirectory(const cString& systemPath, const cString& virtualPath) {
    const int32_t n = systemPath.Length();
    if (n == 0 || systemPath.CStr()[n - 1] != '/') return nullptr;
    return new (std::nothrow) cPhysicalDirectoryX86(systemPath, virtualPath.EqualsNoCase("persistent_data"));
}

cFile* cPhysicalDirectoryX86::OpenFile(const cString& name, uint32_t mode) {
    if (name.Length() == 0) return nullptr;
    // Loading opens thousands of files: the path's buffer is kept from one open to the next.
    thread_local std::string path;
    const cDirectoryIndex::eKind kind = index.Lookup(View(name), &path);
    if (kind == cDirectoryIndex::eKind::Refused) {
        LogRefused(name);
        return nullptr;
    }
    const bool writing = (mode & platform::kFileModeWrite) != 0;
    // The index has confirmed a miss with the system already.
    if (!writing && kind != cDirectoryIndex::eKind::File) return nullptr;
    cRefPtr<cFileX86> file;
    file.Attach(cFileX86::Acquire());
    if (!file || !file->Open(path.c_str(), mode)) return nullptr;
    if (writing) index.NoteCreated(path.substr(index.RootPath().size()));
    return file.Detach();
}

bool cPhysicalDirectoryX86::FileExists(const cString& name) {
    if (name.Length() == 0) return false;
    if (lastFoundName.Length() > 0 && lastFoundName.EqualsNoCaseStr(name)) return true;
    const cDirectoryIndex::eKind kind = index.Lookup(View(name), nullptr);
    if (kind == cDirectoryIndex::eKind::Refused) {
        LogRefused(name);
        return false;
    }
    if (persistent) return true;
    if (kind == cDirectoryIndex::eKind::Missing) {
        lastFoundName.Release();
        return false;
    }
    lastFoundName = name;
    return true;
}

bool cPhysicalDirectoryX86::MakeSystemPath(cString& out, const cString& name) {
    std::string path;
    if (index.Lookup(View(name), &path) == cDirectoryIndex::eKind::Refused) {
        LogRefused(name);
        out.Release();
        return false;
    }
    out = cString(path.c_str());
    return true;
}

bool cPhysicalDirectoryX86::ResolveSystemName(cString& name) {
    if (!FileExists(name)) return false;
    cString path;
    if (!MakeSystemPath(path, name)) return false;
    name = std::move(path);
    return true;
}

void cPhysicalDirectoryX86::EnumerateFiles(const cString& folder, const cString& suffix, bool recurse,
                                           std::vector<cString>& names) {
    std::vector<std::pair<uint64_t, uint64_t>> path;
    Enumerate(folder, suffix, recurse, names, path);
}

void cPhysicalDirectoryX86::Enumerate(const cString& folder, const cString& suffix, bool recurse,
                                      std::vector<cString>& names, std::vector<std::pair<uint64_t, uint64_t>>& path) {
    // The folders on the way down: a link back to one of them is not followed round in a circle.
    cString systemPath;
    platform::cSysPathInfo info;
    if (!MakeSystemPath(systemPath, folder) || platform::GetPathInfo(systemPath.CStr(), info) != 0) return;
    const std::pair<uint64_t, uint64_t> id{info.device, info.inode};
    if (std::find(path.begin(), path.end(), id) != path.end()) return;
    std::vector<platform::cSysFolderEntry> entries;
    if (!index.List(View(folder), entries)) return;
    path.push_back(id);
    for (const platform::cSysFolderEntry& entry : entries) {
        if (entry.name[0] == '.') continue;
        if (entry.isFolder) {
            if (recurse) Enumerate(JoinPath(folder, entry.name.c_str()), suffix, recurse, names, path);
        } else if (EndsWithNoCase(entry.name, suffix) && strcasecmp(entry.name.c_str(), "TessmarkDL_Content") != 0) {
            names.push_back(JoinPath(folder, entry.name.c_str()));
        }
    }
    path.pop_back();
}

FileDate cPhysicalDirectoryX86::GetFileDate(const cString& name) {
    const cFileSystem* fileSystem = GetFileSystem();
    if (fileSystem && fileSystem->IsFileBlockListenerEnabled()) return {};
    cString systemPath;
    platform::cSysPathInfo info;
    int error = ENOENT;
    if (MakeSystemPath(systemPath, name)) error = platform::GetPathInfo(systemPath.CStr(), info);
    if (error != 0) {
        DebugPrintf("cPhysicalDirectoryX86::GetFileDate: GetFileAttributesEx failed on %s with %d", name.CStr(), error);
        return {};
    }
    const platform::cSysDate date = platform::ToUtcDate(info.modified);
    return {date.year, date.month, date.day, date.hour * 3600 + date.minute * 60 + date.second, date.milliseconds};
}

bool cPhysicalDirectoryX86::OpenFileOverlapped(const cString& name, const cString& requestName,
                                               OverlappedCallback callback, uint32_t mode) {
    DebugPrintf("cPhysicalDirectoryX86::OpenFileOverlapped entry");
    if ((mode & platform::kFileModeWrite) || (mode & platform::kFileModeRuleMask) != platform::kFileRuleOpenExisting)
        return false;
    DebugPrintf("cPhysicalDirectoryX86::OpenFileOverlapped before CreateFile");
    cString path;
    platform::cSysFile file;
    int64_t size = 0;
    int error = ENOENT;
    if (name.Length() > 0 && MakeSystemPath(path, name)) error = file.Open(path.CStr(), mode, &size);
    DebugPrintf("cPhysicalDirectoryX86::OpenFileOverlapped after CreateFile");
    if (error != 0) {
        DebugPrintf("cPhysicalDirectoryX86::OpenFileOverlapped CreateFile Error code=%d(%s)", error, name.CStr());
        return false;
    }
    DebugPrintf("cPhysicalDirectoryX86::OpenFileOverlapped GetFileSizeEx");
    // Memory files hold at most 2 GB.
    if (size > INT32_MAX) {
        DebugPrintf("cPhysicalDirectoryX86::OpenFileOverlapped GetFileSizeEx Error code=%d(%s) size=%d", EFBIG,
                    name.CStr(), static_cast<int32_t>(size));
        return false;
    }
    PendingRead pending;
    pending.buffer.Attach(cByteBuffer::Create(static_cast<int32_t>(size)));
    DebugPrintf("cPhysicalDirectoryX86::OpenFileOverlapped ReadFile");
    if (pending.buffer)
        pending.read = reader.Start(std::move(file), pending.buffer->Data(), static_cast<uint64_t>(size));
    if (!pending.read) {
        DebugPrintf("cPhysicalDirectoryX86::OpenFileOverlapped ReadFile Error code=%d(%s)", ENOMEM, name.CStr());
        return false;
    }
    pending.name = name;
    pending.requestName = requestName;
    pending.callback = callback;
    pendingReads.push_back(std::move(pending));
    DebugPrintf("cPhysicalDirectoryX86::OpenFileOverlapped exit");
    return true;
}

void cPhysicalDirectoryX86::Tick() {
    // By index: a callback may start new reads, which join the end of the list.
    size_t i = 0;
    while (i < pendingReads.size()) {
        if (pendingReads[i].read->State() == platform::cSysFileReader::eState::Pending) {
            ++i;
            continue;
        }
        PendingRead done = std::move(pendingReads[i]);
        pendingReads.erase(pendingReads.begin() + static_cast<std::ptrdiff_t>(i));
        Complete(done);
    }
}

void cPhysicalDirectoryX86::Complete(PendingRead& done) {
    cRefPtr<cMemoryFile> file;
    if (done.read->State() == platform::cSysFileReader::eState::Done) {
        DebugPrintf("cPhysicalDirectoryX86::Tick before memory file");
        file.Attach(cMemoryFile::FromBuffer(done.buffer.Get()));
    } else {
        // A file that ended early (it shrank since it was opened) is a failure too: only whole
        // files are delivered.
        const int error = done.read->Error() != 0 ? done.read->Error() : EIO;
        DebugPrintf("cPhysicalDirectoryX86::OpenFileOverlapped ReadFile Error code=%d(%s)", error, done.name.CStr());
    }
    DebugPrintf("cPhysicalDirectoryX86::Tick before callback");
    if (done.callback) done.callback(file.Get(), done.name, done.requestName);
}
