#include "platform/graphics/gl/GlGraphicsDevice.h"

#include "platform/graphics/ShaderCode.h"
#include "platform/window/sdl/SdlWindowSystem.h"

#include <GL/glcorearb.h>
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <mutex>
#include <type_traits>
#include <vector>

namespace platform {

namespace {

// The entry points the backend uses, loaded from the context.
#define VARDECK_GL_FUNCTIONS(X)                                                                                        \
    X(GetString, GETSTRING)                                                                                            \
    X(GetIntegerv, GETINTEGERV)                                                                                        \
    X(Enable, ENABLE)                                                                                                  \
    X(Disable, DISABLE)                                                                                                \
    X(ClipControl, CLIPCONTROL)                                                                                        \
    X(Viewport, VIEWPORT)                                                                                              \
    X(Scissor, SCISSOR)                                                                                                \
    X(ClearColor, CLEARCOLOR)                                                                                          \
    X(ClearDepth, CLEARDEPTH)                                                                                          \
    X(ClearStencil, CLEARSTENCIL)                                                                                      \
    X(Clear, CLEAR)                                                                                                    \
    X(ColorMask, COLORMASK)                                                                                            \
    X(DepthMask, DEPTHMASK)                                                                                            \
    X(DepthFunc, DEPTHFUNC)                                                                                            \
    X(CullFace, CULLFACE)                                                                                              \
    X(FrontFace, FRONTFACE)                                                                                            \
    X(BlendFunc, BLENDFUNC)                                                                                            \
    X(BlendFuncSeparate, BLENDFUNCSEPARATE)                                                                            \
    X(BlendEquationSeparate, BLENDEQUATIONSEPARATE)                                                                    \
    X(StencilFuncSeparate, STENCILFUNCSEPARATE)                                                                        \
    X(StencilOpSeparate, STENCILOPSEPARATE)                                                                            \
    X(StencilMaskSeparate, STENCILMASKSEPARATE)                                                                        \
    X(PolygonOffset, POLYGONOFFSET)                                                                                    \
    X(ColorMaski, COLORMASKI)                                                                                          \
    X(PolygonMode, POLYGONMODE)                                                                                        \
    X(GenFramebuffers, GENFRAMEBUFFERS)                                                                                \
    X(DeleteFramebuffers, DELETEFRAMEBUFFERS)                                                                          \
    X(BindFramebuffer, BINDFRAMEBUFFER)                                                                                \
    X(FramebufferTexture2D, FRAMEBUFFERTEXTURE2D)                                                                      \
    X(FramebufferRenderbuffer, FRAMEBUFFERRENDERBUFFER)                                                                \
    X(DrawBuffers, DRAWBUFFERS)                                                                                        \
    X(CheckFramebufferStatus, CHECKFRAMEBUFFERSTATUS)                                                                  \
    X(GenRenderbuffers, GENRENDERBUFFERS)                                                                              \
    X(DeleteRenderbuffers, DELETERENDERBUFFERS)                                                                        \
    X(BindRenderbuffer, BINDRENDERBUFFER)                                                                              \
    X(RenderbufferStorage, RENDERBUFFERSTORAGE)                                                                        \
    X(GenTextures, GENTEXTURES)                                                                                        \
    X(DeleteTextures, DELETETEXTURES)                                                                                  \
    X(BindTexture, BINDTEXTURE)                                                                                        \
    X(ActiveTexture, ACTIVETEXTURE)                                                                                    \
    X(TexImage2D, TEXIMAGE2D)                                                                                          \
    X(TexParameteri, TEXPARAMETERI)                                                                                    \
    X(BlitFramebuffer, BLITFRAMEBUFFER)                                                                                \
    X(ReadPixels, READPIXELS)                                                                                          \
    X(PixelStorei, PIXELSTOREI)                                                                                        \
    X(CreateShader, CREATESHADER)                                                                                      \
    X(ShaderSource, SHADERSOURCE)                                                                                      \
    X(CompileShader, COMPILESHADER)                                                                                    \
    X(GetShaderiv, GETSHADERIV)                                                                                        \
    X(GetShaderInfoLog, GETSHADERINFOLOG)                                                                              \
    X(DeleteShader, DELETESHADER)                                                                                      \
    X(CreateProgram, CREATEPROGRAM)                                                                                    \
    X(AttachShader, ATTACHSHADER)                                                                                      \
    X(BindAttribLocation, BINDATTRIBLOCATION)                                                                          \
    X(LinkProgram, LINKPROGRAM)                                                                                        \
    X(GetProgramiv, GETPROGRAMIV)                                                                                      \
    X(DeleteProgram, DELETEPROGRAM)                                                                                    \
    X(UseProgram, USEPROGRAM)                                                                                          \
    X(GetUniformLocation, GETUNIFORMLOCATION)                                                                          \
    X(UniformMatrix4fv, UNIFORMMATRIX4FV)                                                                              \
    X(Uniform4fv, UNIFORM4FV)                                                                                          \
    X(Uniform1i, UNIFORM1I)                                                                                            \
    X(GenVertexArrays, GENVERTEXARRAYS)                                                                                \
    X(DeleteVertexArrays, DELETEVERTEXARRAYS)                                                                          \
    X(BindVertexArray, BINDVERTEXARRAY)                                                                                \
    X(GenBuffers, GENBUFFERS)                                                                                          \
    X(DeleteBuffers, DELETEBUFFERS)                                                                                    \
    X(BindBuffer, BINDBUFFER)                                                                                          \
    X(BufferData, BUFFERDATA)                                                                                          \
    X(BufferSubData, BUFFERSUBDATA)                                                                                    \
    X(VertexAttribPointer, VERTEXATTRIBPOINTER)                                                                        \
    X(EnableVertexAttribArray, ENABLEVERTEXATTRIBARRAY)                                                                \
    X(DisableVertexAttribArray, DISABLEVERTEXATTRIBARRAY)                                                              \
    X(VertexAttrib4f, VERTEXATTRIB4F)                                                                                  \
    X(DrawArrays, DRAWARRAYS)                                                                                          \
    X(DrawElements, DRAWELEMENTS)                                                                                      \
    X(CompressedTexImage2D, COMPRESSEDTEXIMAGE2D)                                                                      \
    X(TexImage3D, TEXIMAGE3D)                                                                                          \
    X(CompressedTexImage3D, COMPRESSEDTEXIMAGE3D)                                                                      \
    X(VertexAttribDivisor, VERTEXATTRIBDIVISOR)                                                                        \
    X(DrawArraysInstanced, DRAWARRAYSINSTANCED)                                                                        \
    X(DrawElementsInstancedBaseVertex, DRAWELEMENTSINSTANCEDBASEVERTEX)                                                \
    X(GetProgramInfoLog, GETPROGRAMINFOLOG)                                                                            \
    X(GenQueries, GENQUERIES)                                                                                          \
    X(DeleteQueries, DELETEQUERIES)                                                                                    \
    X(BeginQuery, BEGINQUERY)                                                                                          \
    X(EndQuery, ENDQUERY)                                                                                              \
    X(GetQueryObjectuiv, GETQUERYOBJECTUIV)                                                                            \
    X(Flush, FLUSH)                                                                                                    \
    X(Finish, FINISH)

struct sGl {
#define VARDECK_GL_FIELD(name, upper) PFNGL##upper##PROC name = nullptr;
    VARDECK_GL_FUNCTIONS(VARDECK_GL_FIELD)
#undef VARDECK_GL_FIELD

    bool Load(cSysGlContext& context) {
        bool all = true;
#define VARDECK_GL_LOAD(name, upper)                                                                                   \
    name = reinterpret_cast<PFNGL##upper##PROC>(context.GetProcAddress("gl" #name));                                   \
    all = all && name != nullptr;
        VARDECK_GL_FUNCTIONS(VARDECK_GL_LOAD)
#undef VARDECK_GL_LOAD
        return all;
    }
};

// Positions arrive at location 0, colours at 1, texture coordinates at 2. Mode 0 transforms by
// the world-view-projection matrix; mode 1 takes pre-transformed screen positions (x, y in pixels
// of the viewport, z, 1/w). Colour source 0 is the texture factor, 1 the diffuse colour, 2 the
// texture of stage 0.
const char* const kVertexSource = R"(#version 330 core
layout(location = 0) in vec4 position;
layout(location = 1) in vec4 colour;
layout(location = 2) in vec2 texCoord;
uniform mat4 worldViewProj;
uniform vec4 viewport;   // x, y, width, height
uniform vec4 clipPlanes[6];
uniform int mode;
out vec4 vertexColour;
out vec2 vertexTexCoord;
out float gl_ClipDistance[6];
void main() {
    vec4 clip;
    if (mode == 1) {
        float w = position.w != 0.0 ? 1.0 / position.w : 1.0;
        vec2 ndc = vec2((position.x - viewport.x) / viewport.z * 2.0 - 1.0,
                        1.0 - (position.y - viewport.y) / viewport.w * 2.0);
        clip = vec4(ndc * w, position.z * w, w);
    } else {
        clip = worldViewProj * position;
    }
    for (int i = 0; i < 6; ++i) gl_ClipDistance[i] = dot(clip, clipPlanes[i]);
    // Pixel centres on integer coordinates: half a pixel right and down.
    clip.xy += vec2(1.0 / viewport.z, -1.0 / viewport.w) * clip.w;
    gl_Position = clip;
    vertexColour = colour;
    vertexTexCoord = texCoord;
}
)";

const char* const kFragmentSource = R"(#version 330 core
in vec4 vertexColour;
in vec2 vertexTexCoord;
uniform int colourSource;
uniform vec4 textureFactor;
uniform sampler2D stageTexture;
out vec4 fragColour;
void main() {
    if (colourSource == 0) fragColour = textureFactor;
    else if (colourSource == 1) fragColour = vertexColour;
    else fragColour = texture(stageTexture, vertexTexCoord);
}
)";

void Multiply(const float a[16], const float b[16], float out[16]) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[r * 4 + k] * b[k * 4 + c];
            out[r * 4 + c] = sum;
        }
}

void ArgbToFloats(uint32_t colour, float out[4]) {
    out[0] = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(colour & 0xFF) / 255.0f;
    out[3] = static_cast<float>(colour >> 24) / 255.0f;
}

GLenum CompareFunction(uint32_t d3dCompare) {
    return d3dCompare >= 1 && d3dCompare <= 8 ? GL_NEVER + (d3dCompare - 1) : GL_LESS;
}

GLenum BlendFactor(uint32_t blend) {
    switch (blend) {
    case 1:
        return GL_ZERO;
    case 2:
        return GL_ONE;
    case 3:
        return GL_SRC_COLOR;
    case 4:
        return GL_ONE_MINUS_SRC_COLOR;
    case 5:
        return GL_SRC_ALPHA;
    case 6:
        return GL_ONE_MINUS_SRC_ALPHA;
    case 7:
        return GL_DST_ALPHA;
    case 8:
        return GL_ONE_MINUS_DST_ALPHA;
    case 9:
        return GL_DST_COLOR;
    case 10:
        return GL_ONE_MINUS_DST_COLOR;
    default:
        return GL_ONE;
    }
}

