#include "files/PackageArchive.h"
#include "files/FileSystemX86.h"
#include "files/MemoryFile.h"
#include "support/DebugLogCapture.h"
#include "support/FileHelpers.h"
#include "support/TempFolder.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Writes the ZIP fixtures with Python's zipfile: every kind of entry the reader meets, hostile
// names, and a zip bomb of zeros with its sizes told truly and falsely.
const char* const kZipScript = R"py(
import zipfile
big = bytes(i * 7 % 251 for i in range(262145))
with zipfile.ZipFile('mixed.zip', 'w') as z:
    z.writestr('scripts/a.lua', "print('a')", zipfile.ZIP_STORED)
    z.writestr('Scripts/Sub/B.lua', 'print("b")' * 50, zipfile.ZIP_DEFLATED)
    z.writestr('data/edge.bin', big[:262144], zipfile.ZIP_STORED)
    z.writestr('data/big.bin', big, zipfile.ZIP_STORED)
    z.writestr('data/empty.bin', b'', zipfile.ZIP_DEFLATED)
    z.writestr('bz.txt', 'bzip2 ' * 100, zipfile.ZIP_BZIP2)
    z.writestr('lz.txt', 'lzma ' * 100, zipfile.ZIP_LZMA)
    for name in ['../evil.lua', 'a/../../evil.lua', '/abs.lua', 'c:/drive.lua', 'folder/']:
        z.writestr(name, 'evil', zipfile.ZIP_STORED)
    z.writestr('a\\back.lua', 'back', zipfile.ZIP_STORED)
with zipfile.ZipFile('bomb.zip', 'w') as z:
    z.writestr('zeros.bin', bytes(16 << 20), zipfile.ZIP_DEFLATED)
data = open('bomb.zip', 'rb').read()
central = data.index(b'PK\x01\x02')
for name, size in [('bomb-huge.zip', 0x7FFFFFF0), ('bomb-small.zip', 1000)]:
    patched = bytearray(data)
    patched[central + 24:central + 28] = size.to_bytes(4, 'little')
    open(name, 'wb').write(patched)
)py";

// Writes sizes.zip, whose entries sit on either side of the stored size served through a window and
// of the cap on packed entries, and the true content of each into expect/.
const char* const kSizesScript = R"py(
import os, random, zipfile
rng = random.Random(23)
noise = rng.randbytes(3 << 20)
over = bytearray((64 << 20) + 1)
for i in range(0, len(over), 997):
    over[i] = i % 251
entries = [('stored-small.bin', noise[:1000], zipfile.ZIP_STORED),
           ('stored-edge.bin', noise[:262144], zipfile.ZIP_STORED),
           ('stored-over.bin', noise[:262145], zipfile.ZIP_STORED),
           ('stored-large.bin', noise[:700000], zipfile.ZIP_STORED),
           ('deflated-small.bin', b'words ' * 1000, zipfile.ZIP_DEFLATED),
           ('deflated-large.bin', bytes(3 << 20) + noise[:5000], zipfile.ZIP_DEFLATED),
           ('deflated-long.bin', noise[:(3 << 19)], zipfile.ZIP_DEFLATED),
           ('deflated-short.bin', noise[:5000], zipfile.ZIP_DEFLATED),
           ('over-cap.bin', bytes(over), zipfile.ZIP_DEFLATED),
           ('last.txt', b'nothing else is affected', zipfile.ZIP_STORED)]
os.makedirs('expect', exist_ok=True)
with zipfile.ZipFile('sizes.zip', 'w') as z:
    for name, data, method in entries:
        z.writestr(name, data, method)
        open('expect/' + name, 'wb').write(data)
# Two entries whose directory lies about the inflated size: one declares twice what its stream
# holds, one a fifth of it.
data = bytearray(open('sizes.zip', 'rb').read())
for name, factor in [(b'deflated-long.bin', 2.0), (b'deflated-short.bin', 0.2)]:
    central = data.rindex(name) - 46
    size = int.from_bytes(data[central + 24:central + 28], 'little')
    data[central + 24:central + 28] = int(size * factor).to_bytes(4, 'little')
