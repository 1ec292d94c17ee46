#include "screens/Fmv.h"

#include "gui/core/GuiLayer.h"
#include "gui/core/GuiManager.h"
#include "gui/elements/GuiMovie.h"
#include "media/InputSetup.h"
#include "media/MoviePlayer.h"

#include <cmath>

std::unique_ptr<GIFmv> g_MovieScreen;

GIFmv::~GIFmv() {
    // The manager may have gone first at shut-down; then the layer went with it.
    cGuiManager* gui = cGuiManager::Instance();
    if (!gui || !layer || gui->FindLayer(kLayer) != layer) return;
    if (cGuiMovie* movie = GetMovieElement()) {
        movie->SetEndHandler(nullptr);
        movie->Stop();
    }
    layer->SetVisible(false);
}

void GIFmv::Create() {
    GInterface::Create();
    Layer();
}

cGuiLayer* GIFmv::Layer() {
    if (layer) return layer;
    layer = GetGuiManager()->GetScreen(kLayer, true, false);
    if (layer) layer->SetVisible(false);
    return layer;
}

cGuiMovie* GIFmv::GetMovieElement() const {
    return layer ? ClassCast<cGuiMovie>(layer->FindChild(kMovieElement)) : nullptr;
}

void GIFmv::Play(const cString& name, float start) {
    movieName = name;
    startTime = start;
    playing = true;
    ended = false;
    skipConfirm = true;
    Layer();
    cGuiMovie* movie = GetMovieElement();
    if (!movie) return;
    if (movie->GetPlayer() && movie->GetPlayer()->IsOpen()) movie->Stop();
    movie->SetMovieName(name, false);
    movie->SetEndHandler([this](cGuiMovie*) {
        ended = true;
        return 0;
    });
    layer->SetVisible(true);
    // Shown already (a movie after a movie): showing again starts nothing, so start it here. A
    // movie that could not open has ended already.
    if (!ended && !(movie->GetPlayer() && movie->GetPlayer()->IsOpen())) movie->Play();
    cMoviePlayer* player = movie->GetPlayer();
    if (!player || !player->IsOpen() || startTime == 0.0f) return;
    const platform::HBINK handle = player->GetMovie();
    if (!handle->FrameRate) return;
    const double length = handle->Frames * static_cast<double>(handle->FrameRateDiv) / handle->FrameRate;
    const double seconds = startTime < 0.0f ? length + startTime : startTime;
    // A start outside the movie (the game's own 1000 s after a mission, or 200 s before the end of
    // a shorter movie) plays it whole rather than not at all.
    if (seconds <= 0.0 || seconds >= length) return;
    // The frame whose time it is, allowing for the start time's single precision.
    player->GotoFrame(static_cast<uint32_t>(std::floor(seconds * handle->FrameRate / handle->FrameRateDiv + 1e-4)));
}

void GIFmv::Stop() {
    playing = false;
    ended = false;
    // No longer to be shown: the screen pass would otherwise show the stopped screen again.
    shouldBeVisible = false;
    if (cGuiMovie* movie = GetMovieElement()) {
        movie->SetEndHandler(nullptr);
        if (movie->GetPlayer() && movie->GetPlayer()->IsOpen()) movie->Stop();
    }
    if (layer) layer->SetVisible(false);
}

void GIFmv::OnShow() {
    if (layer && playing) layer->SetVisible(true);
}

void GIFmv::OnHide() {
    if (layer && !playing) layer->SetVisible(false);
}

void GIFmv::Update(float) {
    if (!playing) return;
    cGuiMovie* movie = GetMovieElement();
    bool done = ended || !movie || !movie->GetPlayer() || !movie->GetPlayer()->IsOpen();
    // The press that started the movie (a library's Enter, seen by this screen in the same frame
    // or the next) does not skip it.
    const bool confirm = MenuConfirmPressed();
    if (skipConfirm) {
        skipConfirm = false;
    } else if (!done && confirm) {
        done = true;
    }
    if (!done) return;
    Stop();
    // The callback may delete or replace this screen: it runs last.
    if (finished) {
        std::function<void()> callback = finished;
        callback();
    }
}
