-- The power-up display's name tile at the top of the screen: the selected power-up's name on a tile
-- that grows out of its left cap and ends in the right cap. While the display is closed the caps
-- stay as the small sign that power-ups are held.
local Square = { { Texture = "common/white" } }
local Ring = { { Texture = "common/circle" } }

GuiScreen = {
	Priority = 476,
	RenderOrder = 48,

	-- Left of the middle of the top, which holds the countdown and the command points: the display
	-- moves the whole layout 0.3 left while it is open (to the top left, under the frame-rate line)
	-- and 0.1 or 0.25 while it is closed.
	New_Group = {
		Pos = { 0.33, 0.06, 0 },
		Size = { 0, 0 },

		empty_circle_Icon = { Pos = { 0, 0, -12 }, Size = { 0.03, 0.04 }, Color = { 0.1, 0.15, 0.2, 0.85 }, States = Ring },
		tile_Icon = { Pos = { 0.015, 0, -11 }, Size = { 0.1, 0.04 }, Color = { 0.1, 0.15, 0.2, 0.85 }, States = Square },
		right_circle_Icon = { Pos = { 0.015, 0, -12 }, Size = { 0.03, 0.04 }, Color = Highlight, States = Ring },
		-- Centred on its position: the display puts it half the name's width left of the right
		-- cap, in the middle of the tile.
		text_Text = {
			Pos = { 0.02, 0.005, -20 },
			Size = { 0, 0.03 },
			Font = DefaultFont,
			Align = "Center",
			Multiline = false,
			Color = White,
			DefaultShadow = 0,
			DefaultText = "",
			Visible = false,
		},
	},
}
