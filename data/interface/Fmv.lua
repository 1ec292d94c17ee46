-- The full-screen movie screen: one movie over the whole screen, above the other screens and the
-- lists' highlight frames (900), which showed through it at the same priority. The movie's
-- subtitles go into the text beside it that fits the display: a 4:3 line, or a wider one that
-- reaches into a wide display's side strips. A movie's extra titles are copies of that text.

-- A subtitle line at the bottom of the picture, as wide as the 4:3 picture or the wide screen.
local function Subtitles(width)
	return {
		Pos = { 0.5, 0.86, -20 },
		Size = { width, 0.1 },
		Pivot = { 0.5, 0 },
		Font = DefaultFont,
		Align = "Center",
		Multiline = true,
		Color = White,
		DefaultShadow = 0,
	}
end

GuiScreen = {
	Priority = 910,
	RenderOrder = 91,

	-- Black behind the movie across a wide display's side strips too: the screen below does not
	-- show beside a 4:3 movie.
	Backdrop_Icon = {
		Pos = { -0.5, 0, 0 },
		Size = { 2, 1 },
		Color = { 0, 0, 0, 1 },
		States = { { Texture = "common/white" } },
	},

	Fmv_Movie = {
		Pos = { 0, 0, -10 },
		Size = { 1, 1 },
	},

	SubtitlesNormal_Text = Subtitles(0.84),
	SubtitlesWideScreen_Text = Subtitles(1.1),
}
