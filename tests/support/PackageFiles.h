#pragma once
// Content packages for tests: a ZIP written by Python's zipfile, scrambled as ".mpkg" packages are.
#include "files/PackageReader.h"
#include "support/TempFolder.h"
#include "support/Tools.h"

#include <string>
#include <utility>
#include <vector>

// Writes the package to the folder's relative path with the entries {name, text}; false when
// Python is missing or fails. The texts are written as Python string literals: plain words only.
inline bool WritePackageFile(const cTempFolder& folder, const std::string& path,
                             const std::vector<std::pair<std::string, std::string>>& entries) {
    if (!HasTool(kPythonTool)) return false;
    std::string script = "import zipfile\nwith zipfile.ZipFile('package.zip', 'w') as z:\n";
    for (const auto& [name, text] : entries)
        script += "    z.writestr('" + name + "', '" + text + "')\n";
    folder.Write("make-package.py", script);
    if (!RunIn(folder.Path(), std::string(kPythonTool) + " make-package.py")) return false;
    std::string bytes = folder.Read("package.zip");
    cPackageReader::Scramble(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
    folder.Write(path, bytes);
    return true;
}