GLenum StencilOperation(uint32_t operation) {
    static constexpr GLenum kOperations[] = {GL_KEEP, GL_KEEP,   GL_ZERO,      GL_REPLACE,  GL_INCR,
                                             GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return operation < std::size(kOperations) ? kOperations[operation] : GL_KEEP;
}

GLenum BlendEquation(uint32_t operation) {
    static constexpr GLenum kEquations[] = {GL_FUNC_ADD, GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT,
                                            GL_MIN,      GL_MAX};
    return operation < std::size(kEquations) ? kEquations[operation] : GL_FUNC_ADD;
}

GLenum PrimitiveMode(uint32_t type, uint32_t primitiveCount, uint32_t& vertexCount) {
    switch (type) {
    case D3DPT_POINTLIST:
        vertexCount = primitiveCount;
        return GL_POINTS;
    case D3DPT_LINELIST:
        vertexCount = primitiveCount * 2;
        return GL_LINES;
    case D3DPT_LINESTRIP:
        vertexCount = primitiveCount + 1;
        return GL_LINE_STRIP;
    case D3DPT_TRIANGLELIST:
        vertexCount = primitiveCount * 3;
        return GL_TRIANGLES;
    case D3DPT_TRIANGLESTRIP:
        vertexCount = primitiveCount + 2;
        return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN:
        vertexCount = primitiveCount + 2;
        return GL_TRIANGLE_FAN;
    default:
        vertexCount = 0;
        return GL_POINTS;
    }
}

// GL names of device objects die with the objects, on whatever thread drops the last reference;
// the device deletes them the next time it draws, with its context current.
struct sGlGarbage {
    std::mutex mutex;
    std::vector<GLuint> textures, buffers, queries;
    std::vector<uint64_t> shaders; // ids of shaders whose programs go
};

struct cGlObject : cGraphicsObject::cBackendData {
    cGlObject(std::shared_ptr<sGlGarbage> garbage, bool texture) : garbage(std::move(garbage)), texture(texture) {}
    ~cGlObject() override {
        std::lock_guard lock(garbage->mutex);
        (texture ? garbage->textures : garbage->buffers).push_back(name);
    }
    std::shared_ptr<sGlGarbage> garbage;
    bool texture;
    GLuint name = 0;
    std::vector<uint32_t> versions; // per level (one for a buffer) the version last copied
};

struct cGlShader : cGraphicsObject::cBackendData {
    cGlShader(std::shared_ptr<sGlGarbage> garbage, uint64_t id) : garbage(std::move(garbage)), id(id) {}
    ~cGlShader() override {
        std::lock_guard lock(garbage->mutex);
        garbage->shaders.push_back(id);
    }
    std::shared_ptr<sGlGarbage> garbage;
    uint64_t id;
    bool valid = false;
    sShaderCode code;
};

// An occlusion query over a GL samples-passed query. It is issued and read on the thread that
// draws, with the device's context current.
class cGlQuery : public cGraphicsQuery {
public:
    cGlQuery(const sGl& gl, std::shared_ptr<sGlGarbage> garbage)
        : cGraphicsQuery(D3DQUERYTYPE_OCCLUSION), gl(gl), garbage(std::move(garbage)) {
        gl.GenQueries(1, &name);
    }
    ~cGlQuery() override {
        std::lock_guard lock(garbage->mutex);
        garbage->queries.push_back(name);
    }

    HRESULT Issue(uint32_t flags) override {
        if (flags & D3DISSUE_BEGIN) {
            if (begun) gl.EndQuery(GL_SAMPLES_PASSED);
            gl.BeginQuery(GL_SAMPLES_PASSED, name);
            begun = true;
            ended = false;
        } else if (flags & D3DISSUE_END) {
            if (!begun) return D3DERR_INVALIDCALL;
            gl.EndQuery(GL_SAMPLES_PASSED);
            begun = false;
            ended = true;
        }
        return D3D_OK;
    }

    HRESULT GetData(void* data, uint32_t size, uint32_t flags) override {
        if (!ended) return D3DERR_INVALIDCALL;
        GLuint available = 0;
        gl.GetQueryObjectuiv(name, GL_QUERY_RESULT_AVAILABLE, &available);
        if (!available) {
            if (flags & D3DGETDATA_FLUSH) gl.Flush();
            return S_FALSE;
        }
        GLuint count = 0;
        gl.GetQueryObjectuiv(name, GL_QUERY_RESULT, &count);
        if (data && size >= 4) std::memcpy(data, &count, 4);
        return D3D_OK;
    }

private:
    sGl gl;
    std::shared_ptr<sGlGarbage> garbage;
    GLuint name = 0;
};

// How a Direct3D texture format goes to GL: internal format, data format and type (compressed
// formats have no type), and the swizzle that gives Direct3D's channels.
struct sGlFormat {
    GLenum internal = 0, format = 0, type = 0;
    bool compressed = false;
    GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
};

bool GlFormat(uint32_t d3dFormat, sGlFormat& out) {
    out = {};
    switch (d3dFormat) {
    case D3DFMT_A8R8G8B8:
        out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE};
        return true;
    case D3DFMT_X8R8G8B8:
        out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, false, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}};
        return true;
    case D3DFMT_R5G6B5:
        out = {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
        return true;
    case D3DFMT_A8:
        out = {GL_R8, GL_RED, GL_UNSIGNED_BYTE, false, {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED}};
        return true;
    case D3DFMT_L8:
        out = {GL_R8, GL_RED, GL_UNSIGNED_BYTE, false, {GL_RED, GL_RED, GL_RED, GL_ONE}};
        return true;
    case D3DFMT_A8L8:
        out = {GL_RG8, GL_RG, GL_UNSIGNED_BYTE, false, {GL_RED, GL_RED, GL_RED, GL_GREEN}};
        return true;
    case D3DFMT_R16F:
        out = {GL_R16F, GL_RED, GL_HALF_FLOAT, false, {GL_RED, GL_ONE, GL_ONE, GL_ONE}};
        return true;
    case D3DFMT_G16R16F:
        out = {GL_RG16F, GL_RG, GL_HALF_FLOAT, false, {GL_RED, GL_GREEN, GL_ONE, GL_ONE}};
        return true;
    case D3DFMT_A16B16G16R16F:
        out = {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT};
        return true;
    case D3DFMT_G32R32F:
        out = {GL_RG32F, GL_RG, GL_FLOAT, false, {GL_RED, GL_GREEN, GL_ONE, GL_ONE}};
        return true;
    case D3DFMT_R32F:
        out = {GL_R32F, GL_RED, GL_FLOAT, false, {GL_RED, GL_ONE, GL_ONE, GL_ONE}};
        return true;
    case D3DFMT_A32B32G32R32F:
        out = {GL_RGBA32F, GL_RGBA, GL_FLOAT};
        return true;
    // Depth textures sample as their depth in red, green and blue.
    case D3DFMT_D16:
    case D3DFMT_D16_LOCKABLE:
    case D3DFMT_DF16:
        out = {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, false, {GL_RED, GL_RED, GL_RED, GL_ONE}};
        return true;
    case D3DFMT_D24X8:
    case D3DFMT_D24S8:
        out = {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, false, {GL_RED, GL_RED, GL_RED, GL_ONE}};
        return true;
    case D3DFMT_DXT1:
        out = {0x83F1, 0, 0, true}; // COMPRESSED_RGBA_S3TC_DXT1
        return true;
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
        out = {0x83F2, 0, 0, true};
        return true;
    case D3DFMT_DXT4:
    case D3DFMT_DXT5:
        out = {0x83F3, 0, 0, true};
        return true;
    default:
        return false;
    }
}

// A declaration element's GL attribute format: components, type, normalised.
bool GlAttribute(uint8_t type, GLint& size, GLenum& glType, GLboolean& normalised) {
    normalised = GL_FALSE;
    switch (type) {
    case D3DDECLTYPE_FLOAT1:
    case D3DDECLTYPE_FLOAT2:
    case D3DDECLTYPE_FLOAT3:
    case D3DDECLTYPE_FLOAT4:
        size = type + 1;
        glType = GL_FLOAT;
        return true;
    case D3DDECLTYPE_D3DCOLOR:
        size = GL_BGRA;
        glType = GL_UNSIGNED_BYTE;
        normalised = GL_TRUE;
        return true;
    case D3DDECLTYPE_UBYTE4:
    case D3DDECLTYPE_UBYTE4N:
        size = 4;
        glType = GL_UNSIGNED_BYTE;
        normalised = type == D3DDECLTYPE_UBYTE4N;
        return true;
    case D3DDECLTYPE_SHORT2:
    case D3DDECLTYPE_SHORT2N:
    case D3DDECLTYPE_SHORT4:
    case D3DDECLTYPE_SHORT4N:
        size = type == D3DDECLTYPE_SHORT2 || type == D3DDECLTYPE_SHORT2N ? 2 : 4;
        glType = GL_SHORT;
        normalised = type == D3DDECLTYPE_SHORT2N || type == D3DDECLTYPE_SHORT4N;
        return true;
    case D3DDECLTYPE_USHORT2N:
    case D3DDECLTYPE_USHORT4N:
        size = type == D3DDECLTYPE_USHORT2N ? 2 : 4;
        glType = GL_UNSIGNED_SHORT;
        normalised = GL_TRUE;
        return true;
    case D3DDECLTYPE_FLOAT16_2:
    case D3DDECLTYPE_FLOAT16_4:
        size = type == D3DDECLTYPE_FLOAT16_2 ? 2 : 4;
        glType = GL_HALF_FLOAT;
        return true;
    default:
        return false;
    }
}

GLint AddressMode(uint32_t mode) {
    switch (mode) {
    case 2:
        return GL_MIRRORED_REPEAT;
    case 3:
        return GL_CLAMP_TO_EDGE;
    case 4:
        return GL_CLAMP_TO_BORDER;
    default:
        return GL_REPEAT;
    }
}

class cGlGraphicsDevice : public cNullGraphicsDevice {
public:
    cGlGraphicsDevice(const D3DPRESENT_PARAMETERS& parameters, std::unique_ptr<cSysGlContext> context, sGl gl,
                      void* window)
        : cNullGraphicsDevice(parameters, nullptr), context(std::move(context)), gl(gl), window(window) {}

    ~cGlGraphicsDevice() override {
        context->MakeCurrent();
        ShowPresented();
        for (sStream& stream : streams)
            Keep(stream.buffer, nullptr);
        Keep(indices, nullptr);
        Keep(declaration, nullptr);
        Keep(vertexShader, nullptr);
        Keep(pixelShader, nullptr);
        for (cGraphicsTexture*& texture : samplerTextures)
            Keep(texture, nullptr);
        CollectGarbage();
        for (const auto& [pair, linked] : programs)
            gl.DeleteProgram(linked.program);
        if (shaderVertexArray) gl.DeleteVertexArrays(1, &shaderVertexArray);
        DeleteTargets();
        if (program) gl.DeleteProgram(program);
        if (vertexArray) gl.DeleteVertexArrays(1, &vertexArray);
        if (vertexBuffer) gl.DeleteBuffers(1, &vertexBuffer);
        if (indexBuffer) gl.DeleteBuffers(1, &indexBuffer);
        if (stageTexture) gl.DeleteTextures(1, &stageTexture);
    }

