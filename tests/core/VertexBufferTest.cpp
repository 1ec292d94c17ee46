#include "core/VertexBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

const cVertexElement kPackedColour[] = {
    {0, kDeclTypeFloat3, kDeclUsagePosition, 0},
    {12, kDeclTypeD3dColor, kDeclUsageColor, 0},
    {16, kDeclTypeFloat2, kDeclUsageTexCoord, 1},
    {24, kDeclTypeShort4N, kDeclUsageTexCoord, 0},
};
const cVertexElement kFloatColour[] = {
    {0, kDeclTypeFloat3, kDeclUsagePosition, 0},
    {12, kDeclTypeFloat4, kDeclUsageColor, 0},
};

TEST(VertexBuffer, LayoutFromTheFormat) {
    cVertexBuffer packed(kPackedColour, 32);
    EXPECT_EQ(packed.VertexSize(), 32);
    EXPECT_EQ(packed.PositionOffset(), 0);
    EXPECT_EQ(packed.PositionType(), kDeclTypeFloat3);
    EXPECT_EQ(packed.ColorOffset(), 12);
    EXPECT_EQ(packed.NormalOffset(), -1);
    EXPECT_EQ(packed.NormalElement(), 0);
    EXPECT_EQ(packed.TexCoordOffset(), 24); // usage index 0 only
    EXPECT_EQ(packed.TexCoordType(), kDeclTypeShort4N);
    EXPECT_EQ(packed.TexCoordElement(), 3);
    EXPECT_EQ(packed.Word(), 0x40000000u);

    cVertexBuffer floats(kFloatColour, 28);
    EXPECT_EQ(floats.ColorOffset(), -1);
    EXPECT_EQ(floats.ColorChannelOffset(0), -1);
    EXPECT_EQ(floats.Serial(), packed.Serial() + 1);
}

TEST(VertexBuffer, RecordTable) {
    cVertexBuffer buffer(kPackedColour, 32);
    EXPECT_EQ(buffer.GetRecord(0), nullptr);
    std::unique_ptr<cVertexRecord[]> table(new cVertexRecord[2]{});
    table[1].second[3] = 5.0f;
    buffer.SetRecordTable(std::move(table), 2);
    EXPECT_EQ(buffer.GetRecord(1)->second[3], 5.0f);
    EXPECT_EQ(buffer.GetRecord(2), nullptr);
    EXPECT_EQ(buffer.GetRecord(-1), nullptr);
}

TEST(VertexBuffer, SetVertexColor) {
    const uint8_t colour[4] = {0, 128, 255, 255}; // blue, green, red, alpha
    std::vector<uint8_t> vertices(3 * 32, 0xAB);

    cVertexBuffer packed(kPackedColour, 32);
    packed.SetVertexColor(colour, 1); // not locked: nothing happens
    packed.SetData(vertices.data());
    packed.SetVertexColor(colour, 1);
    EXPECT_EQ(std::memcmp(&vertices[32 + 12], colour, 4), 0);

    // Float channels: red and green placed by the renderer, blue and alpha never placed. The
    // unplaced channels are skipped instead of landing in front of the vertex.
    std::vector<uint8_t> floatVertices(8 + 3 * 28, 0);
    cVertexBuffer floats(kFloatColour, 28);
    floats.SetData(floatVertices.data() + 8);
    floats.SetVertexColor(colour, 0);
    for (size_t i = 0; i < floatVertices.size(); ++i)
        ASSERT_EQ(floatVertices[i], 0) << i;
    floats.SetColorChannelOffsets(12, 16, -1, -1);
    floats.SetVertexColor(colour, 1);
    float red = 0.0f, green = 0.0f;
    std::memcpy(&red, &floatVertices[8 + 28 + 12], 4);
    std::memcpy(&green, &floatVertices[8 + 28 + 16], 4);
    EXPECT_EQ(red, 1.0f);
    EXPECT_EQ(green, 128.0f / 255.0f);
    for (size_t i = 0; i < 8 + 28 + 12; ++i)
        ASSERT_EQ(floatVertices[i], 0) << i;

    floats.SetColorChannelOffsets(12, 16, 20, 24);
    floats.SetVertexColor(colour, 2);
    float blueAlpha[2] = {};
    std::memcpy(blueAlpha, &floatVertices[8 + 56 + 20], 8);
    EXPECT_EQ(blueAlpha[0], 0.0f);
    EXPECT_EQ(blueAlpha[1], 1.0f);
}

TEST(VertexBuffer, ReleasesTheAttachedObject) {
    auto* attached = new cRefCounted;
    attached->AddRef();
    {
        cVertexBuffer buffer(kPackedColour, 32);
        buffer.SetAttached(attached);
        EXPECT_EQ(attached->RefCount(), 3);
    }
    EXPECT_EQ(attached->RefCount(), 2);
    attached->Release();
    attached->Release();
}

