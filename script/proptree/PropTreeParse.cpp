// The reader of the property text format (the grammar is in PropTreeLibrary.h).
//
// The reader peeks at a token and accepts it only when a rule uses it, and it forgives: a failed
// expectation leaves the token to be read as the next entry's name, and a failed number reads as
// 0. What it does not forgive is running out of text: every loop also ends at the end of the
// text, with a report naming the file and line, so a truncated file ends the read instead of
// spinning on the empty token of the end. Blocks nest at most kMaxPropBlockDepth deep and arrays
// declare at most kMaxPropArrayCount elements.
#include "core/text/LexerBase.h"
#include "core/text/TextHelpers.h"
#include "script/proptree/Enum.h"
#include "script/proptree/EnumLibrary.h"
#include "script/proptree/PropText.h"
#include "script/proptree/PropTree.h"
#include "script/proptree/PropTreeLibrary.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Entry names keep at most 127 characters, the words of E and LUA_S values at most 111.
constexpr size_t kMaxEntryName = 127;
constexpr size_t kMaxWord = 111;

enum Branch : int32_t {
    kBranchNone = -1,
    kBranchInt,
    kBranchFloat,
    kBranchString,
    kBranchBool,
    kBranchEnum,
    kBranchScriptEnum,
    kBranchRef,
    kBranchVector,
    kBranchBinary,
    kBranchFloatArray,
    kBranchIntArray,
    kBranchVec3Array,
};

struct TypeWord {
    const char* word;
    Branch branch;
    int32_t refKind;
};

const TypeWord kTypeWords[] = {
    {"I", kBranchInt, 0},
    {"F", kBranchFloat, 0},
    {"S", kBranchString, 0},
    {"B", kBranchBool, 0},
    {"E", kBranchEnum, 0},
    {"LUA_S", kBranchScriptEnum, 0},
    {"R", kBranchRef, kRefAny},
    {"RLand", kBranchRef, kRefLand},
    {"RFort", kBranchRef, kRefFort},
    {"RShip", kBranchRef, kRefShip},
    {"RPlane", kBranchRef, kRefPlane},
    {"RPlnShp", kBranchRef, kRefPlaneShip},
    {"RLPlnShp", kBranchRef, kRefLandPlaneShip},
    {"RPath", kBranchRef, kRefPath},
    {"V3", kBranchVector, 0},
    {"BIN", kBranchBinary, 0},
    {"FA", kBranchFloatArray, 0},
    {"IA", kBranchIntArray, 0},
    {"V3A", kBranchVec3Array, 0},
};

Branch BranchOfWord(const char* token, int32_t& refKind) {
    for (const TypeWord& word : kTypeWords) {
        if (StrCmpNoCaseNull(token, word.word) == 0) {
            refKind = word.refKind;
            return word.branch;
        }
    }
    return kBranchNone;
}

Branch BranchOfValue(const CPropValue& value) {
    switch (value.Type()) {
    case kPropInt:
        return kBranchInt;
    case kPropFloat:
        return kBranchFloat;
    case kPropString:
        return kBranchString;
    case kPropBool:
        return kBranchBool;
    case kPropEnum:
        if (!value.GetEnum()) return kBranchNone;
        if (value.GetEnum()->Kind().EqualsNoCase("E")) return kBranchEnum;
        if (value.GetEnum()->Kind().EqualsNoCase("LUA_S")) return kBranchScriptEnum;
        return kBranchNone;
    case kPropRef:
        return kBranchRef;
    case kPropVector:
        return kBranchVector;
    case kPropBinary:
        return kBranchBinary;
    case kPropFloatArray:
        return kBranchFloatArray;
    case kPropIntArray:
        return kBranchIntArray;
    case kPropVec3Array:
        return kBranchVec3Array;
    default:
        return kBranchNone;
    }
}

// Takes the next token, whatever it is, keeping at most maxLength characters.
std::string TakeToken(cLexerBase& lexer, size_t maxLength) {
    std::string token = TruncatedText(lexer.NextToken(), maxLength);
    lexer.Accept();
    return token;
}