    // Builds the program and the back buffer; false when the context lacks something.
    bool Start() {
        gl.ClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
        if (!BuildProgram() || !MakeTargets()) return false;
        gl.GenVertexArrays(1, &vertexArray);
        gl.GenBuffers(1, &vertexBuffer);
        gl.GenBuffers(1, &indexBuffer);
        gl.GenTextures(1, &stageTexture);
        gl.GenVertexArrays(1, &shaderVertexArray);
        for (auto& states : samplerStates) {
            std::fill(std::begin(states), std::end(states), 0u);
            states[D3DSAMP_ADDRESSU] = states[D3DSAMP_ADDRESSV] = states[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
            states[D3DSAMP_MAGFILTER] = states[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        }
        ApplyViewport();
        ApplyAllRenderStates();
        return true;
    }

    // Brings GL in line with the device's render-state table (after creation and every reset).
    void ApplyAllRenderStates() {
        for (uint32_t state = 0; state < kRenderStateCount; ++state)
            ApplyRenderState(state, renderStates[state]);
    }

    void AttachThread() override { context->MakeCurrent(); }
    void DetachThread() override {
        ShowPresented();
        context->ReleaseCurrent();
    }

    HRESULT Reset(D3DPRESENT_PARAMETERS& newParameters) override {
        ShowPresented();
        const HRESULT result = cNullGraphicsDevice::Reset(newParameters);
        if (Succeeded(result)) {
            DeleteTargets();
            MakeTargets();
            ApplyViewport();
            ApplyAllRenderStates();
        }
        return result;
    }

    // The window shows a presented frame at the next frame's first draw (or clear of the back
    // buffer, copy, read, wait, reset or hand-over): only then is the back buffer copied into the
    // window and the buffers swapped. A software rasteriser takes that copy (the same size, a
    // format the window's takes as it is) as a copy by the processor, which first waits until
    // every queued draw has finished; what the game does between two frames (its update, the
    // culling of the next frame's batches) then runs while the rasteriser finishes this frame,
    // instead of after it.
    HRESULT Present() override {
        const HRESULT result = cNullGraphicsDevice::Present();
        if (!Succeeded(result)) return result;
        ShowPresented();
        gl.Flush();
        swapPending = true;
        return result;
    }

    HRESULT SetRenderState(uint32_t state, uint32_t value) override {
        const HRESULT result = cNullGraphicsDevice::SetRenderState(state, value);
        if (Succeeded(result)) ApplyRenderState(state, value);
        return result;
    }

    HRESULT SetRenderTarget(uint32_t index, cGraphicsSurface* surface) override {
        const HRESULT result = cNullGraphicsDevice::SetRenderTarget(index, surface);
        if (Succeeded(result) && index == 0) ApplyViewport();
        return result;
    }

    HRESULT SetViewport(const D3DVIEWPORT9& newViewport) override {
        cNullGraphicsDevice::SetViewport(newViewport);
        ApplyViewport();
        return D3D_OK;
    }

    HRESULT SetScissorRect(const RECT& rect) override {
        cNullGraphicsDevice::SetScissorRect(rect);
        gl.Scissor(rect.left, rect.top, std::max(rect.right - rect.left, 0), std::max(rect.bottom - rect.top, 0));
        return D3D_OK;
    }

    HRESULT Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, uint32_t colour, float z,
                  uint32_t stencil) override {
        // The back buffer still holds the frame presented last until the window has it.
        if (DrawsIntoBackBuffer()) ShowPresented();
        if (!BindTargets()) return D3D_OK;
        GLbitfield mask = 0;
        if (flags & D3DCLEAR_TARGET) {
            float c[4];
            ArgbToFloats(colour, c);
            gl.ClearColor(c[0], c[1], c[2], c[3]);
            mask |= GL_COLOR_BUFFER_BIT;
        }
        if (flags & D3DCLEAR_ZBUFFER) {
            gl.ClearDepth(z);
            mask |= GL_DEPTH_BUFFER_BIT;
        }
        if (flags & D3DCLEAR_STENCIL) {
            gl.ClearStencil(static_cast<GLint>(stencil));
            mask |= GL_STENCIL_BUFFER_BIT;
        }
        if (!mask) return D3D_OK;
        // A clear touches the viewport (and the scissor rectangle while scissoring), whatever the
        // write masks say.
        gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl.DepthMask(GL_TRUE);
        gl.Enable(GL_SCISSOR_TEST);
        RECT area{static_cast<int32_t>(viewport.X), static_cast<int32_t>(viewport.Y),
                  static_cast<int32_t>(viewport.X + viewport.Width),
                  static_cast<int32_t>(viewport.Y + viewport.Height)};
        if (renderStates[D3DRS_SCISSORTESTENABLE]) area = Intersect(area, scissor);
        const D3DRECT whole{area.left, area.top, area.right, area.bottom};
        if (count == 0 || !rects) {
            count = 1;
            rects = &whole;
        }
        for (uint32_t i = 0; i < count; ++i) {
            const RECT part = Intersect(area, {rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2});
            if (part.right <= part.left || part.bottom <= part.top) continue;
            gl.Scissor(part.left, part.top, part.right - part.left, part.bottom - part.top);
            gl.Clear(mask);
        }
        gl.Scissor(scissor.left, scissor.top, std::max(scissor.right - scissor.left, 0),
                   std::max(scissor.bottom - scissor.top, 0));
        if (!renderStates[D3DRS_SCISSORTESTENABLE]) gl.Disable(GL_SCISSOR_TEST);
        ApplyRenderState(D3DRS_COLORWRITEENABLE, renderStates[D3DRS_COLORWRITEENABLE]);
        ApplyRenderState(D3DRS_ZWRITEENABLE, renderStates[D3DRS_ZWRITEENABLE]);
        return D3D_OK;
    }

    HRESULT DrawPrimitiveUP(uint32_t type, uint32_t primitiveCount, const void* vertices, uint32_t stride) override {
        const HRESULT result = cNullGraphicsDevice::DrawPrimitiveUP(type, primitiveCount, vertices, stride);
        if (!Succeeded(result)) return result;
        uint32_t vertexCount = 0;
        const GLenum mode = PrimitiveMode(type, primitiveCount, vertexCount);
        if (!vertexCount || !Prepare(vertices, vertexCount, stride)) return D3D_OK;
        gl.DrawArrays(mode, 0, static_cast<GLsizei>(vertexCount));
        return D3D_OK;
    }

    HRESULT DrawIndexedPrimitiveUP(uint32_t type, uint32_t minIndex, uint32_t vertexCount, uint32_t primitiveCount,
                                   const void* indices, uint32_t indexFormat, const void* vertices,
                                   uint32_t stride) override {
        const HRESULT result = cNullGraphicsDevice::DrawIndexedPrimitiveUP(type, minIndex, vertexCount, primitiveCount,
                                                                           indices, indexFormat, vertices, stride);
        if (!Succeeded(result)) return result;
        uint32_t indexCount = 0;
        const GLenum mode = PrimitiveMode(type, primitiveCount, indexCount);
        if (!indexCount || !Prepare(vertices, minIndex + vertexCount, stride)) return D3D_OK;
        const uint32_t indexSize = indexFormat == D3DFMT_INDEX32 ? 4 : 2;
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount) * indexSize, indices,
                      GL_STREAM_DRAW);
        gl.DrawElements(mode, static_cast<GLsizei>(indexCount), indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                        nullptr);
        return D3D_OK;
    }

    // Draws through a declaration and a vertex and pixel shader pair.
    HRESULT SetStreamSource(uint32_t stream, cGraphicsBuffer* buffer, uint32_t offset, uint32_t stride) override {
        const HRESULT result = cNullGraphicsDevice::SetStreamSource(stream, buffer, offset, stride);
        if (!Succeeded(result) || stream >= std::size(streams)) return D3DERR_INVALIDCALL;
        Keep(streams[stream].buffer, buffer);
        streams[stream].offset = offset;
        streams[stream].stride = stride;
        return D3D_OK;
    }
    HRESULT SetStreamSourceFreq(uint32_t stream, uint32_t divider) override {
        cNullGraphicsDevice::SetStreamSourceFreq(stream, divider);
        if (stream >= std::size(streams)) return D3DERR_INVALIDCALL;
        streams[stream].frequency = divider;
        return D3D_OK;
    }
    HRESULT SetIndices(cGraphicsBuffer* buffer) override {
        cNullGraphicsDevice::SetIndices(buffer);
        Keep(indices, buffer);
        return D3D_OK;
    }
    HRESULT SetVertexDeclaration(cGraphicsDeclaration* newDeclaration) override {
        cNullGraphicsDevice::SetVertexDeclaration(newDeclaration);
        Keep(declaration, newDeclaration);
        return D3D_OK;
    }
    HRESULT SetFVF(uint32_t newFvf) override {
        // A fixed-function format replaces the declaration, as in Direct3D.
        Keep(declaration, nullptr);
        return cNullGraphicsDevice::SetFVF(newFvf);
    }
    HRESULT SetVertexShader(cGraphicsShader* shader) override {
        cNullGraphicsDevice::SetVertexShader(shader);
        Keep(vertexShader, shader);
        return D3D_OK;
    }
    HRESULT SetPixelShader(cGraphicsShader* shader) override {
        cNullGraphicsDevice::SetPixelShader(shader);
        Keep(pixelShader, shader);
        return D3D_OK;
    }
    HRESULT SetVertexShaderConstantF(uint32_t first, const float* data, uint32_t count) override {
        const HRESULT result = cNullGraphicsDevice::SetVertexShaderConstantF(first, data, count);
        if (!Succeeded(result) || first > kConstantRegisterCount || count > kConstantRegisterCount - first)
            return D3DERR_INVALIDCALL;
        if (count) std::memcpy(vertexConstants + first * 4, data, count * 16);
        return D3D_OK;
    }
    HRESULT SetPixelShaderConstantF(uint32_t first, const float* data, uint32_t count) override {
        const HRESULT result = cNullGraphicsDevice::SetPixelShaderConstantF(first, data, count);
        if (!Succeeded(result) || first > kConstantRegisterCount || count > kConstantRegisterCount - first)
            return D3DERR_INVALIDCALL;
        if (count) std::memcpy(pixelConstants + first * 4, data, count * 16);
        return D3D_OK;
    }
    HRESULT SetSamplerState(uint32_t sampler, uint32_t type, uint32_t value) override {
        const HRESULT result = cNullGraphicsDevice::SetSamplerState(sampler, type, value);
        const int32_t unit = SamplerUnit(sampler);
        if (Succeeded(result) && unit >= 0 && type < kSamplerStateCount) samplerStates[unit][type] = value;
        return result;
    }
    HRESULT CreateVertexShader(const void* code, uint32_t size, cGraphicsShader** shader) override {
        return MakeShader(false, code, size, shader);
    }
    HRESULT CreatePixelShader(const void* code, uint32_t size, cGraphicsShader** shader) override {
        return MakeShader(true, code, size, shader);
    }
    HRESULT CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                          uint32_t pool, cGraphicsTexture** texture) override {
        sGlFormat glFormat;
        // What lives on the device must have a GL form; render targets and depth textures must
        // also be of their kind.
        if (pool != D3DPOOL_SYSTEMMEM && pool != D3DPOOL_SCRATCH && !GlFormat(format, glFormat))
            return D3DERR_INVALIDCALL;
        if (((usage & D3DUSAGE_DEPTHSTENCIL) && !IsDepthFormat(format)) ||
            ((usage & D3DUSAGE_RENDERTARGET) && (IsDepthFormat(format) || glFormat.compressed)))
            return D3DERR_INVALIDCALL;
        return cNullGraphicsDevice::CreateTexture(width, height, levels, usage, format, pool, texture);
    }
    // Cube and volume textures are sampled only: a GL format, and no target usage.
    HRESULT CreateCubeTexture(uint32_t edgeLength, uint32_t levels, uint32_t usage, uint32_t format, uint32_t pool,
                              cGraphicsTexture** texture) override {
        sGlFormat glFormat;
        if ((pool != D3DPOOL_SYSTEMMEM && pool != D3DPOOL_SCRATCH && !GlFormat(format, glFormat)) ||
            (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) || IsDepthFormat(format))
            return D3DERR_INVALIDCALL;
        return cNullGraphicsDevice::CreateCubeTexture(edgeLength, levels, usage, format, pool, texture);
    }
    HRESULT CreateVolumeTexture(uint32_t width, uint32_t height, uint32_t depth, uint32_t levels, uint32_t usage,
                                uint32_t format, uint32_t pool, cGraphicsTexture** texture) override {
        sGlFormat glFormat;
        if ((pool != D3DPOOL_SYSTEMMEM && pool != D3DPOOL_SCRATCH && !GlFormat(format, glFormat)) ||
            (usage & D3DUSAGE_DEPTHSTENCIL) || IsDepthFormat(format))
            return D3DERR_INVALIDCALL;
        return cNullGraphicsDevice::CreateVolumeTexture(width, height, depth, levels, usage, format, pool, texture);
    }
    void Finish() override {
        ShowPresented();
        gl.Finish();
    }
    HRESULT CreateQuery(uint32_t type, cGraphicsQuery** query) override {
        const HRESULT result = cNullGraphicsDevice::CreateQuery(type, nullptr);
        if (!Succeeded(result) || !query) return result;
        *query = new cGlQuery(gl, garbage);
        return D3D_OK;
    }
    HRESULT DrawPrimitive(uint32_t type, uint32_t startVertex, uint32_t primitiveCount) override {
        const HRESULT result = cNullGraphicsDevice::DrawPrimitive(type, startVertex, primitiveCount);
        if (!Succeeded(result)) return result;
        uint32_t vertexCount = 0;
        const GLenum mode = PrimitiveMode(type, primitiveCount, vertexCount);
        GLsizei instances = 1;
        if (!vertexCount || !PrepareShaderDraw(instances)) return D3D_OK;
        gl.DrawArraysInstanced(mode, static_cast<GLint>(startVertex), static_cast<GLsizei>(vertexCount), instances);
        return D3D_OK;
    }
    HRESULT DrawIndexedPrimitive(uint32_t type, int32_t baseVertex, uint32_t minIndex, uint32_t vertexCount,
                                 uint32_t startIndex, uint32_t primitiveCount) override {
        const HRESULT result = cNullGraphicsDevice::DrawIndexedPrimitive(type, baseVertex, minIndex, vertexCount,
                                                                         startIndex, primitiveCount);
        if (!Succeeded(result)) return result;
        uint32_t indexCount = 0;
        const GLenum mode = PrimitiveMode(type, primitiveCount, indexCount);
        GLsizei instances = 1;
        if (!indexCount || !indices || !PrepareShaderDraw(instances)) return D3D_OK;
        const uint32_t indexSize = indices->GetFormat() == D3DFMT_INDEX32 ? 4 : 2;
        if ((static_cast<uint64_t>(startIndex) + indexCount) * indexSize > indices->GetLength()) return D3D_OK;
        SyncBuffer(indices, GL_ELEMENT_ARRAY_BUFFER);
        gl.DrawElementsInstancedBaseVertex(
            mode, static_cast<GLsizei>(indexCount), indexSize == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
            reinterpret_cast<const void*>(static_cast<uintptr_t>(startIndex) * indexSize), instances, baseVertex);
        return D3D_OK;
    }

    HRESULT SetTexture(uint32_t sampler, cGraphicsTexture* texture) override {
        cNullGraphicsDevice::SetTexture(sampler, texture);
        if (const int32_t unit = SamplerUnit(sampler); unit >= 0) Keep(samplerTextures[unit], texture);
        if (sampler == 0) {
            if (texture) texture->AddRef();
            if (stage0) stage0->Release();
            stage0 = texture;
        }
        return D3D_OK;
    }

    HRESULT GetRenderTargetData(cGraphicsSurface* source, cGraphicsSurface* destination) override {
        if (!source || !destination || !(source->GetDesc().Usage & D3DUSAGE_RENDERTARGET))
            return cNullGraphicsDevice::GetRenderTargetData(source, destination);
        Note("GetRenderTargetData", {Id(source), Id(destination)});
        ShowPresented();
        return source == backBuffer ? ReadBackBuffer(destination) : ReadTarget(source, destination);
    }

    HRESULT LoadSurfaceFromSurface(cGraphicsSurface* destination, cGraphicsSurface* source) override {
        if (!source || !destination || !(source->GetDesc().Usage & D3DUSAGE_RENDERTARGET))
            return cNullGraphicsDevice::LoadSurfaceFromSurface(destination, source);
        ShowPresented();
        return source == backBuffer ? ReadBackBuffer(destination) : ReadTarget(source, destination);
    }

    // By a framebuffer blit between the surfaces' GL textures; surfaces whose pixels live in
    // memory only (system-memory and plain surfaces) are scaled there.
    HRESULT StretchRect(cGraphicsSurface* source, const RECT* sourceRect, cGraphicsSurface* destination,
                        const RECT* destRect, uint32_t filter) override {
        const auto onGpu = [this](cGraphicsSurface* surface) {
            return surface == backBuffer || (surface->GetDesc().Usage & D3DUSAGE_RENDERTARGET) || surface->owner;
        };
        if (!source || !destination || source == destination || !onGpu(source) ||
            !(destination == backBuffer || (destination->GetDesc().Usage & D3DUSAGE_RENDERTARGET)))
            return cNullGraphicsDevice::StretchRect(source, sourceRect, destination, destRect, filter);
        Note("StretchRect", {Id(source), Id(destination), filter});
        ShowPresented();
        const D3DSURFACE_DESC& from = source->GetDesc();
        const D3DSURFACE_DESC& to = destination->GetDesc();
        if (IsDepthFormat(from.Format) || IsDepthFormat(to.Format)) return D3DERR_INVALIDCALL;
        RECT s, d;
        if (!ResolveStretchRects(from, sourceRect, to, destRect, s, d)) return D3DERR_INVALIDCALL;
        GLint fromLevel = 0, toLevel = 0;
        const GLuint fromTexture = TargetTexture(source, &fromLevel);
        const GLuint toTexture = TargetTexture(destination, &toLevel);
        if (!fromTexture || !toTexture) return D3DERR_INVALIDCALL;
        if (!readFramebuffer) gl.GenFramebuffers(1, &readFramebuffer);
        if (!stretchFramebuffer) gl.GenFramebuffers(1, &stretchFramebuffer);
        gl.Disable(GL_SCISSOR_TEST);
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer);
        gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fromTexture, fromLevel);
        gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, stretchFramebuffer);
        gl.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, toTexture, toLevel);
        // A copy of the same size goes through a scissor of the destination rectangle: the same
        // pixels, but a software rasteriser then draws it in its queue of work, where an
        // unscissored one is copied by the processor once every queued draw has finished (the
        // whole frame's work so far drained in the middle of the frame).
        if (s.right - s.left == d.right - d.left && s.bottom - s.top == d.bottom - d.top) {
            gl.Enable(GL_SCISSOR_TEST);
            gl.Scissor(d.left, d.top, d.right - d.left, d.bottom - d.top);
        }
        // Both keep row 0 at the top of the picture, so rectangles map as they are.
        gl.BlitFramebuffer(s.left, s.top, s.right, s.bottom, d.left, d.top, d.right, d.bottom, GL_COLOR_BUFFER_BIT,
                           filter == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
        gl.Disable(GL_SCISSOR_TEST);
        gl.Scissor(scissor.left, scissor.top, std::max(scissor.right - scissor.left, 0),
                   std::max(scissor.bottom - scissor.top, 0));
        gl.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        if (renderStates[D3DRS_SCISSORTESTENABLE]) gl.Enable(GL_SCISSOR_TEST);
        return D3D_OK;
    }

    // A surface whose pixels live on the GPU (the back buffer, a render target or a level of a
    // render-target texture) is cleared there: filling its memory copy alone would leave what was
    // drawn in place (or, for a texture level, bring the memory back over it at the next upload).
    HRESULT ColorFill(cGraphicsSurface* surface, const RECT* rect, uint32_t colour) override {
        if (!surface || !(surface == backBuffer || (surface->GetDesc().Usage & D3DUSAGE_RENDERTARGET)))
            return cNullGraphicsDevice::ColorFill(surface, rect, colour);
        Note("ColorFill", {Id(surface), colour});
        ShowPresented();
        const D3DSURFACE_DESC& desc = surface->GetDesc();
        if (IsDepthFormat(desc.Format)) return D3DERR_INVALIDCALL;
        RECT area{0, 0, static_cast<int32_t>(desc.Width), static_cast<int32_t>(desc.Height)};
        if (rect) area = Intersect(area, *rect);
        if (area.right <= area.left || area.bottom <= area.top) return D3D_OK;
        GLint level = 0;
        const GLuint texture = TargetTexture(surface, &level);
        if (!texture) return D3DERR_INVALIDCALL;
        if (!stretchFramebuffer) gl.GenFramebuffers(1, &stretchFramebuffer);
        gl.BindFramebuffer(GL_FRAMEBUFFER, stretchFramebuffer);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
        float c[4];
        ArgbToFloats(colour, c);
        gl.ClearColor(c[0], c[1], c[2], c[3]);
        gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl.Enable(GL_SCISSOR_TEST);
        gl.Scissor(area.left, area.top, area.right - area.left, area.bottom - area.top);
        gl.Clear(GL_COLOR_BUFFER_BIT);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gl.Scissor(scissor.left, scissor.top, std::max(scissor.right - scissor.left, 0),
                   std::max(scissor.bottom - scissor.top, 0));
        if (!renderStates[D3DRS_SCISSORTESTENABLE]) gl.Disable(GL_SCISSOR_TEST);
        ApplyRenderState(D3DRS_COLORWRITEENABLE, renderStates[D3DRS_COLORWRITEENABLE]);
        return D3D_OK;
    }

    void SetGammaRamp(uint32_t swapChain, uint32_t flags, const D3DGAMMARAMP& ramp) override {
        cNullGraphicsDevice::SetGammaRamp(swapChain, flags, ramp);
        // Displays without gamma control (the offscreen driver) refuse; the ramp is kept all the same.
        auto* sdl = dynamic_cast<cSdlWindowSystem*>(GetWindowSystem());
        if (SDL_Window* native = sdl ? sdl->GetSdlWindow(static_cast<HWND>(window)) : nullptr)
            SDL_SetWindowGammaRamp(native, ramp.red, ramp.green, ramp.blue);
    }

    bool ShowCursor(bool show) override {
        const bool before = cNullGraphicsDevice::ShowCursor(show);
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
        return before;
    }

