#include "core/properties/TypedValue.h"

#include "core/String.h"
#include "core/math/Matrix4.h"
#include "core/math/Vector3.h"
#include "core/math/Vector4.h"

#include <cstring>
#include <strings.h>

// The vector and matrix types are copied and compared as plain runs of floats.
static_assert(sizeof(cVector3) == 3 * sizeof(float) && sizeof(cVector4) == 4 * sizeof(float));
static_assert(sizeof(cMatrix4) == 16 * sizeof(float));

namespace {

// The number of floats that a vector or matrix type points to; 0 for the other types.
int32_t FloatCount(int32_t type) {
    switch (type) {
    case kTypeVector3:
        return 3;
    case kTypeVector2:
        return 2;
    case kTypeMatrix4:
        return 16;
    case kTypeVector4:
        return 4;
    default:
        return 0;
    }
}

} // namespace

bool cTypedValue::Equals(const cTypedValue& other) const {
    switch (type) {
    case kTypeString:
        if (!text || !other.text) return text == other.text;
        return strcasecmp(text, other.text) == 0;
    case kTypeInt:
    case kTypeIntAsText:
        return intValue == other.intValue;
    case kTypeEntity:
        return entity == other.entity;
    case kTypeFloat:
        return floatValue == other.floatValue;
    case kTypeBool:
        return boolValue == other.boolValue;
    case kTypeVector3:
    case kTypeVector2:
    case kTypeMatrix4:
    case kTypeVector4: {
        if (!pointer || !other.pointer) return pointer == other.pointer;
        const auto* a = static_cast<const float*>(pointer);
        const auto* b = static_cast<const float*>(other.pointer);
        for (int32_t i = 0; i < FloatCount(type); ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    case kTypeNone:
        return true;
    default:
        return false;
    }
}

void cTypedRef::Assign(const cTypedValue& value) const {
    if (!pointer) return;
    switch (type) {
    case kTypeString:
        static_cast<cString*>(pointer)->AssignText(value.text);
        break;
    case kTypeInt:
    case kTypeIntAsText:
        *static_cast<int32_t*>(pointer) = value.intValue;
        break;
    case kTypeFloat:
        *static_cast<float*>(pointer) = value.floatValue;
        break;
    case kTypeBool:
        *static_cast<bool*>(pointer) = value.boolValue;
        break;
    case kTypeEntity:
        *static_cast<void**>(pointer) = value.entity;
        break;
    case kTypeVector3:
    case kTypeVector2:
    case kTypeMatrix4:
    case kTypeVector4:
        if (value.pointer) std::memcpy(pointer, value.pointer, sizeof(float) * FloatCount(type));
        break;
    default:
        break;
    }
}