// Reads the typed value of one entry into a new value of tree under name, or into the existing
// value of that name.
// The name value is listed under in its tree, found through the last part of the path that found
// it: a walk of the tree's values for each value given a new type took time with the square of the
// tree's size.
const char* ListedName(const CPropValue& value, const std::string& path) {
    const CPropTree* owner = value.Owner();
    if (!owner) return nullptr;
    const size_t dot = path.rfind('.');
    const size_t from = dot == std::string::npos ? 0 : dot + 1;
    const auto* entry =
        owner->GetChildren().Find(cNameKey(path.data() + from, static_cast<int32_t>(path.size() - from)));
    return entry && entry->value.get() == &value ? entry->name.CStr() : value.GetName();
}

class cValueReader {
public:
    cValueReader(cLexerBase& lexer, bool numbersRequired, CPropTree& tree, const std::string& name,
                 CPropValue* existing)
        : lexer(lexer), numbersRequired(numbersRequired), tree(&tree), name(name), existing(existing) {}

    void Read();

private:
    void ReadInt();
    void ReadFloat();
    void ReadString();
    void ReadBool();
    void ReadEnum(bool fromScript);
    void ReadRef(int32_t kind, bool kindGiven);
    void ReadVector();
    void ReadArray(int32_t type);
    uint32_t ReadCount();
    CEnum* FindEnum(const std::string& enumName, bool fromScript);
    void Store(std::unique_ptr<CPropValue> value);

    cLexerBase& lexer;
    bool numbersRequired;
    CPropTree* tree;
    std::string name;
    CPropValue* existing;
};

void cValueReader::Read() {
    int32_t refKind = kRefAny;
    const Branch wordBranch = BranchOfWord(lexer.NextToken(), refKind);
    if (existing && wordBranch != kBranchNone && wordBranch != BranchOfValue(*existing)) {
        // A type word of another type redefines the value: it is replaced in its own tree.
        const char* ownName = ListedName(*existing, name);
        name = ownName ? ownName : name;
        if (existing->Owner()) tree = existing->Owner();
        existing = nullptr;
    }
    Branch branch = kBranchNone;
    bool wordTaken = false;
    if (existing) {
        branch = BranchOfValue(*existing);
        wordTaken = wordBranch == branch;
    } else {
        branch = wordBranch;
        wordTaken = branch != kBranchNone;
    }
    if (branch == kBranchNone) return;
    if (wordTaken) lexer.Accept();

    switch (branch) {
    case kBranchInt:
        ReadInt();
        break;
    case kBranchFloat:
        ReadFloat();
        break;
    case kBranchString:
        ReadString();
        break;
    case kBranchBool:
        ReadBool();
        break;
    case kBranchEnum:
        ReadEnum(false);
        break;
    case kBranchScriptEnum:
        ReadEnum(true);
        break;
    case kBranchRef:
        ReadRef(refKind, wordTaken);
        break;
    case kBranchVector:
        ReadVector();
        break;
    case kBranchBinary:
        ReadArray(kPropBinary);
        break;
    case kBranchFloatArray:
        ReadArray(kPropFloatArray);
        break;
    case kBranchIntArray:
        ReadArray(kPropIntArray);
        break;
    case kBranchVec3Array:
        ReadArray(kPropVec3Array);
        break;
    default:
        break;
    }
}

void cValueReader::ReadInt() {
    const bool read = numbersRequired || lexer.IsInt();
    bool ok = false;
    const int32_t number = read ? lexer.ReadInt(ok) : 0;
    if (!existing)
        tree->SetInt(name.c_str(), number);
    else if (read)
        existing->SetInt(number);
}

void cValueReader::ReadFloat() {
    const bool read = numbersRequired || lexer.IsFloat();
    bool ok = false;
    const float number = read ? lexer.ReadFloat(ok) : 0.0f;
    if (!existing)
        tree->SetFloat(name.c_str(), number);
    else if (read)
        existing->SetFloat(number);
}

