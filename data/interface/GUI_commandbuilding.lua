-- The command-building screen's layout: a framed panel at the left of the view, the building's
-- name over three lines of its standing (level, installations, holder).
local function Line(y, colour, text)
	return {
		Pos = { 0.012, y, -10 },
		Size = { 0.236, 0.03 },
		Font = DefaultFont,
		Align = "Left",
		Multiline = false,
		Color = colour,
		DefaultShadow = 0,
		DefaultText = text,
	}
end

GuiScreen = {
	Priority = 400,
	RenderOrder = 40,

	commandbuilding_FrameBox = {
		Pos = { 0.02, 0.36, -5 },
		Size = { 0.26, 0.16 },
		Color = { 0.12, 0.18, 0.3, 0.9 },
		HasTexture = true,
		FrameSizesX = { 0.0167, 0.0167 },
		FrameSizesY = { 0.0222, 0.0222 },
		States = { { Texture = "common/frame" } },
		WideScreenAlign = "Left",

		Title_Text = Line(0.012, Highlight, "units.commandbuilding"),
		Level_Text = Line(0.05, White, "ingame.cb_level"),
		Installations_Text = Line(0.084, White, "ingame.cb_installations"),
		Holder_Text = Line(0.118, White, "ingame.cb_ours"),
	},
}