private:
    struct sStream {
        cGraphicsBuffer* buffer = nullptr;
        uint32_t offset = 0, stride = 0, frequency = 1;
    };
    struct sProgram {
        GLuint program = 0;
        GLint vertexConstants = -1, pixelConstants = -1, halfPixel = -1, clipPlanes = -1;
        uint32_t vertexRegisters = 0, pixelRegisters = 0;
    };

    template <typename T> static void Keep(T*& slot, std::type_identity_t<T>* object) {
        if (object) object->AddRef();
        if (slot) slot->Release();
        slot = object;
    }

    // Samplers 0-15 of the pixel stage are units 0-15, the four vertex samplers units 16-19.
    static int32_t SamplerUnit(uint32_t sampler) {
        if (sampler < 16) return static_cast<int32_t>(sampler);
        if (sampler >= D3DVERTEXTEXTURESAMPLER0 && sampler < D3DVERTEXTEXTURESAMPLER0 + 4)
            return static_cast<int32_t>(16 + sampler - D3DVERTEXTEXTURESAMPLER0);
        return -1;
    }

    HRESULT MakeShader(bool pixel, const void* code, uint32_t size, cGraphicsShader** shader) {
        const HRESULT result = pixel ? cNullGraphicsDevice::CreatePixelShader(code, size, shader)
                                     : cNullGraphicsDevice::CreateVertexShader(code, size, shader);
        if (!Succeeded(result)) return result;
        auto data = std::make_unique<cGlShader>(garbage, ++shaderIds);
        data->valid =
            code && ReadShaderCode({static_cast<const uint8_t*>(code), size}, data->code) && data->code.pixel == pixel;
        if (!data->valid) {
            (*shader)->Release();
            *shader = nullptr;
            return D3DERR_INVALIDCALL;
        }
        (*shader)->backendData = std::move(data);
        return D3D_OK;
    }

    void CollectGarbage() {
        std::lock_guard lock(garbage->mutex);
        // A name freed here may come back for another texture: attach afresh.
        if (!garbage->textures.empty()) attached = {};
        for (const GLuint name : garbage->textures)
            if (name) gl.DeleteTextures(1, &name);
        for (const GLuint name : garbage->buffers)
            if (name) gl.DeleteBuffers(1, &name);
        for (const GLuint name : garbage->queries)
            if (name) gl.DeleteQueries(1, &name);
        for (const uint64_t id : garbage->shaders)
            for (auto it = programs.begin(); it != programs.end();) {
                if (it->first.first == id || it->first.second == id) {
                    gl.DeleteProgram(it->second.program);
                    it = programs.erase(it);
                } else {
                    ++it;
                }
            }
        garbage->textures.clear();
        garbage->buffers.clear();
        garbage->queries.clear();
        garbage->shaders.clear();
    }

    cGlObject& GlData(cGraphicsObject* object, bool texture) {
        if (!object->backendData) {
            auto data = std::make_unique<cGlObject>(garbage, texture);
            texture ? gl.GenTextures(1, &data->name) : gl.GenBuffers(1, &data->name);
            object->backendData = std::move(data);
        }
        return static_cast<cGlObject&>(*object->backendData);
    }

    // Binds the buffer's GL copy, copying what was locked for writing since: the whole memory the
    // first time (and whenever the locks covered all of it, which lets GL drop the old storage
    // rather than wait for draws still reading it), else only the ranges written.
    void SyncBuffer(cGraphicsBuffer* buffer, GLenum target) {
        cGlObject& data = GlData(buffer, false);
        gl.BindBuffer(target, data.name);
        if (!data.versions.empty() && data.versions[0] == buffer->Version()) return;
        const std::vector<cGraphicsBuffer::sRange>& written = buffer->WrittenRanges();
        const uint32_t length = buffer->GetLength();
        if (data.versions.empty() || (written.size() == 1 && written[0].begin == 0 && written[0].end == length)) {
            gl.BufferData(target, static_cast<GLsizeiptr>(length), buffer->Data(),
                          buffer->GetUsage() & D3DUSAGE_DYNAMIC ? GL_STREAM_DRAW : GL_STATIC_DRAW);
        } else {
            for (const cGraphicsBuffer::sRange& range : written)
                gl.BufferSubData(target, static_cast<GLintptr>(range.begin),
                                 static_cast<GLsizeiptr>(range.end - range.begin), buffer->Data() + range.begin);
        }
        buffer->ForgetWrittenRanges();
        data.versions.assign(1, buffer->Version());
    }

    // The bit of unitTargets for a texture target.
    static uint8_t TargetBit(GLenum target) {
        return target == GL_TEXTURE_CUBE_MAP ? 2 : target == GL_TEXTURE_3D ? 4 : 1;
    }

    static GLenum TextureTarget(const cGraphicsTexture& texture) {
        return texture.GetType() == D3DRTYPE_CUBETEXTURE     ? GL_TEXTURE_CUBE_MAP
               : texture.GetType() == D3DRTYPE_VOLUMETEXTURE ? GL_TEXTURE_3D
                                                             : GL_TEXTURE_2D;
    }

    // Binds the texture's GL copy (2D, cube map or 3D) to the unit with the unit's sampler
    // states, copying the levels locked since; false for a format GL is not given.
    bool SyncTexture(cGraphicsTexture* texture, int32_t unit) {
        sGlFormat format;
        const D3DSURFACE_DESC& desc = texture->GetDesc();
        if (!GlFormat(desc.Format, format)) return false;
        const GLenum target = TextureTarget(*texture);
        cGlObject& data = GlData(texture, true);
        gl.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        gl.BindTexture(target, data.name);
        unitTargets[unit] |= TargetBit(target);
        const uint32_t levels = texture->GetLevelCount();
        const uint32_t faces = target == GL_TEXTURE_CUBE_MAP ? 6 : 1;
        if (data.versions.size() != levels * faces) {
            data.versions.assign(levels * faces, ~0u);
            gl.TexParameteri(target, GL_TEXTURE_BASE_LEVEL, 0);
            gl.TexParameteri(target, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels - 1));
            const GLenum swizzles[4] = {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B,
                                        GL_TEXTURE_SWIZZLE_A};
            for (int i = 0; i < 4; ++i)
                gl.TexParameteri(target, swizzles[i], format.swizzle[i]);
        }
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (uint32_t level = 0; level < levels; ++level) {
            if (target == GL_TEXTURE_3D) {
                const cGraphicsTexture::sVolumeLevel* box = texture->PeekVolumeLevel(level);
                if (!box || data.versions[level] == box->version) continue;
                const auto w = static_cast<GLsizei>(box->width), h = static_cast<GLsizei>(box->height),
                           d = static_cast<GLsizei>(box->depth);
                if (format.compressed)
                    gl.CompressedTexImage3D(GL_TEXTURE_3D, static_cast<GLint>(level), format.internal, w, h, d, 0,
                                            static_cast<GLsizei>(box->memory.size()), box->memory.data());
                else
                    gl.TexImage3D(GL_TEXTURE_3D, static_cast<GLint>(level), static_cast<GLint>(format.internal), w, h,
                                  d, 0, format.format, format.type, box->memory.data());
                data.versions[level] = box->version;
                continue;
            }
            for (uint32_t face = 0; face < faces; ++face) {
                cGraphicsSurface* surface = texture->PeekFace(face, level);
                uint32_t& copied = data.versions[face * levels + level];
                if (!surface || copied == surface->Version()) continue;
                const GLenum image = faces == 6 ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D;
                const D3DSURFACE_DESC& ld = surface->GetDesc();
                const GLsizei w = static_cast<GLsizei>(ld.Width), h = static_cast<GLsizei>(ld.Height);
                if (format.compressed) {
                    const GLsizei bytes = static_cast<GLsizei>(surface->Pitch() * ((ld.Height + 3) / 4));
                    gl.CompressedTexImage2D(image, static_cast<GLint>(level), format.internal, w, h, 0, bytes,
                                            surface->Bits());
                } else {
                    gl.TexImage2D(image, static_cast<GLint>(level), static_cast<GLint>(format.internal), w, h, 0,
                                  format.format, format.type, surface->Bits());
                }
                copied = surface->Version();
            }
        }
        const uint32_t* states = samplerStates[unit];
        const bool linearMin = states[D3DSAMP_MINFILTER] >= D3DTEXF_LINEAR;
        const uint32_t mip = levels > 1 ? states[D3DSAMP_MIPFILTER] : 0;
        const GLint minFilter = mip == 0   ? (linearMin ? GL_LINEAR : GL_NEAREST)
                                : mip == 1 ? (linearMin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST)
                                           : (linearMin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR);
        gl.TexParameteri(target, GL_TEXTURE_MIN_FILTER, minFilter);
        gl.TexParameteri(target, GL_TEXTURE_MAG_FILTER,
                         states[D3DSAMP_MAGFILTER] >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
        gl.TexParameteri(target, GL_TEXTURE_WRAP_S, AddressMode(states[D3DSAMP_ADDRESSU]));
        gl.TexParameteri(target, GL_TEXTURE_WRAP_T, AddressMode(states[D3DSAMP_ADDRESSV]));
        if (target != GL_TEXTURE_2D) gl.TexParameteri(target, GL_TEXTURE_WRAP_R, AddressMode(states[D3DSAMP_ADDRESSW]));
        return true;
    }

    // The linked program of the current pair, made on first use; null when it does not link.
    const sProgram* Program() {
        auto* vs = static_cast<cGlShader*>(vertexShader->backendData.get());
        auto* ps = static_cast<cGlShader*>(pixelShader->backendData.get());
        const auto key = std::pair{vs->id, ps->id};
        if (const auto found = programs.find(key); found != programs.end())
            return found->second.program ? &found->second : nullptr;
        sProgram& made = programs[key];
        const auto compile = [this](GLenum kind, const std::string& source) {
            const GLuint shader = gl.CreateShader(kind);
            const char* text = source.c_str();
            gl.ShaderSource(shader, 1, &text, nullptr);
            gl.CompileShader(shader);
            GLint ok = 0;
            gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
            if (!ok) {
                char log[2048] = {};
                gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
                std::fprintf(stderr, "gl: shader does not compile: %s\n", log);
                gl.DeleteShader(shader);
                return GLuint{0};
            }
            return shader;
        };
        const GLuint vertex = compile(GL_VERTEX_SHADER, vs->code.glsl);
        const GLuint fragment = compile(GL_FRAGMENT_SHADER, ps->code.glsl);
        if (vertex && fragment) {
            const GLuint program = gl.CreateProgram();
            gl.AttachShader(program, vertex);
            gl.AttachShader(program, fragment);
            gl.LinkProgram(program);
            GLint linked = 0;
            gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
            if (linked) {
                made.program = program;
            } else {
                char log[2048] = {};
                gl.GetProgramInfoLog(program, sizeof log, nullptr, log);
                std::fprintf(stderr, "gl: shader pair does not link: %s\n", log);
                gl.DeleteProgram(program);
            }
        }
        if (vertex) gl.DeleteShader(vertex);
        if (fragment) gl.DeleteShader(fragment);
        if (!made.program) return nullptr;
        gl.UseProgram(made.program);
        made.vertexConstants = gl.GetUniformLocation(made.program, "vd_vc");
        made.pixelConstants = gl.GetUniformLocation(made.program, "vd_pc");
        made.halfPixel = gl.GetUniformLocation(made.program, "vd_halfPixel");
        made.clipPlanes = gl.GetUniformLocation(made.program, "vd_clipPlanes");
        made.vertexRegisters = vs->code.registerCount;
        made.pixelRegisters = ps->code.registerCount;
        for (int32_t unit = 0; unit < 16; ++unit)
            gl.Uniform1i(gl.GetUniformLocation(made.program, ("vd_s" + std::to_string(unit)).c_str()), unit);
        for (int32_t unit = 0; unit < 4; ++unit)
            gl.Uniform1i(gl.GetUniformLocation(made.program, ("vd_vs" + std::to_string(unit)).c_str()), 16 + unit);
        return &made;
    }

    // The six user clip planes for a stage that writes its clip distances. A plane that is not
    // enabled goes as zeros, whose distance 0 keeps everything: llvmpipe clips by every distance a
    // stage writes while no plane at all is enabled, so the enable bits alone would not do.
    void UploadClipPlanes(GLint location) {
        float planes[6][4] = {};
        const uint32_t enabled = renderStates[D3DRS_CLIPPLANEENABLE];
        for (uint32_t i = 0; i < 6; ++i)
            if ((enabled >> i) & 1u) std::memcpy(planes[i], clipPlanes[i], sizeof planes[i]);
        gl.Uniform4fv(location, 6, &planes[0][0]);
    }

    // Readies a draw through the declaration and the shader pair; false when one is missing or
    // unusable. instances is the count of stream 0's indexed-data frequency.
    bool PrepareShaderDraw(GLsizei& instances) {
        ShowPresented();
        if (!declaration || !vertexShader || !pixelShader || !BindTargets()) return false;
        CollectGarbage();
        const sProgram* program = Program();
        if (!program) return false;
        gl.UseProgram(program->program);
        if (program->vertexRegisters && program->vertexConstants >= 0)
            gl.Uniform4fv(program->vertexConstants, static_cast<GLsizei>(program->vertexRegisters), vertexConstants);
        if (program->pixelRegisters && program->pixelConstants >= 0)
            gl.Uniform4fv(program->pixelConstants, static_cast<GLsizei>(program->pixelRegisters), pixelConstants);
        const float halfPixel[4] = {1.0f / static_cast<float>(std::max(viewport.Width, 1u)),
                                    -1.0f / static_cast<float>(std::max(viewport.Height, 1u)), 0.0f, 0.0f};
        gl.Uniform4fv(program->halfPixel, 1, halfPixel);
        if (program->clipPlanes >= 0) UploadClipPlanes(program->clipPlanes);
        for (int32_t unit = 0; unit < 20; ++unit) {
            if (samplerTextures[unit]) {
                SyncTexture(samplerTextures[unit], unit);
            } else if (unitTargets[unit]) {
                // A stage set to no texture reads black, as on Direct3D: what an earlier draw left
                // bound in GL would otherwise show through.
                gl.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
                for (const GLenum target : {GL_TEXTURE_2D, GL_TEXTURE_CUBE_MAP, GL_TEXTURE_3D})
                    if (unitTargets[unit] & TargetBit(target)) gl.BindTexture(target, 0);
                unitTargets[unit] = 0;
            }
        }
        gl.ActiveTexture(GL_TEXTURE0);

        instances = streams[0].frequency & D3DSTREAMSOURCE_INDEXEDDATA
                        ? static_cast<GLsizei>(std::max(streams[0].frequency & 0x3FFFFFFFu, 1u))
                        : 1;
        gl.BindVertexArray(shaderVertexArray);
        bool used[16] = {};
        for (const D3DVERTEXELEMENT9& element : declaration->Elements()) {
            if (element.Stream == 0xFF) break;
            const int32_t location = AttributeLocation(element.Usage, element.UsageIndex);
            GLint size = 0;
            GLenum type = 0;
            GLboolean normalised = GL_FALSE;
            if (location < 0 || element.Stream >= std::size(streams) ||
                !GlAttribute(element.Type, size, type, normalised))
                continue;
            const sStream& stream = streams[element.Stream];
            if (!stream.buffer) continue;
            SyncBuffer(stream.buffer, GL_ARRAY_BUFFER);
            gl.EnableVertexAttribArray(static_cast<GLuint>(location));
            gl.VertexAttribPointer(
                static_cast<GLuint>(location), size, type, normalised, static_cast<GLsizei>(stream.stride),
                reinterpret_cast<const void*>(static_cast<uintptr_t>(stream.offset + element.Offset)));
            gl.VertexAttribDivisor(static_cast<GLuint>(location),
                                   stream.frequency & D3DSTREAMSOURCE_INSTANCEDATA ? 1 : 0);
            used[location] = true;
        }
        for (GLuint location = 0; location < 16; ++location)
            if (!used[location]) {
                gl.DisableVertexAttribArray(location);
                gl.VertexAttrib4f(location, 0.0f, 0.0f, 0.0f, 1.0f);
            }
        return true;
    }

    static RECT Intersect(const RECT& a, const RECT& b) {
        return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
    }

    // The GL texture behind a surface drawn into or read from: the back buffer's, its texture's
    // for a texture level (with the level in *level), or one of the surface's own for a render
    // target or depth-stencil surface made alone. 0 for a format GL is not given.
    GLuint TargetTexture(cGraphicsSurface* surface, GLint* level) {
        *level = 0;
        if (surface == backBuffer) return colourTexture;
        sGlFormat format;
        if (!GlFormat(surface->GetDesc().Format, format) || format.compressed) return 0;
        if (cGraphicsTexture* owner = surface->owner) {
            // Faces of cube textures are not drawn into.
            if (owner->GetType() != D3DRTYPE_TEXTURE || !SyncTexture(owner, 0)) return 0;
            *level = static_cast<GLint>(surface->ownerLevel);
            return static_cast<cGlObject&>(*owner->backendData).name;
        }
        cGlObject& data = GlData(surface, true);
        if (data.versions.empty()) {
            gl.BindTexture(GL_TEXTURE_2D, data.name);
            unitTargets[0] |= TargetBit(GL_TEXTURE_2D); // drawing leaves unit 0 active
            gl.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format.internal),
                          static_cast<GLsizei>(surface->GetDesc().Width),
                          static_cast<GLsizei>(surface->GetDesc().Height), 0, format.format, format.type, nullptr);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            data.versions.assign(1, surface->Version());
        }
        return data.name;
    }

    // Binds the framebuffer of the current colour targets and depth-stencil surface: the back
    // buffer's own, or the target framebuffer with the textures attached (colour targets 1 to 3
    // beside target 0, each drawn into by the pixel shader's output of its index). False when GL
    // cannot draw into them.
    bool BindTargets() {
        cGraphicsSurface* colour = targets[0];
        const bool more = targets[1] || targets[2] || targets[3];
        if (colour == backBuffer && (depth == autoDepth || !depth) && !more) {
            gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            return true;
        }
        if (!colour) return false;
        sAttached wanted;
        wanted.colour[0] = TargetTexture(colour, &wanted.colourLevel[0]);
        if (!wanted.colour[0]) return false;
        for (uint32_t i = 1; i < kColourTargets; ++i)
            if (targets[i]) {
                wanted.colour[i] = TargetTexture(targets[i], &wanted.colourLevel[i]);
                if (!wanted.colour[i]) return false;
            }
        if (depth == autoDepth) {
            wanted.depthBuffer = depthBuffer;
        } else if (depth) {
            wanted.depth = TargetTexture(depth, &wanted.depthLevel);
            wanted.stencil = depth->GetDesc().Format == D3DFMT_D24S8;
            if (!wanted.depth) return false;
        }
        if (!targetFramebuffer) gl.GenFramebuffers(1, &targetFramebuffer);
        gl.BindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer);
        if (wanted == attached) return attachedComplete;
        GLenum buffers[kColourTargets] = {};
        GLsizei bufferCount = 0;
        for (uint32_t i = 0; i < kColourTargets; ++i) {
            gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D, wanted.colour[i],
                                    wanted.colourLevel[i]);
            buffers[i] = wanted.colour[i] ? GL_COLOR_ATTACHMENT0 + i : GL_NONE;
            if (wanted.colour[i]) bufferCount = static_cast<GLsizei>(i + 1);
        }
        gl.DrawBuffers(bufferCount, buffers);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        if (wanted.depthBuffer)
            gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                       wanted.depthBuffer);
        else if (wanted.depth)
            gl.FramebufferTexture2D(GL_FRAMEBUFFER, wanted.stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                    GL_TEXTURE_2D, wanted.depth, wanted.depthLevel);
        attached = wanted;
        attachedComplete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        return attachedComplete;
    }

    // Reads a colour target other than the back buffer into a system-memory surface of its size.
    HRESULT ReadTarget(cGraphicsSurface* source, cGraphicsSurface* destination) {
        const D3DSURFACE_DESC& from = source->GetDesc();
        const D3DSURFACE_DESC& to = destination->GetDesc();
        sGlFormat format;
        GLint level = 0;
        // 32-bit colour targets, or a 64-bit target (four half floats, the ocean's height read-back)
        // into memory of the same format.
        const uint32_t bits = GetFormatBitsPerPixel(from.Format);
        const bool sameSize =
            bits == 32 ? GetFormatBitsPerPixel(to.Format) == 32 : bits == 64 && to.Format == from.Format;
        if (to.Width != from.Width || to.Height != from.Height || !sameSize || !GlFormat(from.Format, format) ||
            IsDepthFormat(from.Format))
            return D3DERR_INVALIDCALL;
        const GLuint texture = TargetTexture(source, &level);
        if (!texture) return D3DERR_INVALIDCALL;
        if (!readFramebuffer) gl.GenFramebuffers(1, &readFramebuffer);
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer);
        gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
        gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
        gl.ReadPixels(0, 0, static_cast<GLsizei>(to.Width), static_cast<GLsizei>(to.Height), format.format, format.type,
                      destination->Bits());
        gl.FramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
        destination->Touch();
        return D3D_OK;
    }

    bool BuildProgram() {
        const auto compile = [this](GLenum kind, const char* source) {
            const GLuint shader = gl.CreateShader(kind);
            gl.ShaderSource(shader, 1, &source, nullptr);
            gl.CompileShader(shader);
            GLint ok = 0;
            gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
            if (!ok) {
                char log[1024] = {};
                gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
                std::fprintf(stderr, "gl: built-in shader: %s\n", log);
                gl.DeleteShader(shader);
                return GLuint{0};
            }
            return shader;
        };
        const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexSource);
        const GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentSource);
        if (!vertex || !fragment) return false;
        program = gl.CreateProgram();
        gl.AttachShader(program, vertex);
        gl.AttachShader(program, fragment);
        gl.LinkProgram(program);
        gl.DeleteShader(vertex);
        gl.DeleteShader(fragment);
        GLint linked = 0;
        gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked) return false;
        gl.UseProgram(program);
        for (const auto& [location, name] : {std::pair{&worldViewProjLocation, "worldViewProj"},
                                             {&viewportLocation, "viewport"},
                                             {&clipPlanesLocation, "clipPlanes"},
                                             {&modeLocation, "mode"},
                                             {&colourSourceLocation, "colourSource"},
                                             {&textureFactorLocation, "textureFactor"}})
            *location = gl.GetUniformLocation(program, name);
        gl.Uniform1i(gl.GetUniformLocation(program, "stageTexture"), 0);
        return true;
    }

    bool MakeTargets() {
        const GLsizei w = static_cast<GLsizei>(backBuffer->GetDesc().Width);
        const GLsizei h = static_cast<GLsizei>(backBuffer->GetDesc().Height);
        backBuffer->backendTag = 1;
        gl.GenTextures(1, &colourTexture);
        gl.BindTexture(GL_TEXTURE_2D, colourTexture);
        unitTargets[0] |= TargetBit(GL_TEXTURE_2D);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl.GenRenderbuffers(1, &depthBuffer);
        gl.BindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        gl.GenFramebuffers(1, &framebuffer);
        gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colourTexture, 0);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
        return gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    void DeleteTargets() {
        if (targetFramebuffer) gl.DeleteFramebuffers(1, &targetFramebuffer);
        if (readFramebuffer) gl.DeleteFramebuffers(1, &readFramebuffer);
        if (stretchFramebuffer) gl.DeleteFramebuffers(1, &stretchFramebuffer);
        targetFramebuffer = readFramebuffer = stretchFramebuffer = 0;
        attached = {};
        if (framebuffer) gl.DeleteFramebuffers(1, &framebuffer);
        if (colourTexture) gl.DeleteTextures(1, &colourTexture);
        if (depthBuffer) gl.DeleteRenderbuffers(1, &depthBuffer);
        framebuffer = colourTexture = depthBuffer = 0;
        if (stage0) stage0->Release();
        stage0 = nullptr;
    }

    void ApplyViewport() {
        gl.Viewport(static_cast<GLint>(viewport.X), static_cast<GLint>(viewport.Y),
                    static_cast<GLsizei>(viewport.Width), static_cast<GLsizei>(viewport.Height));
    }

    void ApplyRenderState(uint32_t state, uint32_t value) {
        const auto toggle = [this](GLenum capability, bool on) { on ? gl.Enable(capability) : gl.Disable(capability); };
        switch (state) {
        case D3DRS_ZENABLE:
            toggle(GL_DEPTH_TEST, value != 0);
            break;
        case D3DRS_ZWRITEENABLE:
            gl.DepthMask(value ? GL_TRUE : GL_FALSE);
            break;
        case D3DRS_ZFUNC:
            gl.DepthFunc(CompareFunction(value));
            break;
        case D3DRS_CULLMODE:
            // Direct3D's front faces wind clockwise; D3DCULL_CCW culls the counter-clockwise ones.
            toggle(GL_CULL_FACE, value == D3DCULL_CW || value == D3DCULL_CCW);
            gl.FrontFace(value == D3DCULL_CW ? GL_CCW : GL_CW);
            gl.CullFace(GL_BACK);
            break;
        case D3DRS_ALPHABLENDENABLE:
            toggle(GL_BLEND, value != 0);
            break;
        case D3DRS_SRCBLEND:
        case D3DRS_DESTBLEND:
        case D3DRS_BLENDOP:
        case D3DRS_SEPARATEALPHABLENDENABLE:
        case D3DRS_SRCBLENDALPHA:
        case D3DRS_DESTBLENDALPHA:
        case D3DRS_BLENDOPALPHA:
            ApplyBlend();
            break;
        case D3DRS_STENCILFAIL:
        case D3DRS_STENCILZFAIL:
        case D3DRS_STENCILPASS:
        case D3DRS_STENCILFUNC:
        case D3DRS_STENCILREF:
        case D3DRS_STENCILMASK:
        case D3DRS_STENCILWRITEMASK:
        case D3DRS_TWOSIDEDSTENCILMODE:
        case D3DRS_CCW_STENCILFAIL:
        case D3DRS_CCW_STENCILZFAIL:
        case D3DRS_CCW_STENCILPASS:
        case D3DRS_CCW_STENCILFUNC:
            ApplyStencil();
            break;
        case D3DRS_DEPTHBIAS:
        case D3DRS_SLOPESCALEDEPTHBIAS: {
            float bias, slope;
            std::memcpy(&bias, &renderStates[D3DRS_DEPTHBIAS], sizeof bias);
            std::memcpy(&slope, &renderStates[D3DRS_SLOPESCALEDEPTHBIAS], sizeof slope);
            // Direct3D's bias is in depth units; GL's in steps of the 24-bit depth buffer.
            toggle(GL_POLYGON_OFFSET_FILL, bias != 0.0f || slope != 0.0f);
            toggle(GL_POLYGON_OFFSET_LINE, bias != 0.0f || slope != 0.0f);
            gl.PolygonOffset(slope, bias * 16777216.0f);
            break;
        }
        case D3DRS_COLORWRITEENABLE1:
        case D3DRS_COLORWRITEENABLE2:
        case D3DRS_COLORWRITEENABLE3:
            gl.ColorMaski(state - D3DRS_COLORWRITEENABLE1 + 1, value & 4 ? GL_TRUE : GL_FALSE,
                          value & 2 ? GL_TRUE : GL_FALSE, value & 1 ? GL_TRUE : GL_FALSE,
                          value & 8 ? GL_TRUE : GL_FALSE);
            break;
        case D3DRS_SCISSORTESTENABLE:
            toggle(GL_SCISSOR_TEST, value != 0);
            break;
        case D3DRS_STENCILENABLE:
            toggle(GL_STENCIL_TEST, value != 0);
            break;
        case D3DRS_COLORWRITEENABLE:
            gl.ColorMask(value & 4 ? GL_TRUE : GL_FALSE, value & 2 ? GL_TRUE : GL_FALSE, value & 1 ? GL_TRUE : GL_FALSE,
                         value & 8 ? GL_TRUE : GL_FALSE);
            break;
        case D3DRS_FILLMODE:
            gl.PolygonMode(GL_FRONT_AND_BACK, value == D3DFILL_WIREFRAME ? GL_LINE : value == 1 ? GL_POINT : GL_FILL);
            break;
        case D3DRS_CLIPPLANEENABLE:
            for (uint32_t i = 0; i < 6; ++i)
                toggle(GL_CLIP_DISTANCE0 + i, (value >> i) & 1);
            break;
        case D3DRS_MULTISAMPLEANTIALIAS:
            toggle(GL_MULTISAMPLE, value != 0);
            break;
        case D3DRS_SRGBWRITEENABLE:
            toggle(GL_FRAMEBUFFER_SRGB, value != 0);
            break;
        default:
            break;
        }
    }

    // Blend factors and equations; without separate alpha blending alpha follows colour.
    void ApplyBlend() {
        const uint32_t* rs = renderStates;
        const bool separate = rs[D3DRS_SEPARATEALPHABLENDENABLE] != 0;
        gl.BlendFuncSeparate(BlendFactor(rs[D3DRS_SRCBLEND]), BlendFactor(rs[D3DRS_DESTBLEND]),
                             BlendFactor(separate ? rs[D3DRS_SRCBLENDALPHA] : rs[D3DRS_SRCBLEND]),
                             BlendFactor(separate ? rs[D3DRS_DESTBLENDALPHA] : rs[D3DRS_DESTBLEND]));
        gl.BlendEquationSeparate(BlendEquation(rs[D3DRS_BLENDOP]),
                                 BlendEquation(separate ? rs[D3DRS_BLENDOPALPHA] : rs[D3DRS_BLENDOP]));
    }

    // Direct3D's stencil states are those of clockwise (front) faces; in two-sided mode the CCW
    // states serve the back faces, otherwise both sides share the first.
    void ApplyStencil() {
        const uint32_t* rs = renderStates;
        const bool twoSided = rs[D3DRS_TWOSIDEDSTENCILMODE] != 0;
        const GLint reference = static_cast<GLint>(rs[D3DRS_STENCILREF]);
        const GLuint mask = rs[D3DRS_STENCILMASK];
        gl.StencilFuncSeparate(GL_FRONT, CompareFunction(rs[D3DRS_STENCILFUNC]), reference, mask);
        gl.StencilOpSeparate(GL_FRONT, StencilOperation(rs[D3DRS_STENCILFAIL]),
                             StencilOperation(rs[D3DRS_STENCILZFAIL]), StencilOperation(rs[D3DRS_STENCILPASS]));
        const uint32_t back = twoSided ? D3DRS_CCW_STENCILFAIL : D3DRS_STENCILFAIL;
        gl.StencilFuncSeparate(GL_BACK, CompareFunction(rs[twoSided ? D3DRS_CCW_STENCILFUNC : D3DRS_STENCILFUNC]),
                               reference, mask);
        gl.StencilOpSeparate(GL_BACK, StencilOperation(rs[back]), StencilOperation(rs[back + 1]),
                             StencilOperation(rs[back + 2]));
        gl.StencilMaskSeparate(GL_FRONT_AND_BACK, rs[D3DRS_STENCILWRITEMASK]);
    }

    // Loads the fixed-function vertices and the program's inputs; false for a format the built-in
    // program does not draw.
    bool Prepare(const void* vertices, uint32_t vertexCount, uint32_t stride) {
        ShowPresented();
        if (!BindTargets()) return false;
        const bool pretransformed = (fvf & 0x400E) == D3DFVF_XYZRHW;
        const bool xyzw = (fvf & 0x400E) == D3DFVF_XYZW;
        if (!pretransformed && !xyzw && (fvf & 0x400E) != D3DFVF_XYZ) return false;
        const uint32_t positionSize = pretransformed || xyzw ? 16 : 12;
        const bool diffuse = (fvf & D3DFVF_DIFFUSE) != 0;
        const bool textured = (fvf & 0xF00) >= D3DFVF_TEX1;
        gl.UseProgram(program);
        gl.BindVertexArray(vertexArray);
        gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount) * stride, vertices, GL_STREAM_DRAW);
        gl.EnableVertexAttribArray(0);
        gl.VertexAttribPointer(0, positionSize / 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride), nullptr);
        if (positionSize == 12) gl.VertexAttrib4f(0, 0.0f, 0.0f, 0.0f, 1.0f);
        const auto offset = [](uint32_t bytes) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes)); };
        if (diffuse) {
            gl.EnableVertexAttribArray(1);
            gl.VertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, static_cast<GLsizei>(stride),
                                   offset(positionSize));
        } else {
            gl.DisableVertexAttribArray(1);
            gl.VertexAttrib4f(1, 1.0f, 1.0f, 1.0f, 1.0f);
        }
        if (textured) {
            gl.EnableVertexAttribArray(2);
            gl.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                                   offset(positionSize + (diffuse ? 4 : 0)));
        } else {
            gl.DisableVertexAttribArray(2);
        }
        float worldView[16], worldViewProj[16];
        Multiply(transforms[0], transforms[1], worldView);
        Multiply(worldView, transforms[2], worldViewProj);
        gl.UniformMatrix4fv(worldViewProjLocation, 1, GL_FALSE, worldViewProj);
        const float area[4] = {static_cast<float>(viewport.X), static_cast<float>(viewport.Y),
                               static_cast<float>(std::max(viewport.Width, 1u)),
                               static_cast<float>(std::max(viewport.Height, 1u))};
        gl.Uniform4fv(viewportLocation, 1, area);
        UploadClipPlanes(clipPlanesLocation);
        gl.Uniform1i(modeLocation, pretransformed ? 1 : 0);
        float factor[4];
        ArgbToFloats(renderStates[D3DRS_TEXTUREFACTOR], factor);
        gl.Uniform4fv(textureFactorLocation, 1, factor);
        gl.Uniform1i(colourSourceLocation, textured && UploadStageTexture() ? 2 : diffuse ? 1 : 0);
        return true;
    }

    // Copies level 0 of stage 0's texture (32-bit formats) into the program's texture.
    bool UploadStageTexture() {
        if (!stage0) return false;
        cGraphicsSurface* level = stage0->GetSurfaceLevel(0);
        if (!level) return false;
        const D3DSURFACE_DESC& desc = level->GetDesc();
        const bool usable = desc.Format == D3DFMT_A8R8G8B8 || desc.Format == D3DFMT_X8R8G8B8;
        if (usable) {
            gl.ActiveTexture(GL_TEXTURE0);
            gl.BindTexture(GL_TEXTURE_2D, stageTexture);
            unitTargets[0] |= TargetBit(GL_TEXTURE_2D);
            gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
            gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(desc.Width),
                          static_cast<GLsizei>(desc.Height), 0, GL_BGRA, GL_UNSIGNED_BYTE, level->Bits());
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            // Stage 0 samples with sampler 0's addressing (a texture view clamps at its edges).
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, AddressMode(samplerStates[0][D3DSAMP_ADDRESSU]));
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, AddressMode(samplerStates[0][D3DSAMP_ADDRESSV]));
        }
        level->Release();
        return usable;
    }

    // Copies the frame presented last into the window and swaps the window's buffers, if that is
    // still to do.
    void ShowPresented() {
        if (!swapPending) return;
        swapPending = false;
        int32_t width = 0, height = 0;
        context->GetDrawableSize(width, height);
        const GLint w = static_cast<GLint>(backBuffer->GetDesc().Width);
        const GLint h = static_cast<GLint>(backBuffer->GetDesc().Height);
        gl.Disable(GL_SCISSOR_TEST);
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Row 0 of the back buffer is the top of the picture; the window's row 0 is its bottom.
        gl.BlitFramebuffer(0, 0, w, h, 0, height, width, 0, GL_COLOR_BUFFER_BIT,
                           width == w && height == h ? GL_NEAREST : GL_LINEAR);
        gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        if (renderStates[D3DRS_SCISSORTESTENABLE]) gl.Enable(GL_SCISSOR_TEST);
        context->SwapBuffers();
    }

    // Whether the current colour targets include the back buffer.
    bool DrawsIntoBackBuffer() const {
        for (cGraphicsSurface* target : targets)
            if (target == backBuffer) return true;
        return false;
    }

    HRESULT ReadBackBuffer(cGraphicsSurface* destination) {
        const D3DSURFACE_DESC& from = backBuffer->GetDesc();
        const D3DSURFACE_DESC& to = destination ? destination->GetDesc() : from;
        if (!destination || to.Width != from.Width || to.Height != from.Height ||
            GetFormatBitsPerPixel(to.Format) != 32)
            return D3DERR_INVALIDCALL;
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
        gl.ReadPixels(0, 0, static_cast<GLsizei>(to.Width), static_cast<GLsizei>(to.Height), GL_BGRA, GL_UNSIGNED_BYTE,
                      destination->Bits());
        return D3D_OK;
    }

    std::unique_ptr<cSysGlContext> context;
    // A frame was presented into the window's back buffer and waits for its swap.
    bool swapPending = false;
    sGl gl;
    void* window;
    GLuint program = 0, vertexArray = 0, vertexBuffer = 0, indexBuffer = 0, stageTexture = 0;
    GLuint framebuffer = 0, colourTexture = 0, depthBuffer = 0;
    // The framebuffer of targets other than the back buffer's pair, what is attached to it, and
    // the framebuffer render targets are read through.
    static constexpr uint32_t kColourTargets = 4;
    struct sAttached {
        GLuint colour[kColourTargets] = {}, depth = 0, depthBuffer = 0;
        GLint colourLevel[kColourTargets] = {}, depthLevel = 0;
        bool stencil = false;
        bool operator==(const sAttached&) const = default;
    };
    GLuint targetFramebuffer = 0, readFramebuffer = 0, stretchFramebuffer = 0;
    sAttached attached;
    bool attachedComplete = false;
    GLint worldViewProjLocation = -1, viewportLocation = -1, clipPlanesLocation = -1, modeLocation = -1;
    GLint colourSourceLocation = -1, textureFactorLocation = -1;
    cGraphicsTexture* stage0 = nullptr;

    std::shared_ptr<sGlGarbage> garbage = std::make_shared<sGlGarbage>();
    uint64_t shaderIds = 0;
    std::map<std::pair<uint64_t, uint64_t>, sProgram> programs;
    GLuint shaderVertexArray = 0;
    sStream streams[16];
    cGraphicsBuffer* indices = nullptr;
    cGraphicsDeclaration* declaration = nullptr;
    cGraphicsShader* vertexShader = nullptr;
    cGraphicsShader* pixelShader = nullptr;
    cGraphicsTexture* samplerTextures[20] = {};
    // The GL targets (TargetBit) that may hold a texture on each unit.
    uint8_t unitTargets[20] = {};
    uint32_t samplerStates[20][kSamplerStateCount] = {};
    float vertexConstants[kConstantRegisterCount * 4] = {};
    float pixelConstants[kConstantRegisterCount * 4] = {};
};

} // namespace