void cValueReader::ReadString() {
    lexer.NextToken();
    if (!lexer.IsQuoted()) {
        if (!existing) tree->SetString(name.c_str(), "");
        return;
    }
    std::string text;
    while (lexer.NextToken(), lexer.IsQuoted()) {
        text += UnescapePropText(lexer.Token());
        lexer.Accept();
    }
    if (existing)
        existing->SetText(text.c_str());
    else
        tree->SetString(name.c_str(), text.c_str());
}

void cValueReader::ReadBool() {
    bool read = true, value = false;
    if (lexer.AcceptIf("true"))
        value = true;
    else if (!lexer.AcceptIf("false"))
        read = false;
    if (!existing)
        tree->SetBool(name.c_str(), value);
    else if (read)
        existing->SetBool(value);
}

CEnum* cValueReader::FindEnum(const std::string& enumName, bool fromScript) {
    CEnumLibrary* library = GetEnumLibrary();
    if (!library) {
        ReportTextError(lexer, "no enumeration registry for an E value");
        return nullptr;
    }
    if (CEnum* found = library->Find(enumName.c_str())) return found;
    if (!fromScript) {
        ReportTextError(lexer, ("unknown enumeration " + enumName).c_str());
        return nullptr;
    }
    auto created = std::make_unique<CEnum>();
    created->LoadFromScript(enumName.c_str(), library->ScriptContext());
    return library->Add(enumName.c_str(), std::move(created));
}

void cValueReader::ReadEnum(bool fromScript) {
    const std::string first = TakeToken(lexer, kMaxWord);
    if (existing) {
        std::string enumerator = first;
        if (lexer.AcceptIf(":")) enumerator = TakeToken(lexer, kMaxWord);
        if (!existing->GetEnum()->Has(enumerator.c_str()))
            ReportTextError(lexer, ("unknown enumerator " + enumerator).c_str());
        existing->SetText(enumerator.c_str());
        return;
    }
    if (!lexer.AcceptIf(":")) return;
    const std::string enumerator = TakeToken(lexer, kMaxWord);
    CEnum* enumeration = FindEnum(first, fromScript);
    if (!enumeration) return;
    if (!enumeration->Has(enumerator.c_str())) {
        ReportTextError(lexer, ("unknown enumerator " + enumerator).c_str());
        return;
    }
    tree->SetEnum(name.c_str(), enumeration, enumerator.c_str());
}

void cValueReader::ReadRef(int32_t kind, bool kindGiven) {
    lexer.NextToken();
    const bool quoted = lexer.IsQuoted();
    const std::string text = quoted ? lexer.Token() : "";
    if (quoted) lexer.Accept();
    if (!existing)
        tree->SetRef(name.c_str(), text.c_str(), nullptr, kind);
    else if (quoted)
        existing->SetRef(text.c_str(), nullptr, kindGiven ? kind : kRefAny);
}

void cValueReader::ReadVector() {
    cVector3 v;
    if (lexer.IsFloat()) {
        bool ok = false;
        v.x = lexer.ReadFloat(ok);
        v.y = lexer.ReadFloat(ok);
        v.z = lexer.ReadFloat(ok);
    }
    if (existing)
        existing->SetVector(v);
    else
        tree->SetVector(name.c_str(), v);
}

uint32_t cValueReader::ReadCount() {
    bool ok = false;
    const int32_t count = lexer.ReadInt(ok);
    if (count < 0) {
        ReportTextError(lexer, "negative array count");
        return 0;
    }
    if (static_cast<uint32_t>(count) > kMaxPropArrayCount) {
        char message[96];
        std::snprintf(message, sizeof(message), "array count %d above the limit of %u", count, kMaxPropArrayCount);
        ReportTextError(lexer, message);
        return kMaxPropArrayCount;
    }
    return static_cast<uint32_t>(count);
}

