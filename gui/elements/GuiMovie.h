#pragma once
// The GUI element that shows a movie (kind 10, "Movie" after the last "_" of a layout name): it
// owns a movie player, draws the player's texture on a quad of its own size, plays when it is
// shown and stops when it is hidden, reports the end of the movie to the handler its screen
// installs, and shows the movie's subtitles and extra titles from the ".qks" file beside the movie
// (gui/elements/SubtitleFile.h).
//
// Subtitles go to a text element named "SubtitlesWideScreen_Text" (wide window) or
// "SubtitlesNormal_Text" among the movie element's siblings; each extra title shows in a copy of
// that element placed over the movie. A subtitle file whose text element (or the movie's parent)
// is missing is not read: the movie then plays without subtitles and without extra titles.
//
// Subtitle lines are examined in file order: the current line shows from its start to its end,
// both inclusive, and is cleared at the first update past its end, when the next line may show at
// once; a line that starts before the previous one has ended waits for it. A line shows when its
// `always` is set or the player's subtitle option is on, and never under the language "english"
// (in any case) when `notInEnglish` is set. Extra titles show strictly between their start and
// end, fading in over their first two seconds and out over their last two.
#include "core/String.h"
#include "core/pool/PoolAllocator.h"
#include "gui/core/GuiElement.h"
#include "gui/elements/SubtitleFile.h"
#include "media/MoviePlayer.h"

#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

class cGuiText;

class cGuiMovie : public cGuiElement, public cPooledObject<cGuiMovie, 4> {
    DECLARE_CLASS_INFO()

public:
    using cPooledObject<cGuiMovie, 4>::operator new;
    using cPooledObject<cGuiMovie, 4>::operator delete;
    using EndHandler = std::function<int32_t(cGuiMovie*)>;

    // The box shown while a movie file cannot be opened.
    static constexpr const char* kMissingText =
        "Movie file not found on installed location!\nPlease, Insert 'Vardeck: Orelan' CD in the Drive !";
    static constexpr const char* kMissingCaption = "Error";
    // The height of the quad relative to the element's (the GUI's 4:3 reference).
    static constexpr float kQuadHeight = 0.75f;
    static constexpr const char* kShader = "guidefault.mshd";

    cGuiMovie() : cGuiElement(kGuiMovie) {}
    // Takes only the movie name: no player, handler or subtitles, and the flags false.
    cGuiMovie(const cGuiMovie& other);
    ~cGuiMovie() override;
    cGuiElement* Copy() const override { return new cGuiMovie(*this); }

    void ReadProperties(const cScriptValue& table, int32_t depth) override;
    void WriteProperties(cGuiPropertyWriter& out) const override;
    void OnShowChanged(bool shown) override;
    void Update(float dt) override;
    void SetSize(float w, float h) override;
    void Init() override;
    void Build() override;
    virtual void SetEndHandler(EndHandler handler) { endHandler = std::move(handler); }

    void SetMovieName(const cString& name, bool loop);
    // Starts the movie of MovieName; 0 when the name is empty, the end handler's answer (or 0)
    // when the file cannot be opened and the user cancels, else 1.
    int32_t Play();
    void Stop();
    void Pause(bool pause);
    void Close();
    bool IsPlaying() const;
    void Skip();
    void LoadSubtitles(const cString& movieName);
    void ClearSubtitles();
    void UpdateSubtitles();
    void BindMovieTexture();

    cMoviePlayer* GetPlayer() const { return player.get(); }
    const cString& GetMovieName() const { return movieName; }
    bool IsFullScreen() const { return fullScreen; }
    bool IsLoop() const { return loop; }
    bool HasSubtitles() const { return hasSubtitles; }
    cGuiText* GetSubtitleText() const { return subtitleText; }
    const std::vector<SubtitleLine>& GetSubtitleLines() const { return lines; }
    const std::vector<ExtraTitle>& GetExtraTitles() const { return extraTitles; }
    uint32_t GetCurrentSubtitle() const { return currentSubtitle; }
    // The movie name without its last four characters, with ".qks".
    static cString SubtitleFileName(const cString& movieName);

private:
    void WriteQuad();
    // The elements beside this one, which the living title elements are among.
    std::unordered_set<const cGuiElement*> LiveTitleElements() const;
    void DeleteTitleElements();

    std::unique_ptr<cMoviePlayer> player;
    bool fullScreen = false;
    EndHandler endHandler;
    cString movieName;
    // Names the player cancelled the box for: asked once, they are not asked for again (a
    // carousel that plays its card's movie on every arrow would bring the box back each time).
    std::vector<cString> cancelledNames;
    bool hasSubtitles = false;
    bool loop = false;
    cGuiText* subtitleText = nullptr;
    std::vector<SubtitleLine> lines;
    uint32_t currentSubtitle = 0;
    std::vector<ExtraTitle> extraTitles;
    bool quadBuilt = false;
};
