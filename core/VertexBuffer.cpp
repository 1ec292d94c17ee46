#include "core/VertexBuffer.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

std::atomic<int32_t> g_nextSerial{0};

// The first element of usage with usage index 0, and its place in the list; null when absent.
const cVertexElement* FindElement(std::span<const cVertexElement> elements, int32_t usage, int32_t& place) {
    for (size_t i = 0; i < elements.size(); ++i) {
        if (elements[i].usage == usage && elements[i].usageIndex == 0) {
            place = static_cast<int32_t>(i);
            return &elements[i];
        }
    }
    return nullptr;
}

} // namespace

int32_t VertexDeclTypeSize(int32_t type) {
    switch (type) {
    case kDeclTypeFloat1:
    case kDeclTypeD3dColor:
    case kDeclTypeUByte4:
    case kDeclTypeShort2:
    case kDeclTypeUByte4N:
    case kDeclTypeShort2N:
    case kDeclTypeUShort2N:
    case kDeclTypeUDec3:
    case kDeclTypeDec3N:
    case kDeclTypeFloat16x2:
        return 4;
    case kDeclTypeFloat2:
    case kDeclTypeShort4:
    case kDeclTypeShort4N:
    case kDeclTypeUShort4N:
    case kDeclTypeFloat16x4:
        return 8;
    case kDeclTypeFloat3:
        return 12;
    case kDeclTypeFloat4:
        return 16;
    default:
        return 0;
    }
}

cVertexBuffer::cVertexBuffer(std::span<const cVertexElement> elements, int32_t vertexSize)
    : vertexSize(vertexSize), serial(g_nextSerial.fetch_add(1, std::memory_order_relaxed)) {
    struct Target {
        int32_t usage;
        int32_t* offset;
        int32_t* type;
        int32_t* place;
    };
    const Target targets[] = {
        {kDeclUsagePosition, &positionOffset, &positionType, &positionElement},
        {kDeclUsageNormal, &normalOffset, &normalType, &normalElement},
        {kDeclUsageTexCoord, &texCoordOffset, &texCoordType, &texCoordElement},
    };
    for (const Target& target : targets) {
        int32_t place = 0;
        if (const cVertexElement* element = FindElement(elements, target.usage, place)) {
            *target.offset = element->offset;
            *target.type = element->type;
            *target.place = place;
        }
    }
    int32_t place = 0;
    const cVertexElement* color = FindElement(elements, kDeclUsageColor, place);
    if (color && VertexDeclTypeSize(color->type) == 4) colorOffset = color->offset;
}

cVertexBuffer::~cVertexBuffer() {
    ReleaseRef(attached);
}

void cVertexBuffer::SetRecordTable(std::unique_ptr<cVertexRecord[]> table, int32_t count) {
    records = std::move(table);
    recordCount = records ? count : 0;
}

cVertexRecord* cVertexBuffer::GetRecord(int32_t index) const {
    if (!records || index < 0 || index >= recordCount) return nullptr;
    return &records[index];
}

void cVertexBuffer::SetColorChannelOffsets(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
    colorChannelOffsets[0] = red;
    colorChannelOffsets[1] = green;
    colorChannelOffsets[2] = blue;
    colorChannelOffsets[3] = alpha;
}

void cVertexBuffer::SetVertexColor(const uint8_t colour[4], int32_t n) {
    if (!data || n < 0) return;
    uint8_t* vertex = data + static_cast<ptrdiff_t>(n) * vertexSize;
    if (colorOffset >= 0) {
        std::memcpy(vertex + colorOffset, colour, 4);
        return;
    }
    // Channel order red, green, blue, alpha; the colour's bytes are blue, green, red, alpha.
    // A channel the renderer gave no offset (still -1) is skipped: writing it would land in
    // front of the vertex.
    const int32_t byteOfChannel[4] = {2, 1, 0, 3};
    for (int32_t channel = 0; channel < 4; ++channel) {
        if (colorChannelOffsets[channel] < 0) continue;
        float value = static_cast<float>(colour[byteOfChannel[channel]]) / 255.0f;
        std::memcpy(vertex + colorChannelOffsets[channel], &value, sizeof value);
    }
}

void UnpackUdec3(uint32_t w, float out[3]) {
    out[0] = static_cast<float>(w & 0x3FF);
    out[1] = static_cast<float>((w >> 10) & 0x3FF);
    out[2] = static_cast<float>((w >> 20) & 0x3FF);
}

void BytesToFloats(const uint8_t* bytes, float* out, int32_t n, bool normalise) {
    for (int32_t i = 0; i < n; ++i) {
        out[i] = static_cast<float>(bytes[i]);
        if (normalise) out[i] /= 255.0f;
    }
}

