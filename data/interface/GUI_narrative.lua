-- The mission's captions: a title in a dark frame across the upper middle of the screen.
local Square = { { Texture = "common/white" } }

GuiScreen = {
	Priority = 870,
	RenderOrder = 87,

	MissionInfoTitle_Group = {
		Pos = { 0.5, 0.18, 0 },
		Size = { 0.6, 0.08 },
		Visible = false,

		textbox_obj_FrameBox = {
			Pos = { -0.3, 0, -5 },
			Size = { 0.6, 0.06 },
			Color = { 0, 0, 0, 0.55 },
			States = Square,
			-- No border pieces: the box stays its Size, clear of the countdown above it.
			FrameSizesX = { 0, 0 },
			FrameSizesY = { 0, 0 },
		},
		textbox_obj_Text = {
			Pos = { -0.28, 0.012, -20 },
			Size = { 0.56, 0.04 },
			Font = DefaultFont,
			Align = "Center",
			Multiline = false,
			Color = { 1, 1, 1, 1 },
			DefaultShadow = 0,
			DefaultText = "",
		},
	},
}
