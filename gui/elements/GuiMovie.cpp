#include "gui/elements/GuiMovie.h"

#include "core/DebugLog.h"
#include "files/FileSystem.h"
#include "gui/core/GuiMesh.h"
#include "gui/core/GuiPropertyWriter.h"
#include "gui/text/GuiText.h"
#include "gui/text/LocText.h"
#include "media/MoviePlayer.h"
#include "media/MoviePlayerFactory.h"
#include "media/MovieSettings.h"
#include "platform/window/SysWindowSystem.h"
#include "platform/window/WindowMessages.h"
#include "render/Material.h"
#include "render/resources/Texture2D.h"
#include "scene/3dObject.h"
#include "scene/Mesh.h"
#include "scene/MeshSubset.h"
#include "script/ScriptValue.h"

#include <algorithm>
#include <array>

DEFINE_CLASS_INFO(cGuiMovie, cGuiElement, "cGuiMovie")

namespace {

constexpr const char* kWideSubtitles = "SubtitlesWideScreen_Text";
constexpr const char* kNormalSubtitles = "SubtitlesNormal_Text";
constexpr float kTitleFade = 2.0f;

bool LanguageIsEnglish() {
    const cLocText* texts = cLocText::Instance();
    return texts && texts->GetLanguage().EqualsNoCase("english");
}

} // namespace

cGuiMovie::cGuiMovie(const cGuiMovie& other) : cGuiElement(other), cPooledObject<cGuiMovie, 4>(), movieName(other.movieName) {}

cGuiMovie::~cGuiMovie() {
    player.reset();
    DeleteTitleElements();
}

std::unordered_set<const cGuiElement*> cGuiMovie::LiveTitleElements() const {
    // The titles live in the tree beside this element, so the tree may have deleted them first
    // (the parent going, or deleting its copies): a title is alive while its parent lists it. One
    // set of the siblings serves every title, in place of a search of the siblings per title.
    std::unordered_set<const cGuiElement*> live;
    if (!parent || extraTitles.empty()) return live;
    live.reserve(parent->Children().size());
    for (const cGuiElement* sibling : parent->Children())
        live.insert(sibling);
    return live;
}

void cGuiMovie::DeleteTitleElements() {
    const std::unordered_set<const cGuiElement*> live = LiveTitleElements();
    // Last first: the copies were appended in order, so each one leaves from the end of the list.
    for (auto title = extraTitles.rbegin(); title != extraTitles.rend(); ++title) {
        if (title->element && live.count(title->element)) delete title->element;
        title->element = nullptr;
    }
}

void cGuiMovie::Init() {
    SetPosition(0.0f, 0.0f, 0.0f);
}

void cGuiMovie::ReadProperties(const cScriptValue& table, int32_t depth) {
    cGuiElement::ReadProperties(table, depth);
    const cScriptValue name = table.Field("MovieName");
    movieName = name.IsString() ? cString(name.ToString()) : cString();
    fullScreen = size[0] == 1.0f && size[1] == 1.0f;
}

void cGuiMovie::WriteProperties(cGuiPropertyWriter& out) const {
    cGuiElement::WriteProperties(out);
    if (movieName.Length() > 0) out.String("MovieName", movieName.CStr());
}

void cGuiMovie::OnShowChanged(bool shown) {
    if (shown)
        Play();
    else
        Stop();
}

void cGuiMovie::Build() {
    cGuiElement::Build();
    player.reset(CreateMovieAnyway(fullScreen));
    if (cMesh* mesh = GuiNodeMesh(node)) {
        const std::array<uint16_t, 6> indices = {0, 1, 2, 0, 2, 3};
        WriteGuiIndices(mesh, indices);
        if (cMeshSubset* subset = GuiSubset(mesh, cString(kShader), true)) {
            subset->SetPrimitiveType(cMeshSubset::kTriangleList);
            subset->SetIndexed(true);
            subset->SetFirstIndex(0);
            subset->SetFirstVertex(0);
            subset->SetVertexCount(4);
            subset->SetPrimitiveCount(2);
            // The quad's material is a new one: it reads this element's clip and colour constants
            // too. Without them the shader keeps whatever the element drawn before it set, and a
            // full-screen movie came out cut to a clip box of the screen below it.
            BindMaterialConstants(subset->GetMaterial());
        }
        quadBuilt = true;
    }
    SetSize(size[0], size[1]);
    SetColor(color.x, color.y, color.z, color.w);
    if (movieName.Length() > 0) SetMovieName(movieName, true);
}

