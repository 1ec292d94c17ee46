#include "script/proptree/PropValue.h"

#include "core/text/TextHelpers.h"
#include "script/proptree/Enum.h"
#include "script/proptree/PropTree.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

const char* const kRefKindWords[kRefKindCount] = {"R",      "RLand",   "RFort",    "RShip",
                                                  "RPlane", "RPlnShp", "RLPlnShp", "RPath"};

bool SameTexts(const char* a, const char* b) {
    if (!a || !b) return a == b;
    return std::strcmp(a, b) == 0;
}

} // namespace

const char* RefKindWord(int32_t kind) {
    return (kind >= 0 && kind < kRefKindCount) ? kRefKindWords[kind] : kRefKindWords[kRefAny];
}

CPropValue::CPropValue(int32_t type, CEnum* enumeration) : type(kPropInt) {
    SetType(type, enumeration);
}

CPropValue::~CPropValue() = default;

int32_t CPropValue::GetInt() const {
    return static_cast<int32_t>(words[0]);
}

float CPropValue::GetFloat() const {
    return std::bit_cast<float>(words[0]);
}

bool CPropValue::GetBool() const {
    return (words[0] & 0xFFu) != 0;
}

cVector3 CPropValue::GetVector() const {
    return {std::bit_cast<float>(words[0]), std::bit_cast<float>(words[1]), std::bit_cast<float>(words[2])};
}

uint32_t CPropValue::GetCount() const {
    switch (type) {
    case kPropFloatArray:
    case kPropIntArray:
        return arraySize / 4;
    case kPropVec3Array:
        return arraySize / 12;
    default:
        return 0;
    }
}

const char* CPropValue::GetString() const {
    if (type == kPropString) return text.get();
    if (type == kPropEnum) return enumeration ? enumeration->NameOf(GetInt()) : nullptr;
    return refText ? refText.get() : "";
}

bool CPropValue::GetText(cString& out) const {
    char buffer[512];
    const char* result = buffer;
    switch (type) {
    case kPropInt:
        std::snprintf(buffer, sizeof(buffer), "%i", GetInt());
        break;
    case kPropFloat:
        std::snprintf(buffer, sizeof(buffer), "%.2f", static_cast<double>(GetFloat()));
        break;
    case kPropString:
        result = text.get();
        break;
    case kPropBool:
        result = GetBool() ? "true" : "false";
        break;
    case kPropEnum:
        result = GetString();
        break;
    case kPropRef:
        result = (refText && refText[0]) ? refText.get() : "(none)";
        break;
    case kPropVector: {
        const cVector3 v = GetVector();
        std::snprintf(buffer, sizeof(buffer), "%.2f, %.2f, %.2f", static_cast<double>(v.x), static_cast<double>(v.y),
                      static_cast<double>(v.z));
        break;
    }
    case kPropBinary:
        std::snprintf(buffer, sizeof(buffer), "(bin %u bytes)", arraySize);
        break;
    case kPropFloatArray:
        std::snprintf(buffer, sizeof(buffer), "(floatarray count=%u)", GetCount());
        break;
    case kPropIntArray:
        std::snprintf(buffer, sizeof(buffer), "(intarray count=%u)", GetCount());
        break;
    case kPropVec3Array:
        std::snprintf(buffer, sizeof(buffer), "(vec3array count=%u)", GetCount());
        break;
    default:
        result = "";
        break;
    }
    out = cString(result);
    return result != nullptr;
}

bool CPropValue::Equals(const CPropValue& other) const {
    if (type != other.type) return false;
    switch (type) {
    case kPropInt:
        return GetInt() == other.GetInt();
    case kPropEnum:
        return enumeration == other.enumeration && GetInt() == other.GetInt();
    case kPropFloat:
        return GetFloat() == other.GetFloat();
    case kPropBool:
        return (words[0] & 0xFFu) == (other.words[0] & 0xFFu);
    case kPropVector: {
        const cVector3 a = GetVector(), b = other.GetVector();
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }
    case kPropString:
        return SameTexts(text.get(), other.text.get());
    case kPropRef:
        if ((target == nullptr) != (other.target == nullptr)) return false;
        if (target) return target == other.target;
        return StrCmpNoCaseNull(refText.get(), other.refText.get()) == 0;
    case kPropBinary:
    case kPropFloatArray:
    case kPropIntArray:
    case kPropVec3Array:
        return arraySize == other.arraySize &&
               (arraySize == 0 || std::memcmp(arrayData.get(), other.arrayData.get(), arraySize) == 0);
    default:
        return false;
    }
}

void CPropValue::CopyPayload(const CPropValue& source) {
    if (&source == this) return;
    switch (type) {
    case kPropInt:
    case kPropFloat:
    case kPropEnum:
        words[0] = source.words[0];
        break;
    case kPropBool:
        words[0] = source.words[0] & 0xFFu;
        break;
    case kPropString:
        text = StrDup(source.text.get());
        break;
    case kPropRef:
        target = source.target;
        refText = StrDup(source.refText.get());
        break;
    case kPropVector:
        std::memcpy(words, source.words, sizeof(words));
        break;
    case kPropBinary:
    case kPropFloatArray:
    case kPropIntArray:
    case kPropVec3Array:
        CopyArray(source.arrayData.get(), source.arrayData ? source.arraySize : 0);
        break;
    default:
        break;
    }
}