open('sizes.zip', 'wb').write(data)
)py";

// A folder mounted at the root of a file system that knows packages.
class PackageArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        fileSystem.AddDeviceFactory(cPackageArchiveFactory::GetOrCreate());
        ASSERT_TRUE(fileSystem.Mount(folder.Path().c_str(), ".", 0, true, -1));
    }

    // Runs the Python fixture script; false when Python is missing.
    bool MakeZips() {
        if (!HasTool(kPythonTool)) return false;
        folder.Write("make.py", kZipScript);
        EXPECT_TRUE(RunIn(folder.Path(), std::string(kPythonTool) + " make.py"));
        return true;
    }

    // Scrambles a ZIP into a package.
    void Package(const std::string& zip, const std::string& package) {
        std::string bytes = folder.Read(zip);
        cPackageReader::Scramble(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
        folder.Write(package, bytes);
    }

    cPackageArchive* MountPackage(const std::string& package, const char* at = "pkg") {
        return static_cast<cPackageArchive*>(fileSystem.Mount(package.c_str(), at, 101, false, -1));
    }

    std::string Content(const char* name) {
        cRefPtr<cFile> file = Adopt(fileSystem.OpenFile(name, cFileArchive::kModeRead));
        return file ? ContentOf(file.Get()) : "<none>";
    }

    cTempFolder folder;
    cFileSystemX86 fileSystem;
};

std::string Big(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 % 251);
    return bytes;
}

} // namespace