void cGuiMovie::SetSize(float w, float h) {
    cGuiElement::SetSize(w, h);
    WriteQuad();
}

void cGuiMovie::WriteQuad() {
    if (!quadBuilt) return;
    cMesh* mesh = GuiNodeMesh(node);
    if (!mesh) return;
    const float w = size[0];
    const float h = kQuadHeight * size[1];
    const uint32_t white = GuiColor(1.0f, 1.0f, 1.0f, 1.0f);
    const std::array<sGuiVertex, 4> quad = {sGuiVertex{0.0f, 0.0f, 0.0f, white, 0.0f, 0.0f},
                                            sGuiVertex{w, 0.0f, 0.0f, white, 1.0f, 0.0f},
                                            sGuiVertex{w, h, 0.0f, white, 1.0f, 1.0f},
                                            sGuiVertex{0.0f, h, 0.0f, white, 0.0f, 1.0f}};
    WriteGuiVertices(mesh, quad);
}

void cGuiMovie::BindMovieTexture() {
    if (!player) Build();
    if (cMaterial* material = GuiMaterial(node)) {
        cTexture2D* texture = player ? player->GetTexture() : nullptr;
        for (int32_t slot = 0; slot < 3; ++slot)
            material->SetTexture(slot, texture);
    }
}

void cGuiMovie::SetMovieName(const cString& name, bool newLoop) {
    movieName = name;
    loop = newLoop;
}

int32_t cGuiMovie::Play() {
    if (movieName.Length() == 0) return 0;
    if (!player) Build();
    const auto cancelled = [this] {
        return std::any_of(cancelledNames.begin(), cancelledNames.end(),
                           [this](const cString& name) { return name.EqualsNoCase(movieName.CStr()); });
    };
    if (cancelled()) return endHandler ? endHandler(this) : 0;
    LoadSubtitles(movieName);
    while (!player->Open(movieName)) {
        platform::cSysWindowSystem* windows = platform::GetWindowSystem();
        // Owned by the game's window, the box comes up over it and takes the keys: Enter retries,
        // Escape cancels.
        const int32_t answer =
            windows ? windows->MessageBox(windows->GetForegroundWindow(), kMissingText, kMissingCaption,
                                          platform::MB_RETRYCANCEL | platform::MB_ICONERROR)
                    : platform::AnswerUnseenMessageBox(kMissingText, kMissingCaption,
                                                       platform::MB_RETRYCANCEL | platform::MB_ICONERROR);
        if (answer != platform::IDRETRY) {
            DebugPrintf("cGuiMovie: %s cancelled", movieName.CStr());
            cancelledNames.push_back(movieName);
            return endHandler ? endHandler(this) : 0;
        }
    }
    player->SetVolumeNow(1.0f);
    player->SetLoop(loop);
    player->CreateTexture();
    BindMovieTexture();
    player->Play(true);
    return 1;
}

void cGuiMovie::Stop() {
    if (!player) return;
    player->Play(false);
    player->Close();
}

void cGuiMovie::Pause(bool pause) {
    if (player) player->Pause(pause);
}

void cGuiMovie::Close() {
    if (player) player->Close();
}

bool cGuiMovie::IsPlaying() const {
    return player && !player->IsFinished();
}

void cGuiMovie::Skip() {
    if (player) player->SetFinished(true);
    ClearSubtitles();
}