// Before a device exists the adapter answers as a shader model 3 device with 256 vertex
// constants and 6 clip planes; its modes are the window layer's.
cGlGraphicsAdapter::cGlGraphicsAdapter() {
    formats.Config().caps.Caps2 = D3DCAPS2_FULLSCREENGAMMA;
}

uint32_t cGlGraphicsAdapter::GetAdapterModeCount(uint32_t format) {
    cSysWindowSystem* system = GetWindowSystem();
    return format == D3DFMT_X8R8G8B8 && system ? static_cast<uint32_t>(system->GetDisplayModes().size()) : 0;
}

HRESULT cGlGraphicsAdapter::EnumAdapterModes(uint32_t format, uint32_t index, D3DDISPLAYMODE& mode) {
    cSysWindowSystem* system = GetWindowSystem();
    if (format != D3DFMT_X8R8G8B8 || !system) return D3DERR_INVALIDCALL;
    const std::vector<sDisplayMode> modes = system->GetDisplayModes();
    if (index >= modes.size()) return D3DERR_INVALIDCALL;
    mode = {static_cast<uint32_t>(modes[index].width), static_cast<uint32_t>(modes[index].height), 60, format};
    return D3D_OK;
}

HRESULT cGlGraphicsAdapter::GetDeviceCaps(D3DCAPS9& caps) {
    return formats.GetDeviceCaps(caps);
}