std::unique_ptr<CPropValue> CPropValue::Clone() const {
    auto copy = std::make_unique<CPropValue>();
    copy->type = type;
    copy->refKind = refKind;
    copy->order = order;
    copy->enumeration = enumeration;
    std::memcpy(copy->words, words, sizeof(words));
    copy->text = StrDup(text.get());
    copy->target = target;
    copy->refText = StrDup(refText.get());
    if (arrayData) copy->CopyArray(arrayData.get(), arraySize);
    if (tree) {
        copy->tree = tree->Clone();
        copy->tree->parentValue = copy.get();
    }
    return copy;
}

void CPropValue::FreePayload() {
    text.reset();
    refText.reset();
    target = nullptr;
    tree.reset();
    arrayData.reset();
    arraySize = 0;
    std::memset(words, 0, sizeof(words));
    refKind = kRefAny;
}

void CPropValue::SetType(int32_t newType, CEnum* newEnumeration) {
    if (newType < 0 || newType >= kPropTypeCount) return;
    if (newType == type && (type != kPropEnum || enumeration == newEnumeration)) return;
    FreePayload();
    type = newType;
    enumeration = nullptr;
    switch (type) {
    case kPropEnum:
        enumeration = newEnumeration;
        words[0] = static_cast<uint32_t>(enumeration ? enumeration->LowestId() : 0);
        break;
    case kPropTree:
        tree = std::make_unique<CPropTree>();
        tree->parentValue = this;
        break;
    case kPropBinary:
    case kPropFloatArray:
    case kPropIntArray:
    case kPropVec3Array:
        CopyArray(nullptr, 0);
        break;
    default:
        break;
    }
}

void CPropValue::SetText(const char* newText) {
    if (type == kPropString) {
        text = StrDup(newText);
        return;
    }
    int32_t id = 0;
    if (enumeration && newText && enumeration->IdOf(newText, id)) words[0] = static_cast<uint32_t>(id);
}

void CPropValue::SetRef(const char* newText, void* newTarget, int32_t kind) {
    refText = StrDup(newText);
    target = newTarget;
    refKind = kind;
}

void CPropValue::SetWord(int32_t word) {
    words[0] = static_cast<uint32_t>(word);
}

void CPropValue::SetInt(int32_t value) {
    words[0] = static_cast<uint32_t>(value);
}

void CPropValue::SetFloat(float value) {
    words[0] = std::bit_cast<uint32_t>(value);
}

void CPropValue::SetBool(bool value) {
    words[0] = value ? 1u : 0u;
}

void CPropValue::SetVector(const cVector3& value) {
    words[0] = std::bit_cast<uint32_t>(value.x);
    words[1] = std::bit_cast<uint32_t>(value.y);
    words[2] = std::bit_cast<uint32_t>(value.z);
}

void CPropValue::CopyArray(const void* data, uint32_t bytes) {
    auto copy = std::make_unique<std::byte[]>(bytes);
    if (data && bytes > 0) std::memcpy(copy.get(), data, bytes);
    AdoptArray(std::move(copy), bytes);
}

void CPropValue::SetBinary(const void* data, uint32_t bytes) {
    CopyArray(data, data ? bytes : 0);
}

void CPropValue::SetFloatArray(const float* data, uint32_t count) {
    CopyArray(data, data ? count * 4u : 0);
}

void CPropValue::SetIntArray(const int32_t* data, uint32_t count) {
    CopyArray(data, data ? count * 4u : 0);
}

void CPropValue::SetVec3Array(const cVector3* data, uint32_t count) {
    static_assert(sizeof(cVector3) == 12, "a V3A element is three packed floats");
    CopyArray(data, data ? count * 12u : 0);
}

void CPropValue::AdoptArray(std::unique_ptr<std::byte[]> data, uint32_t bytes) {
    arrayData = std::move(data);
    arraySize = arrayData ? bytes : 0;
}

const char* CPropValue::GetName() const {
    if (!owner) return nullptr;
    const auto* entry = owner->FindEntryOf(this);
    return entry ? entry->name.CStr() : nullptr;
}

cString CPropValue::GetPath() const {
    const char* own = GetName();
    if (!own) return cString();
    std::string path = own;
    for (const CPropValue* holder = owner->parentValue; holder;
         holder = holder->owner ? holder->owner->parentValue : nullptr) {
        const char* name = holder->GetName();
        path = std::string(name ? name : "") + "." + path;
    }
    return cString(path.c_str());
}

bool CPropValue::Rename(const char* newName) {
    const char* own = GetName();
    if (!own) return false;
    const std::string oldName = own;
    return owner->RenameChild(oldName.c_str(), newName);
}
