#pragma once
// A temporary folder that the file system mounts as its root once the benchmark has written its
// files into it; unmounted and removed with everything in it at the end.
#include "files/FileSystemX86.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

class cMountedFolder {
public:
    cMountedFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vardeck-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) root = pattern + "/";
    }
    ~cMountedFolder() {
        files.reset();
        std::error_code ignored;
        if (!root.empty()) std::filesystem::remove_all(root, ignored);
    }
    cMountedFolder(const cMountedFolder&) = delete;
    cMountedFolder& operator=(const cMountedFolder&) = delete;

    // Writes a file at a path below the folder, making the folders on the way.
    void Write(const std::string& path, const std::string& text) const {
        const std::filesystem::path file = root + path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // Mounts the folder as the file system's root; call once the files are written.
    void Mount() {
        files = std::make_unique<cFileSystemX86>();
        files->Mount(root.c_str(), ".", 0, true, -1);
    }

private:
    std::string root;
    std::unique_ptr<cFileSystemX86> files;
};