void cValueReader::ReadArray(int32_t type) {
    uint32_t count = 0;
    if (type != kPropBinary || !lexer.PeekIs(";")) count = ReadCount();
    const uint32_t elementSize = type == kPropBinary ? 1 : (type == kPropVec3Array ? 12 : 4);
    const uint32_t bytes = count * elementSize;
    // Zeroed: elements the text fails to give stay 0.
    auto data = std::make_unique<std::byte[]>(bytes);
    bool ok = false;
    for (uint32_t i = 0; i < count; ++i) {
        if (AtTextEnd(lexer)) break;
        if (type == kPropBinary) {
            data[i] = static_cast<std::byte>(HexPairToByte(lexer.NextToken()));
            lexer.Accept();
        } else if (type == kPropFloatArray) {
            const float number = lexer.ReadFloat(ok);
            // A failed read leaves its token pending, so every later one would fail on it too.
            if (!ok) break;
            std::memcpy(&data[i * 4], &number, 4);
        } else if (type == kPropIntArray) {
            const int32_t number = lexer.ReadInt(ok);
            if (!ok) break;
            std::memcpy(&data[i * 4], &number, 4);
        } else {
            bool progress = lexer.Expect("(");
            float xyz[3];
            for (float& component : xyz) {
                component = lexer.ReadFloat(ok);
                progress = progress || ok;
            }
            progress = lexer.Expect(")") || progress;
            std::memcpy(&data[i * 12], xyz, 12);
            if (!progress) break;
        }
    }
    if (existing)
        existing->AdoptArray(std::move(data), bytes);
    else
        tree->AdoptArray(name.c_str(), type, std::move(data), bytes);
}

} // namespace

bool CPropTree::Parse(cLexerBase& lexer, bool numbersRequired, CPropTreeLibrary* library) {
    return ParseBlock(lexer, numbersRequired, library, 1);
}

bool CPropTree::ParseBlock(cLexerBase& lexer, bool numbersRequired, CPropTreeLibrary* library, int32_t depth) {
    if (depth > kMaxPropBlockDepth) {
        ReportTextError(lexer, "blocks nested too deep");
        return false;
    }
    if (library && lexer.AcceptIf("(")) {
        while (!AtTextEnd(lexer) && !lexer.PeekIs(")")) {
            const std::string baseName = TakeToken(lexer, kMaxWord);
            if (const CPropTree* base = library->Find(baseName.c_str()))
                MergeFrom(*base, false);
            else
                ReportTextError(lexer, ("unknown base " + baseName).c_str());
        }
        lexer.Expect(")");
    }
    lexer.Expect("{");
    for (;;) {
        if (AtTextEnd(lexer)) {
            ReportTextError(lexer, "the text ends inside a properties block");
            return false;
        }
        if (lexer.PeekIs("}")) break;
        const std::string name = TakeToken(lexer, kMaxEntryName);
        CPropValue* existing = Find(name.c_str());
        if (!lexer.PeekIs("=")) {
            if (!lexer.PeekIs("{")) continue;
            CPropTree* subtree = existing ? existing->GetTree() : nullptr;
            if (!subtree) {
                auto fresh = std::make_unique<CPropTree>();
                subtree = fresh.get();
                // A subtree block for a leaf replaces the leaf in its own tree.
                CPropTree* holder = existing ? existing->Owner() : this;
                const char* listed = existing ? ListedName(*existing, name) : nullptr;
                const std::string holderName = listed ? listed : name;
                holder->SetTree(holderName.c_str(), std::move(fresh));
            }
            if (!subtree->ParseBlock(lexer, numbersRequired, nullptr, depth + 1)) return false;
            continue;
        }
        lexer.Accept();
        cValueReader(lexer, numbersRequired, *this, name, existing).Read();
        lexer.Expect(";");
    }
    lexer.Expect("}");
    return true;
}

bool CPropTree::SkipBlock(cLexerBase& lexer) {
    lexer.Expect("{");
    int32_t level = 1;
    while (level > 0) {
        if (AtTextEnd(lexer)) {
            ReportTextError(lexer, "the text ends inside a skipped block");
            return false;
        }
        const bool close = std::strcmp(lexer.NextToken(), "}") == 0;
        lexer.Accept();
        if (close) {
            --level;
        } else if (lexer.AcceptIf("{")) {
            ++level;
        } else if (lexer.AcceptIf("=")) {
            while (!AtTextEnd(lexer)) {
                const bool end = lexer.PeekIs(";");
                lexer.Accept();
                if (end) break;
            }
        }
    }
    return true;
}
