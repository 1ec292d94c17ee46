#include "script/proptree/PropTreeLibrary.h"

#include "core/DebugLog.h"
#include "core/text/TextLexer.h"
#include "files/FileRef.h"
#include "files/FileSystem.h"
#include "script/proptree/EnumLibrary.h"
#include "script/proptree/PropText.h"

#include <string>
#include <vector>

namespace {

CPropTreeLibrary* g_propTreeLibrary = nullptr;

// Block names keep at most 111 characters.
constexpr size_t kMaxBlockName = 111;

} // namespace

CPropTreeLibrary* GetPropTreeLibrary() {
    return g_propTreeLibrary;
}

CPropTreeLibrary::CPropTreeLibrary() {
    g_propTreeLibrary = this;
}

CPropTreeLibrary::~CPropTreeLibrary() {
    if (g_propTreeLibrary == this) g_propTreeLibrary = nullptr;
}

bool CPropTreeLibrary::Has(const char* name) const {
    return trees.Find(name) != nullptr;
}

CPropTree* CPropTreeLibrary::Find(const char* name) const {
    const auto* entry = trees.Find(name);
    return entry ? entry->value.get() : nullptr;
}

CPropTree* CPropTreeLibrary::Add(const char* name, std::unique_ptr<CPropTree> tree) {
    if (!tree) return nullptr;
    const cNameKey key(name);
    if (auto* entry = trees.Find(key)) {
        entry->value = std::move(tree);
        return entry->value.get();
    }
    CPropTree* added = tree.get();
    return trees.Insert(key, std::move(tree)) ? added : nullptr;
}

bool CPropTreeLibrary::LoadFiles(const cString& folder) {
    const bool enums = LoadFolder(folder, ".enums");
    const bool props = LoadFolder(folder, ".props");
    return enums && props;
}

bool CPropTreeLibrary::LoadFolder(const cString& folder, const cString& extension) {
    cFileSystem* fileSystem = GetFileSystem();
    if (!fileSystem) return false;
    std::vector<cString> names;
    fileSystem->EnumerateFiles(folder, extension, true, names);
    bool ok = true;
    for (const cString& name : names)
        ok = Load(name) && ok;
    return ok;
}

bool CPropTreeLibrary::Load(const cString& fileName) {
    cFileSystem* fileSystem = GetFileSystem();
    if (!fileSystem || !fileSystem->FileExists(fileName)) {
        DebugPrintf("%s: the property file cannot be opened", fileName.CStr());
        return false;
    }
    cTextLexer lexer(cFileRef(fileName, kLexerOpenMode).Get(), "{}=:()", fileName);
    return Read(lexer);
}

bool CPropTreeLibrary::Read(cLexerBase& lexer) {
    bool reported = false;
    while (!AtTextEnd(lexer)) {
        if (lexer.AcceptIf("enum")) {
            if (!ReadEnumBlock(lexer)) return false;
            reported = false;
        } else if (lexer.AcceptIf("properties")) {
            if (!ReadPropertiesBlock(lexer)) return false;
            reported = false;
        } else {
            // Anything else is passed over up to the next block, reported once.
            if (!reported) ReportTextError(lexer, (std::string("unexpected word ") + lexer.Token()).c_str());
            reported = true;
            lexer.Accept();
            if (lexer.PeekIs("{") && !CPropTree::SkipBlock(lexer)) return false;
        }
    }
    return true;
}

bool CPropTreeLibrary::ReadEnumBlock(cLexerBase& lexer) {
    const std::string name = TruncatedText(lexer.NextToken(), kMaxBlockName);
    lexer.Accept();
    CEnumLibrary* enums = GetEnumLibrary();
    CEnum* enumeration = enums ? enums->Find(name.c_str()) : nullptr;
    lexer.Expect("{");
    std::unique_ptr<CEnum> fresh;
    if (!enumeration) {
        fresh = std::make_unique<CEnum>();
        fresh->SetName(name.c_str());
        enumeration = fresh.get();
    }
    const bool ok = enumeration->Parse(lexer);
    if (!enums)
        ReportTextError(lexer, "no enumeration registry for the enum block");
    else if (fresh)
        enums->Add(name.c_str(), std::move(fresh));
    return ok;
}

bool CPropTreeLibrary::ReadPropertiesBlock(cLexerBase& lexer) {
    const std::string name = TruncatedText(lexer.NextToken(), kMaxBlockName);
    lexer.Accept();
    CPropTree* tree = Find(name.c_str());
    std::unique_ptr<CPropTree> fresh;
    if (!tree) {
        fresh = std::make_unique<CPropTree>();
        tree = fresh.get();
    }
    // A new tree joins the library once its block is read, so it cannot be its own base.
    const bool ok = tree->Parse(lexer, false, this);
    if (fresh) Add(name.c_str(), std::move(fresh));
    return ok;
}
