#include "files/FileSystemX86.h"

#include "files/PhysicalDirectoryX86.h"

cFileSystemX86::cFileSystemX86() {
    AddDeviceFactory(cPhysicalDirectoryFactory::GetOrCreate());
}
