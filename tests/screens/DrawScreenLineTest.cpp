// A screen line between two points in screen units reaches the renderer's screen lines half a unit
// up and to the left, with both ends in the packed colour.
#include "screens/DrawScreenLine.h"

#include "render/debug/DebugDraw.h"
#include "support/ScriptedRenderer.h"

#include <gtest/gtest.h>

TEST(DrawScreenLine, BothPointsMoveHalfAUnitAndBothEndsTakeTheColour) {
    cScriptedRenderer gl;
    cDebugDraw* debug = GetDebugDraw();
    const size_t before = debug->ScreenVertices().size();
    DrawScreenLine({0.25f, 0.75f}, {1.0f, 0.0f}, {1.0f, 0.5f, 0.0f, 1.0f});
    const auto& vertices = debug->ScreenVertices();
    ASSERT_EQ(vertices.size(), before + 2);
    // Neither the wide screen nor the adapter is set: x as given, y turned upward.
    const cDebugDraw::sScreenVertex& a = vertices[before];
    const cDebugDraw::sScreenVertex& b = vertices[before + 1];
    EXPECT_FLOAT_EQ(a.x, -0.25f);
    EXPECT_FLOAT_EQ(a.y, -0.25f);
    EXPECT_FLOAT_EQ(b.x, 0.5f);
    EXPECT_FLOAT_EQ(b.y, 0.5f);
    // Alpha 255, red 255, green 127, blue 0.
    EXPECT_EQ(a.colour, 0xFFFF7F00u);
    EXPECT_EQ(b.colour, 0xFFFF7F00u);
}
