// mkconvex <folder>: writes the demo hulls as model files of one "ConvexObject" chunk each:
// crate.mdl (a unit crate) and ship.mdl (the ship-like hull of the physics demo).
#include "files/PhysicalDirectoryX86.h"
#include "tools/physics/ConvexObjectWriter.h"
#include "tools/physics/DemoScenes.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkconvex <folder>\n");
        return 2;
    }
    // The folder device wants the path to end in "/".
    std::string path = argv[1];
    if (path.empty() || path.back() != '/') path += '/';
    cRefPtr<cFileArchive> folder;
    folder.Attach(CreatePhysicalDirectory(path.c_str(), "."));
    if (!folder) {
        std::fprintf(stderr, "mkconvex: cannot open %s\n", argv[1]);
        return 1;
    }
    const struct {
        const char* name;
        std::vector<Dyn::Vec3> cloud;
    } hulls[] = {{"crate.mdl", physicsdemo::CratePoints()}, {"ship.mdl", physicsdemo::ShipHullPoints()}};
    for (const auto& hull : hulls) {
        cRefPtr<cFile> file;
        file.Attach(folder->OpenFile(hull.name, cFileArchive::kModeWrite));
        if (!file || !convexwriter::WriteConvexModel(file.Get(), hull.cloud, 0)) {
            std::fprintf(stderr, "mkconvex: cannot write %s\n", hull.name);
            return 1;
        }
        std::printf("%s: %zu points\n", hull.name, hull.cloud.size());
    }
    return 0;
}