// Packs values the way the GPU formats do, then reads them back.
TEST(VertexBuffer, PackedElementsRoundTrip) {
    const float udec[3] = {0.0f, 517.0f, 1023.0f};
    uint32_t word = 0xC0000000u; // bits 30 and 31 are not part of the value
    for (int i = 0; i < 3; ++i)
        word |= static_cast<uint32_t>(udec[i]) << (10 * i);
    float out[3] = {};
    UnpackUdec3(word, out);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(out[i], udec[i]);
    UnpackUdec3(0xC0000000u, out);
    EXPECT_EQ(out[0] + out[1] + out[2], 0.0f);

    const float unit[4] = {0.0f, 0.25f, 0.5f, 1.0f};
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(unit[i] * 255.0f + 0.5f);
    float back[4] = {};
    BytesToFloats(bytes, back, 4, true);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(back[i], unit[i], 0.51f / 255.0f);
    BytesToFloats(bytes, back, 4, false);
    EXPECT_EQ(back[3], 255.0f);

    const float signedValues[3] = {-1.0f, 0.3f, 1.0f};
    int16_t shorts[4] = {};
    for (int i = 0; i < 3; ++i)
        shorts[i] = static_cast<int16_t>(signedValues[i] * 32767.0f);
    uint32_t words[2];
    std::memcpy(words, shorts, sizeof words);
    Short3ToFloats(words, out, true, true);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(out[i], signedValues[i], 1.0f / 32767.0f);
    Short3ToFloats(words, out, true, false);
    EXPECT_EQ(out[0], -32767.0f);

    const uint16_t unsignedShorts[4] = {65535, 0, 32768, 7};
    std::memcpy(words, unsignedShorts, sizeof words);
    Short3ToFloats(words, out, false, true);
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[1], 0.0f);
    EXPECT_NEAR(out[2], 0.5f, 1.0f / 65535.0f);
    Short3ToFloats(words, out, false, false);
    EXPECT_EQ(out[2], 32768.0f);
}

} // namespace

TEST(VertexBuffer, NormalsAndTexCoordsDecodeByTypeAndStayInsideTheVertices) {
    // Quantised: a SHORT4N normal at 0 and a USHORT2N coordinate pair at 8, with records that
    // scale by 2 and offset by 1 (normal) and 0.5 (coordinates).
    const cVertexElement quantised[] = {{0, kDeclTypeShort4N, kDeclUsageNormal, 0},
                                        {8, kDeclTypeUShort2N, kDeclUsageTexCoord, 0}};
    cVertexBuffer buffer(quantised, 12);
    auto table = std::make_unique<cVertexRecord[]>(2);
    table[0] = {{2, 2, 2, 0}, {1, 1, 1, 0}};
    table[1] = {{2, 2, 0, 0}, {0.5f, 0.5f, 0, 0}};
    buffer.SetRecordTable(std::move(table), 2);
    uint8_t data[24] = {};
    const int16_t normal[4] = {32767, -32767, 0, 0};
    const uint16_t uv[2] = {65535, 0};
    std::memcpy(data + 12, normal, sizeof normal);
    std::memcpy(data + 12 + 8, uv, sizeof uv);
    buffer.SetData(data);
    float n[3], t[2];
    ASSERT_TRUE(buffer.GetNormal(1, 2, n));
    EXPECT_FLOAT_EQ(n[0], 3.0f);
    EXPECT_FLOAT_EQ(n[1], -1.0f);
    EXPECT_FLOAT_EQ(n[2], 1.0f);
    ASSERT_TRUE(buffer.GetTexCoord(1, 2, t));
    EXPECT_FLOAT_EQ(t[0], 2.5f);
    EXPECT_FLOAT_EQ(t[1], 0.5f);
    // Vertex indices outside the count read nothing.
    for (int32_t bad : {2, -1, 1000000}) {
        EXPECT_FALSE(buffer.GetNormal(bad, 2, n)) << bad;
        EXPECT_EQ(n[0], 0.0f);
        EXPECT_FALSE(buffer.GetTexCoord(bad, 2, t)) << bad;
    }

    // Plain floats without a table; half floats with one.
    EXPECT_FLOAT_EQ(HalfToFloat(0x3C00), 1.0f);
    EXPECT_FLOAT_EQ(HalfToFloat(0xC000), -2.0f);
    EXPECT_FLOAT_EQ(HalfToFloat(0x0001), 5.9604645e-8f);
    const cVertexElement plain[] = {{0, kDeclTypeFloat3, kDeclUsageNormal, 0},
                                    {12, kDeclTypeFloat2, kDeclUsageTexCoord, 0}};
    cVertexBuffer floats(plain, 20);
    const float vertex[5] = {0, 1, 0, 0.25f, 0.75f};
    floats.SetData(reinterpret_cast<uint8_t*>(const_cast<float*>(vertex)));
    ASSERT_TRUE(floats.GetNormal(0, 1, n));
    EXPECT_EQ(n[1], 1.0f);
    ASSERT_TRUE(floats.GetTexCoord(0, 1, t));
    EXPECT_EQ(t[1], 0.75f);
    // A format without the element reads nothing.
    cVertexBuffer none(kPackedColour, 32);
    none.SetData(data);
    EXPECT_FALSE(none.GetNormal(0, 1, n));
}