void Short3ToFloats(const uint32_t words[2], float out[3], bool isSigned, bool normalise) {
    const uint16_t raw[3] = {static_cast<uint16_t>(words[0] & 0xFFFF), static_cast<uint16_t>(words[0] >> 16),
                             static_cast<uint16_t>(words[1] & 0xFFFF)};
    for (int32_t i = 0; i < 3; ++i) {
        if (isSigned) {
            out[i] = static_cast<float>(static_cast<int16_t>(raw[i]));
            if (normalise) out[i] /= 32767.0f;
        } else {
            out[i] = static_cast<float>(raw[i]);
            if (normalise) out[i] /= 65535.0f;
        }
    }
}

float HalfToFloat(uint16_t half) {
    const uint32_t sign = (half >> 15) & 1u;
    const uint32_t exponent = (half >> 10) & 0x1Fu;
    const uint32_t mantissa = half & 0x3FFu;
    float value = 0.0f;
    if (exponent == 0)
        value = std::ldexp(static_cast<float>(mantissa), -24);
    else if (exponent == 31)
        value = mantissa ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity();
    else
        value = std::ldexp(static_cast<float>(mantissa | 0x400u), static_cast<int>(exponent) - 25);
    return sign ? -value : value;
}

namespace {

template <class T> T ReadAt(const uint8_t* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// Decodes count (2 or 3) components of an element by its type; components the type does not
// carry for that count stay 0.
void DecodeElement(const uint8_t* p, int32_t type, int32_t count, float* out) {
    if (count == 3) {
        switch (type) {
        case kDeclTypeFloat3:
            for (int32_t i = 0; i < 3; ++i)
                out[i] = ReadAt<float>(p + 4 * i);
            break;
        case kDeclTypeD3dColor:
        case kDeclTypeUByte4N:
            BytesToFloats(p, out, 3, true);
            break;
        case kDeclTypeUByte4:
            BytesToFloats(p, out, 3, false);
            break;
        case kDeclTypeShort4:
        case kDeclTypeShort4N:
        case kDeclTypeUShort4N: {
            const uint32_t words[2] = {ReadAt<uint32_t>(p), ReadAt<uint32_t>(p + 4)};
            Short3ToFloats(words, out, type != kDeclTypeUShort4N, type != kDeclTypeShort4);
            break;
        }
        case kDeclTypeUDec3:
            UnpackUdec3(ReadAt<uint32_t>(p), out);
            break;
        case kDeclTypeFloat16x4:
            for (int32_t i = 0; i < 3; ++i)
                out[i] = HalfToFloat(ReadAt<uint16_t>(p + 2 * i));
            break;
        default:
            break;
        }
        return;
    }
    switch (type) {
    case kDeclTypeFloat2:
        out[0] = ReadAt<float>(p);
        out[1] = ReadAt<float>(p + 4);
        break;
    case kDeclTypeShort2:
        out[0] = ReadAt<int16_t>(p);
        out[1] = ReadAt<int16_t>(p + 2);
        break;
    case kDeclTypeShort2N:
        out[0] = ReadAt<int16_t>(p) / 32767.0f;
        out[1] = ReadAt<int16_t>(p + 2) / 32767.0f;
        break;
    case kDeclTypeUShort2N:
        out[0] = ReadAt<uint16_t>(p) / 65535.0f;
        out[1] = ReadAt<uint16_t>(p + 2) / 65535.0f;
        break;
    case kDeclTypeFloat16x2:
        out[0] = HalfToFloat(ReadAt<uint16_t>(p));
        out[1] = HalfToFloat(ReadAt<uint16_t>(p + 2));
        break;
    default:
        break;
    }
}

} // namespace

// Shared by the two readers: the element at offset of vertex n, decoded and dequantised.
static bool ReadElement(const cVertexBuffer& buffer, int32_t n, int32_t vertexCount, int32_t offset, int32_t type,
                        int32_t element, int32_t count, float* out) {
    for (int32_t i = 0; i < count; ++i)
        out[i] = 0.0f;
    if (!buffer.Data() || offset < 0 || n < 0 || n >= vertexCount) return false;
    // The element must lie inside the vertex.
    const int32_t size = buffer.RecordCount() > 0 ? VertexDeclTypeSize(type) : 4 * count;
    if (size <= 0 || offset + size > buffer.VertexSize()) return false;
    const uint8_t* p = buffer.Data() + static_cast<ptrdiff_t>(n) * buffer.VertexSize() + offset;
    if (buffer.RecordCount() == 0) {
        for (int32_t i = 0; i < count; ++i)
            out[i] = ReadAt<float>(p + 4 * i);
        return true;
    }
    DecodeElement(p, type, count, out);
    if (const cVertexRecord* record = buffer.GetRecord(element))
        for (int32_t i = 0; i < count; ++i)
            out[i] = out[i] * record->first[i] + record->second[i];
    return true;
}

bool cVertexBuffer::GetNormal(int32_t n, int32_t vertexCount, float out[3]) const {
    return ReadElement(*this, n, vertexCount, normalOffset, normalType, normalElement, 3, out);
}

bool cVertexBuffer::GetTexCoord(int32_t n, int32_t vertexCount, float out[2]) const {
    return ReadElement(*this, n, vertexCount, texCoordOffset, texCoordType, texCoordElement, 2, out);
}