void cGuiMovie::Update(float dt) {
    cGuiElement::Update(dt);
    BindMovieTexture();
    if (!player) return;
    player->Tick();
    if (!player->IsOpen()) return;
    if (!player->IsFinished()) {
        UpdateSubtitles();
    } else if (endHandler) {
        player->Close();
        endHandler(this);
    }
}

cString cGuiMovie::SubtitleFileName(const cString& name) {
    cString file = name.Length() >= 4 ? name.Mid(0, name.Length() - 4) : cString();
    file.Append(".qks");
    return file;
}

void cGuiMovie::LoadSubtitles(const cString& name) {
    ClearSubtitles();
    const cString file = SubtitleFileName(name);
    cFileSystem* files = GetFileSystem();
    hasSubtitles = files && files->FileExists(file);
    if (!hasSubtitles) return;
    cGuiElement* found = parent ? parent->FindChild(IsGuiWideScreen() ? kWideSubtitles : kNormalSubtitles) : nullptr;
    // Without the element that shows them, subtitles and extra titles have nowhere to go.
    if (!found || found->GetKind() != kGuiText) {
        hasSubtitles = false;
        return;
    }
    subtitleText = static_cast<cGuiText*>(found);
    lines.clear();
    std::vector<ExtraTitle> read;
    ReadSubtitleFile(file, lines, read);
    const float width = size[0];
    const float height = size[1];
    const float left = position.x - pivot[0] * width;
    const float top = position.y - pivot[1] * height;
    extraTitles.reserve(read.size());
    for (ExtraTitle& title : read) {
        cGuiElement* copy = subtitleText->Clone(nullptr);
        if (!copy) continue;
        title.element = static_cast<cGuiText*>(copy);
        title.element->SetScale(title.scale * height, title.scale * height);
        if (title.leftAligned) {
            title.element->align = cGuiText::kLeft;
            title.element->SetPivot(0.0f, title.element->GetPivotY());
        }
        title.element->SetText(title.text, true);
        title.element->SetVisible(false);
        title.element->SetPosXY(left + title.x * width, top + title.y * height);
        extraTitles.push_back(std::move(title));
    }
    currentSubtitle = 0;
}

void cGuiMovie::ClearSubtitles() {
    hasSubtitles = false;
    if (subtitleText) subtitleText->SetTextC("", false);
    subtitleText = nullptr;
    lines.clear();
    DeleteTitleElements();
    extraTitles.clear();
}

void cGuiMovie::UpdateSubtitles() {
    if (!hasSubtitles || !player) return;
    const float t = player->GetRealtimeSeconds();
    if (currentSubtitle < lines.size() && t > lines[currentSubtitle].end) {
        if (subtitleText) subtitleText->SetTextC("", false);
        ++currentSubtitle;
    }
    if (currentSubtitle < lines.size() && t >= lines[currentSubtitle].start && subtitleText) {
        const SubtitleLine& line = lines[currentSubtitle];
        const cMovieSettings* settings = GetMoviePlayer();
        const bool optionOff = !(settings && settings->subtitles);
        const bool hidden = (!line.always && optionOff) || (line.notInEnglish && LanguageIsEnglish());
        if (hidden)
            subtitleText->SetTextC("", false);
        else
            subtitleText->SetText(line.text, true);
    }
    const std::unordered_set<const cGuiElement*> live = LiveTitleElements();
    for (ExtraTitle& title : extraTitles) {
        if (!title.element || !live.count(title.element)) continue;
        const bool visible = title.start < t && t < title.end;
        title.element->SetVisible(visible);
        if (!visible) continue;
        float alpha = 1.0f;
        if (t < title.start + kTitleFade) alpha = (t - title.start) * 0.5f;
        if (title.end < t + kTitleFade) alpha = (title.end - t) * 0.5f;
        cVector4 colour = title.element->GetColor();
        title.element->SetColor(colour.x, colour.y, colour.z, alpha);
    }
}
