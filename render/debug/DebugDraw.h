#pragma once
// The debug-drawing queues of the renderer: 3D lines, screen lines, wire spheres and flat screen
// rectangles, filled from any thread under the debug-drawing lock and drawn on the thread that ends
// the frame. 3D lines are drawn when a caller asks with its camera; spheres, screen lines and
// rectangles at the end of every frame. All of them draw vertex colours.
#include "core/RefCounted.h"
#include "core/Singleton.h"
#include "core/math/Vector3.h"

#include <cstdint>
#include <vector>

class cCamera;
class cRenderer;
class cTexture;

class cDebugDraw : public cSingleton<cDebugDraw> {
public:
    // Position and D3DCOLOR: 16 bytes, the layout of "pf43cc.mvfm".
    struct sVertex {
        float x, y, z;
        uint32_t colour;
    };
    struct sScreenVertex {
        float x, y, z, w;
        uint32_t colour;
    };
    // A pretransformed vertex with one texture coordinate pair (D3DFVF_XYZRHW | D3DFVF_TEX1).
    struct sTextureVertex {
        float x, y, z, rhw;
        float u, v;
    };
    struct sSphere {
        cVector3 centre;
        float radius = 0.0f;
        uint32_t colourCode = 0;
        cCamera* camera = nullptr; // not counted: the caller's camera lives through the frame
    };
    struct sRectangle {
        cTexture* texture = nullptr; // counted, unused by the drawing
        float x = 0, y = 0, width = 0, height = 0;
        uint32_t colour = 0;
        float texCoords[4] = {};
    };

    static constexpr int32_t kSphereVertices = 38;
    // A sphere queued with this colour code is drawn blue, any other red.
    static constexpr uint32_t kBlueColourCode = 1365;

    ~cDebugDraw() override;

    void AddLine(const cVector3& a, const cVector3& b, uint32_t colourA, uint32_t colourB);
    // Points in screen units, placed as the adapter and the window's shape need.
    void AddLine2D(float ax, float ay, float bx, float by, uint32_t colourA, uint32_t colourB);
    void AddSphere(const cVector3& centre, float radius, cCamera* camera, uint32_t colourCode);
    // x, y, width, height in fractions of the screen from the top left; the texture gets a reference.
    void AddSprite(cTexture* texture, float x, float y, float width, float height, uint32_t colour, float u0, float v0,
                   float u1, float v1);

    // Takes the lines and boxes queued through core's debug drawing (core/DebugDraw.h) since the
    // last call: 3D lines and the twelve edges of each box join the 3D lines, screen lines the
    // screen lines.
    void AddQueuedDrawing();
    // Draws the 3D lines with the camera and empties their queue; nothing when it is empty.
    void DrawLines(cCamera* camera);
    void ClearLines();
    // The end of the frame: spheres of pass-0 cameras, the screen lines, the rectangles; every
    // queue is emptied whether or not drawing is allowed.
    void DrawEndOfFrame();

    // Draws the texture at once in a square of edge pixels at the screen's top left (no queue);
    // nothing reaches the device while drawing is not allowed.
    void ShowTexture(cRenderer& renderer, cTexture* texture, float edge);
    // The square's strip: pretransformed corners at depth 0.5, rhw 0.5, texture 0..1.
    static void BuildTextureView(float edge, sTextureVertex (&out)[4]);

    // Three circles of the sphere (38 vertices in a line strip).
    static void BuildSphere(const sSphere& sphere, sVertex (&out)[kSphereVertices]);
    // Two triangles in clip space covering the rectangle.
    static void BuildRectangle(const sRectangle& rectangle, sVertex (&out)[6]);

    size_t LineVertexCount();
    // A copy of the 3D line queue, two vertices a line.
    std::vector<sVertex> LineVertices();
    size_t ScreenVertexCount();
    size_t SphereCount();
    // A copy of the sphere queue.
    std::vector<sSphere> Spheres();
    size_t RectangleCount();
    const std::vector<sScreenVertex>& ScreenVertices() const { return screenVertices; }
    // Draw calls of the last DrawEndOfFrame that reached the device.
    int32_t LastFrameDraws() const { return lastFrameDraws; }

private:
    void DrawSpheres(cRenderer& renderer);
    void DrawLines2D(cRenderer& renderer);
    void DrawRectangles(cRenderer& renderer);

    std::vector<sVertex> lineVertices;
    std::vector<sScreenVertex> screenVertices;
    std::vector<sSphere> spheres;
    std::vector<sRectangle> rectangles;
    int32_t lastFrameDraws = 0;
};

cDebugDraw* GetDebugDraw();