HRESULT cGlGraphicsAdapter::CheckDeviceFormat(uint32_t adapterFormat, uint32_t usage, uint32_t resourceType,
                                              uint32_t format) {
    return formats.CheckDeviceFormat(adapterFormat, usage, resourceType, format);
}

HRESULT cGlGraphicsAdapter::CheckDeviceMultiSampleType(uint32_t, bool, uint32_t multisampleType) {
    return multisampleType == 0 || (multisampleType >= 2 && multisampleType <= std::min(maxSamples, 16u))
               ? D3D_OK
               : D3DERR_NOTAVAILABLE;
}

HRESULT cGlGraphicsAdapter::CreateDevice(void* window, uint32_t, D3DPRESENT_PARAMETERS& parameters,
                                         std::unique_ptr<cGraphicsDevice>& device) {
    cSysWindowSystem* system = GetWindowSystem();
    if (!system) return D3DERR_NOTAVAILABLE;
    sGlContextSettings settings;
    settings.vsync = parameters.PresentationInterval != D3DPRESENT_INTERVAL_IMMEDIATE;
    std::unique_ptr<cSysGlContext> context = system->CreateGlContext(static_cast<HWND>(window), settings);
    if (!context || !context->MakeCurrent()) return D3DERR_NOTAVAILABLE;
    sGl gl;
    if (!gl.Load(*context)) return D3DERR_NOTAVAILABLE;
    if (const auto* renderer = reinterpret_cast<const char*>(gl.GetString(GL_RENDERER))) description = renderer;
    GLint samples = 0;
    gl.GetIntegerv(GL_MAX_SAMPLES, &samples);
    maxSamples = static_cast<uint32_t>(std::max(samples, 0));
    auto made = std::make_unique<cGlGraphicsDevice>(parameters, std::move(context), gl, window);
    if (!made->Start()) return D3DERR_NOTAVAILABLE;
    device = std::move(made);
    return D3D_OK;
}

} // namespace platform
