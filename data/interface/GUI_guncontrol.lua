-- The gun sight: the crosshair at the screen's centre, the marks of the player's hits round it
-- (white for a hit, red for a kill), and the lines of the weapon and its state, the range under the
-- crosshair, the locked target and the message of a destroyed unit.
local Bar = { { Texture = "common/white" } }
local Cross = { 0.9, 1, 0.85, 0.9 }
local Hit = { 1, 1, 1, 1 }
local Kill = { 1, 0.2, 0.1, 1 }

GuiScreen = {
	Priority = 480,
	RenderOrder = 48,

	gc_cross_left_Icon = { Pos = { 0.47, 0.4985, -5 }, Size = { 0.022, 0.003 }, Color = Cross, States = Bar },
	gc_cross_right_Icon = { Pos = { 0.508, 0.4985, -5 }, Size = { 0.022, 0.003 }, Color = Cross, States = Bar },
	gc_cross_top_Icon = { Pos = { 0.4992, 0.46, -5 }, Size = { 0.0016, 0.032 }, Color = Cross, States = Bar },
	gc_cross_bottom_Icon = { Pos = { 0.4992, 0.508, -5 }, Size = { 0.0016, 0.032 }, Color = Cross, States = Bar },

	gc_hit_1_Icon = { Pos = { 0.485, 0.475, -5 }, Size = { 0.008, 0.012 }, Color = Hit, Visible = false, States = Bar },
	gc_hit_2_Icon = { Pos = { 0.507, 0.475, -5 }, Size = { 0.008, 0.012 }, Color = Hit, Visible = false, States = Bar },
	gc_hit_3_Icon = { Pos = { 0.485, 0.513, -5 }, Size = { 0.008, 0.012 }, Color = Hit, Visible = false, States = Bar },
	gc_hit_4_Icon = { Pos = { 0.507, 0.513, -5 }, Size = { 0.008, 0.012 }, Color = Hit, Visible = false, States = Bar },

	gc_kill_1_Icon = { Pos = { 0.478, 0.462, -5 }, Size = { 0.012, 0.02 }, Color = Kill, Visible = false, States = Bar },
	gc_kill_2_Icon = { Pos = { 0.51, 0.462, -5 }, Size = { 0.012, 0.02 }, Color = Kill, Visible = false, States = Bar },
	gc_kill_3_Icon = { Pos = { 0.478, 0.518, -5 }, Size = { 0.012, 0.02 }, Color = Kill, Visible = false, States = Bar },
	gc_kill_4_Icon = { Pos = { 0.51, 0.518, -5 }, Size = { 0.012, 0.02 }, Color = Kill, Visible = false, States = Bar },

	gc_weapon_Text = {
		Pos = { 0.53, 0.54, -5 },
		Size = { 0.4, 0.04 },
		Font = DefaultFont,
		Multiline = false,
		Color = { 0.9, 1, 0.85, 1 },
		DefaultShadow = 1,
	},
	gc_range_Text = {
		Pos = { 0.53, 0.575, -5 },
		Size = { 0.4, 0.04 },
		Font = DefaultFont,
		Multiline = false,
		Color = { 0.9, 1, 0.85, 1 },
		DefaultShadow = 1,
	},
	gc_target_Text = {
		Pos = { 0.53, 0.42, -5 },
		Size = { 0.4, 0.04 },
		Font = DefaultFont,
		Multiline = false,
		Color = { 1, 0.75, 0.3, 1 },
		DefaultShadow = 1,
	},
	-- Under the crosshair's lines: the top of the middle holds the support panel, the countdown
	-- and the mission's captions.
	gc_message_Text = {
		Pos = { 0.3, 0.64, -5 },
		Size = { 0.4, 0.05 },
		Font = DefaultFont,
		Multiline = false,
		Align = "Center",
		Color = { 1, 0.9, 0.5, 1 },
		DefaultShadow = 1,
	},
}
