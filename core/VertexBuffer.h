#pragma once
// The reference-counted base of the renderer's vertex buffers. It records where the main vertex
// elements lie inside a vertex, so that code reading or changing vertex data on the processor side
// (vertex colours of model clouds, position reads) needs no vertex declaration of its own, and it
// holds the buffer's table of 32-byte records that the shader set-up copies into constants.
// Locking, drawing and the device objects belong to the derived buffers of the renderer.
#include "core/RefCounted.h"

#include <cstdint>
#include <memory>
#include <span>

// Vertex element usages and declaration types, numbered as in Direct3D 9 vertex declarations.
enum : int32_t {
    kDeclUsagePosition = 0,
    kDeclUsageNormal = 3,
    kDeclUsageTexCoord = 5,
    kDeclUsageColor = 10,
};
enum : int32_t {
    kDeclTypeFloat1 = 0,
    kDeclTypeFloat2 = 1,
    kDeclTypeFloat3 = 2,
    kDeclTypeFloat4 = 3,
    kDeclTypeD3dColor = 4,
    kDeclTypeUByte4 = 5,
    kDeclTypeShort2 = 6,
    kDeclTypeShort4 = 7,
    kDeclTypeUByte4N = 8,
    kDeclTypeShort2N = 9,
    kDeclTypeShort4N = 10,
    kDeclTypeUShort2N = 11,
    kDeclTypeUShort4N = 12,
    kDeclTypeUDec3 = 13,
    kDeclTypeDec3N = 14,
    kDeclTypeFloat16x2 = 15,
    kDeclTypeFloat16x4 = 16,
};

// Bytes taken by one element of a declaration type; 0 for an unknown type.
int32_t VertexDeclTypeSize(int32_t type);

// One element of a vertex format: where it lies in the vertex, its type and its usage.
struct cVertexElement {
    int32_t offset = 0;
    int32_t type = 0;
    int32_t usage = 0;
    int32_t usageIndex = 0;
};

// One record of a buffer's table: two four-float vectors for the shader constants.
struct cVertexRecord {
    float first[4];
    float second[4];
};
static_assert(sizeof(cVertexRecord) == 32);

class cVertexBuffer : public cRefCounted {
public:
    // Takes the element offsets from a vertex format: its elements in list order and the vertex
    // size. Every buffer gets the next process-wide serial number.
    cVertexBuffer(std::span<const cVertexElement> elements, int32_t vertexSize);
    ~cVertexBuffer() override;

    // Takes over a table of count records (the scene-resource loader reads it from the buffer's
    // chunk node).
    void SetRecordTable(std::unique_ptr<cVertexRecord[]> table, int32_t count);
    // Record index, or null when there is no table or the index lies outside it.
    cVertexRecord* GetRecord(int32_t index) const;
    int32_t RecordCount() const { return recordCount; }

    // Writes the colour of vertex n of the locked data; colour holds the bytes blue, green, red,
    // alpha. A packed colour is stored as it is; otherwise each channel goes as a float in 0..1
    // to its channel offset, and channels without an offset are left alone.
    void SetVertexColor(const uint8_t colour[4], int32_t n);

    // The normal and the texture coordinates of vertex n of the locked data, decoded by the
    // element's type and, with a record table, scaled and offset by the element's record (a
    // component the type does not carry stays 0 before that). False (and zeros) without locked
    // data or the element, or for n outside 0..vertexCount - 1.
    bool GetNormal(int32_t n, int32_t vertexCount, float out[3]) const;
    bool GetTexCoord(int32_t n, int32_t vertexCount, float out[2]) const;

    // The derived buffer sets the data pointer while its data is locked.
    void SetData(uint8_t* lockedData) { data = lockedData; }
    uint8_t* Data() const { return data; }
    // The renderer sets where a vertex without a packed colour keeps its float channels.
    void SetColorChannelOffsets(int32_t red, int32_t green, int32_t blue, int32_t alpha);
    // The attached object is the derived buffer's; the base releases it when destroyed.
    void SetAttached(cRefCounted* object) { SetRef(attached, object); }
    cRefCounted* Attached() const { return attached; }

    int32_t VertexSize() const { return vertexSize; }
    int32_t PositionOffset() const { return positionOffset; }
    int32_t PositionType() const { return positionType; }
    int32_t PositionElement() const { return positionElement; }
    int32_t NormalOffset() const { return normalOffset; }
    int32_t NormalType() const { return normalType; }
    int32_t NormalElement() const { return normalElement; }
    int32_t TexCoordOffset() const { return texCoordOffset; }
    int32_t TexCoordType() const { return texCoordType; }
    int32_t TexCoordElement() const { return texCoordElement; }
    int32_t ColorOffset() const { return colorOffset; }
    int32_t ColorChannelOffset(int32_t channel) const { return colorChannelOffsets[channel]; }
    int32_t Serial() const { return serial; }
    uint32_t Word() const { return word; }
    // The renderer's kind of a derived buffer (0x40000001: an indexed draw must stay within its count).
    void SetWord(uint32_t value) { word = value; }

private:
    uint8_t* data = nullptr;
    int32_t vertexSize = 0;
    int32_t positionOffset = -1;
    int32_t positionType = 0;
    int32_t positionElement = 0;
    int32_t normalOffset = -1;
    int32_t normalType = 0;
    int32_t normalElement = 0;
    int32_t texCoordOffset = -1;
    int32_t texCoordType = 0;
    int32_t texCoordElement = 0;
    int32_t colorOffset = -1;
    int32_t colorChannelOffsets[4] = {-1, -1, -1, -1};
    int32_t serial = 0;
    cRefCounted* attached = nullptr;
    std::unique_ptr<cVertexRecord[]> records;
    int32_t recordCount = 0;
    // The derived buffers' word; the bits of the float 2.0 at construction.
    uint32_t word = 0x40000000;
};

// The value of an IEEE half float.
float HalfToFloat(uint16_t half);
// The three unsigned 10-bit fields of a UDEC3 element, as floats 0 to 1023; bits 30 and 31 are
// ignored.
void UnpackUdec3(uint32_t w, float out[3]);
// n bytes to n floats: each byte's value, divided by 255 when normalise is set.
void BytesToFloats(const uint8_t* bytes, float* out, int32_t n, bool normalise);
// Three 16-bit values, the low and high half of the first word and the low half of the second,
// to floats: signed ones normalised by 32767, unsigned ones by 65535.
void Short3ToFloats(const uint32_t words[2], float out[3], bool isSigned, bool normalise);