TEST(PackageReader, ScramblingChangesEveryStretchAndIsItsOwnInverse) {
    std::string bytes(1001, 'z');
    const std::string original = bytes;
    cPackageReader::Scramble(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
    EXPECT_EQ(bytes.size(), original.size());
    EXPECT_EQ(bytes.find("zzzz"), std::string::npos);
    cPackageReader::Scramble(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
    EXPECT_EQ(bytes, original);
}

TEST_F(PackageArchiveTest, ServesWhatPythonsZipfileWrites) {
    if (!MakeZips()) GTEST_SKIP() << "Python is missing";
    Package("mixed.zip", "mixed.mpkg");
    cPackageArchive* archive = MountPackage("mixed.mpkg");
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->Reader().BaseOffset(), 0);

    EXPECT_EQ(Content("pkg/scripts/a.lua"), "print('a')");
    std::string fifty;
    for (int i = 0; i < 50; ++i)
        fifty += "print(\"b\")";
    EXPECT_EQ(Content("PKG/SCRIPTS/SUB/B.LUA"), fifty);
    EXPECT_EQ(Content("pkg/data/empty.bin"), "");
    EXPECT_EQ(Content("pkg/a/back.lua"), "back");
    // 262,144 bytes are copied into memory; one more byte is read where it lies.
    cRefPtr<cFile> edge = Adopt(fileSystem.OpenFile("pkg/data/edge.bin", cFileArchive::kModeRead));
    cRefPtr<cFile> big = Adopt(fileSystem.OpenFile("pkg/data/big.bin", cFileArchive::kModeRead));
    ASSERT_TRUE(edge && big);
    EXPECT_TRUE(ClassCast<cMemoryFile>(edge.Get()));
    EXPECT_FALSE(ClassCast<cMemoryFile>(big.Get()));
    EXPECT_EQ(big->GetSize64(), 262145);
    EXPECT_EQ(ContentOf(edge.Get()), Big(262144));
    EXPECT_EQ(ContentOf(big.Get()), Big(262145));

    // Methods other than stored and deflated are listed but refused.
    EXPECT_TRUE(fileSystem.FileExists("pkg/bz.txt"));
    EXPECT_EQ(Content("pkg/bz.txt"), "<none>");
    EXPECT_EQ(Content("pkg/lz.txt"), "<none>");
    EXPECT_FALSE(Adopt(archive->OpenFile("scripts/a.lua", cFileArchive::kModeWrite)));

    std::vector<cString> names;
    archive->EnumerateFiles("", ".lua", true, names);
    EXPECT_EQ(Texts(names), (std::vector<std::string>{"scripts/a.lua", "Scripts/Sub/B.lua", "a/back.lua"}));
    names.clear();
    archive->EnumerateFiles("scripts/", ".lua", false, names);
    EXPECT_EQ(Texts(names), std::vector<std::string>{"scripts/a.lua"});
    // Names that could climb out of a folder, and folders, are left out.
    for (const char* name : {"../evil.lua", "a/../../evil.lua", "/abs.lua", "c:/drive.lua", "folder/", "folder"})
        EXPECT_FALSE(archive->FileExists(name)) << name;
    EXPECT_EQ(archive->Reader().Entries().size(), 8u);
}

TEST_F(PackageArchiveTest, ZipBombsInflateOnlyWhatTheyTrulyHold) {
    if (!MakeZips()) GTEST_SKIP() << "Python is missing";
    Package("bomb.zip", "bomb.mpkg");
    Package("bomb-huge.zip", "bomb-huge.mpkg");
    Package("bomb-small.zip", "bomb-small.mpkg");
    ASSERT_TRUE(MountPackage("bomb.mpkg", "true"));
    ASSERT_TRUE(MountPackage("bomb-huge.mpkg", "huge"));
    ASSERT_TRUE(MountPackage("bomb-small.mpkg", "small"));
    cRefPtr<cFile> zeros = Adopt(fileSystem.OpenFile("true/zeros.bin", cFileArchive::kModeRead));
    ASSERT_TRUE(zeros);
    EXPECT_EQ(zeros->GetSize64(), 16 << 20);
    const std::string content = ContentOf(zeros.Get());
    EXPECT_EQ(std::count(content.begin(), content.end(), '\0'), 16 << 20);
    // A size beyond what deflate can reach is refused before anything is allocated; a size short
    // of the stream's gives data whose check value does not match.
    EXPECT_FALSE(Adopt(fileSystem.OpenFile("huge/zeros.bin", cFileArchive::kModeRead)));
    EXPECT_FALSE(Adopt(fileSystem.OpenFile("small/zeros.bin", cFileArchive::kModeRead)));
}

TEST_F(PackageArchiveTest, EntriesEndAtTheirSizeAndLyingOrHugeOnesAreRefused) {
    if (!HasTool(kPythonTool)) GTEST_SKIP() << "Python is missing";
    folder.Write("sizes.py", kSizesScript);
    ASSERT_TRUE(RunIn(folder.Path(), std::string(kPythonTool) + " sizes.py"));
    Package("sizes.zip", "sizes.mpkg");
    ASSERT_TRUE(MountPackage("sizes.mpkg"));
    struct Case {
        const char* name;
        bool opens;
        // A line of the log that tells why the entry is refused.
        const char* refusal;
    } cases[] = {
        {"stored-small.bin", true, nullptr},
        {"stored-edge.bin", true, nullptr},
        {"stored-over.bin", true, nullptr}, // read through a window over the package
        {"stored-large.bin", true, nullptr},
        {"deflated-small.bin", true, nullptr},
        {"deflated-large.bin", true, nullptr},
        {"deflated-long.bin", false, "deflated-long.bin is damaged"},
        {"deflated-short.bin", false, "deflated-short.bin is damaged"},
        {"over-cap.bin", false, "over-cap.bin is larger than the 64 MiB a packed entry may hold"},
        {"last.txt", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cDebugLogCapture log;
        cRefPtr<cFile> file =
            Adopt(fileSystem.OpenFile((std::string("pkg/") + c.name).c_str(), cFileArchive::kModeRead));
        ASSERT_EQ(static_cast<bool>(file), c.opens);
        if (!file) {
            const std::string expected = std::string("ERROR: Package sizes.mpkg: ") + c.refusal;
            EXPECT_TRUE(log.Has(expected)) << expected;
            continue;
        }
        // Read until a read gives nothing, as a reader of unknown length does.
        const std::string expected = folder.Read(std::string("expect/") + c.name);
        EXPECT_EQ(file->GetSize64(), static_cast<int64_t>(expected.size()));
        EXPECT_TRUE(ContentOf(file.Get()) == expected);
        char past[16];
        EXPECT_EQ(file->Read(past, sizeof(past), nullptr), 0u);
        file->Seek(100, cFile::kSeekEnd);
        EXPECT_EQ(file->Read(past, sizeof(past), nullptr), 0u);
    }
}

TEST_F(PackageArchiveTest, InfoZipArchivesWithACommentOrAStubInFront) {
    if (!HasTool(kZipTool)) GTEST_SKIP() << "Info-ZIP is missing";
    folder.Write("src/readme.txt", std::string(3000, 'r'));
    folder.Write("src/data/values.txt", "1 2 3");
    const std::string zip = kZipTool;
    ASSERT_TRUE(RunIn(folder.Path() + "src", "printf 'a package comment' | " + zip + " -q -z -r ../plain.zip ."));
    folder.Write("stub.bin", std::string(777, 'S'));
    ASSERT_TRUE(RunIn(folder.Path(), "cat stub.bin plain.zip > stubbed.zip && cp stubbed.zip adjusted.zip && " + zip +
                                         " -q -A adjusted.zip"));
    struct Case {
        const char* zip;
        int64_t baseOffset;
    } cases[] = {{"plain.zip", 0}, {"stubbed.zip", 777}, {"adjusted.zip", 0}};
    for (const Case& c : cases) {
        const std::string package = std::string(c.zip) + ".mpkg";
        Package(c.zip, package);
        cPackageArchive* archive = MountPackage(package, c.zip);
        ASSERT_TRUE(archive) << c.zip;
        EXPECT_EQ(archive->Reader().BaseOffset(), c.baseOffset) << c.zip;
        EXPECT_EQ(Content((std::string(c.zip) + "/readme.txt").c_str()), std::string(3000, 'r')) << c.zip;
        EXPECT_EQ(Content((std::string(c.zip) + "/data/values.txt").c_str()), "1 2 3") << c.zip;
    }
}

TEST_F(PackageArchiveTest, DamagedPackagesAndNamesAreRefused) {
    if (!MakeZips()) GTEST_SKIP() << "Python is missing";
    std::string zip = folder.Read("mixed.zip");
    // No end record, an end record cut short, and a package cut in half.
    folder.Write("none.zip", std::string(5000, 'x'));
    folder.Write("cut.zip", zip.substr(0, zip.size() - 10));
    folder.Write("half.zip", zip.substr(0, zip.size() / 2));
    for (const char* name : {"none", "cut", "half"}) {
        Package(std::string(name) + ".zip", std::string(name) + ".mpkg");
        EXPECT_FALSE(MountPackage(std::string(name) + ".mpkg")) << name;
    }
    // One byte changed in a stored entry's data: the check value fails it.
    const size_t at = zip.find("print('a')");
    ASSERT_NE(at, std::string::npos);
    zip[at] = 'P';
    folder.Write("damaged.zip", zip);
    Package("damaged.zip", "damaged.mpkg");
    ASSERT_TRUE(MountPackage("damaged.mpkg", "damaged"));
    EXPECT_TRUE(fileSystem.FileExists("damaged/scripts/a.lua"));
    EXPECT_EQ(Content("damaged/scripts/a.lua"), "<none>");

    // The factory's names: at least one character before ".mpkg", any case, nothing after it.
    folder.Write(".mpkg", folder.Read("mixed.zip"));
    Package("mixed.zip", "X.MPKG");
    Package("mixed.zip", "x.mpkg.bak");
    cPackageArchiveFactory* factory = cPackageArchiveFactory::GetOrCreate();
    EXPECT_FALSE(factory->Create(".mpkg", "."));
    EXPECT_FALSE(factory->Create("x.mpkg.bak", "."));
    EXPECT_FALSE(factory->Create("missing.mpkg", "."));
    cRefPtr<cFileArchive> upper;
    upper.Attach(factory->Create("X.MPKG", "."));
    EXPECT_TRUE(upper);
}
