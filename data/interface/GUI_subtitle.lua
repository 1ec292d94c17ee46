-- The subtitle pane at the bottom of the screen: the line in a dark frame, and the speaker's
-- picture left of it.
local Square = { { Texture = "common/white" } }

-- The speakers' marks by number (0: none): a round mark beside the line, not a picture.
local Speakers = {}
for speaker = 0, 15 do
	Speakers[speaker + 1] = { Texture = speaker == 0 and "common/transparent" or "common/circle" }
end

GuiScreen = {
	Priority = 880,
	RenderOrder = 88,
	Visible = false,

	textbox_main_Group = {
		Pos = { 0.5, 0.82, 0 },
		Size = { 0.7, 0.08 },
		Visible = false,

		-- Placed by the middle of its top: the code sizes it to the line, which is centred, and
		-- puts the speaker's mark left of it.
		textbox_main_FrameBox = {
			Pos = { 0, 0, -5 },
			Size = { 0.7, 0.06 },
			Pivot = { 0.5, 0 },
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
		-- Placed by its right edge, which the code puts at the line's start.
		textbox_main_Icon = {
			Pos = { -0.4, 0, -21 },
			Size = { 0.03, 0.04 },
			Pivot = { 1, 0 },
			Color = { 1, 0.85, 0.4, 1 },
			States = Speakers,
		},
	},
}
