#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the
// object ends. Path() ends in "/".
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class cTempFolder {
public:
    cTempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vardeck-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern + "/";
    }
    ~cTempFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    cTempFolder(const cTempFolder&) = delete;
    cTempFolder& operator=(const cTempFolder&) = delete;

    const std::string& Path() const { return path; }

    // Writes bytes to the relative name, creating its folders.
    void Write(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path file = path + name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    std::string Read(const std::string& name) const {
        std::ifstream in(path + name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    bool Exists(const std::string& name) const { return std::filesystem::exists(path + name); }

private:
    std::string path;
};
