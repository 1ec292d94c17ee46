-- The subtitle pane at the bottom of the screen: the line in a dark frame, and the speaker's
-- picture left of it.
local Square = { { Texture = "common/white" } }

-- The speakers' pictures by number (0: none).
local Speakers = {}
for speaker = 0, 15 do
	Speakers[speaker + 1] = { Texture = speaker == 0 and "common/transparent" or "common/white" }
end

GuiScreen = {
	Priority = 880,
	RenderOrder = 88,
	Visible = false,

	textbox_main_Group = {
		Pos = { 0.5, 0.82, 0 },
		Size = { 0.7, 0.08 },
		Visible = false,

		textbox_main_FrameBox = {
			Pos = { -0.35, 0, -5 },
			Size = { 0.7, 0.06 },
			Color = { 0, 0, 0, 0.55 },
			States = Square,
			-- No border pieces: the box stays its size.
			FrameSizesX = { 0, 0 },
			FrameSizesY = { 0, 0 },
		},
		textbox_main_Text = {
			Pos = { -0.33, 0.012, -20 },
			Size = { 0.66, 0.04 },
			Font = DefaultFont,
			Align = "Center",
			Multiline = true,
			Color = { 1, 1, 1, 1 },
			DefaultShadow = 0,
			DefaultText = "",
		},
		textbox_main_Icon = {
			Pos = { -0.4, 0, -21 },
			Size = { 0.045, 0.06 },
			Color = { 1, 1, 1, 1 },
			States = Speakers,
		},
	},
}
