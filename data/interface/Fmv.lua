-- The full-screen movie screen: one movie over the whole screen, above the other screens and the
-- lists' highlight frames (900), which showed through it at the same priority. The movie's
-- subtitles go into the text beside it that fits the display: a 4:3 line, or a wider one that
-- reaches into a wide display's side strips. A movie's extra titles are copies of that text.
GuiScreen = {
	Priority = 910,
	RenderOrder = 91,

	Fmv_Movie = {
		Pos = { 0, 0, -10 },
		Size = { 1, 1 },
	},

	SubtitlesNormal_Text = {
		Pos = { 0.5, 0.86, -20 },
		Size = { 0.84, 0.1 },
		Pivot = { 0.5, 0 },
		Font = DefaultFont,
		Align = "Center",
		Multiline = true,
		Color = White,
		DefaultShadow = 0,
	},

	SubtitlesWideScreen_Text = {
		Pos = { 0.5, 0.86, -20 },
		Size = { 1.1, 0.1 },
		Pivot = { 0.5, 0 },
		Font = DefaultFont,
		Align = "Center",
		Multiline = true,
		Color = White,
		DefaultShadow = 0,
	},
}
