-- The unit panel in the bottom left corner: the shown unit's name, its side's flag, two health bars
-- in a dark track that frames them (the healthy bar in front: the damage bar shows only between a
-- ship's predicted health and its health), the current order's icon and the payload's icon.
local Square = { { Texture = "common/white" } }

-- The class pictures by frame (frame 3: nothing to show).
local ClassFrames = ClassIconStates()

GuiScreen = {
	Priority = 500,
	RenderOrder = 50,

	unit_name_Text = {
		Pos = { 0.024, 0.855, -20 },
		Size = { 0.3, 0.04 },
		WideScreenAlign = "Left",
		Font = DefaultFont,
		Multiline = false,
		Color = White,
		DefaultShadow = 0,
		DefaultText = "",
	},
	FlagUS_Icon = {
		Pos = { 0.03, 0.905, -20 },
		Size = { 0.036, 0.036 },
		WideScreenAlign = "Left",
		Color = { 0.25, 0.45, 1, 1 },
		Visible = false,
		States = { { Texture = "common/flag" } },
	},
	FlagJP_Icon = {
		Pos = { 0.03, 0.905, -20 },
		Size = { 0.036, 0.036 },
		WideScreenAlign = "Left",
		Color = { 1, 0.2, 0.15, 1 },
		Visible = false,
		States = { { Texture = "common/flag" } },
	},
	unit_HP_track_Icon = {
		Pos = { 0.072, 0.911, -10 },
		Size = { 0.206, 0.026 },
		WideScreenAlign = "Left",
		Color = { 0.25, 0.25, 0.25, 1 },
		States = Square,
	},
	unit_HP_damage_Icon = {
		Pos = { 0.075, 0.915, -12 },
		Size = { 0.2, 0.018 },
		WideScreenAlign = "Left",
		Color = { 1, 0.55, 0.1, 1 },
		States = Square,
	},
	unit_HP_healthy_Icon = {
		Pos = { 0.075, 0.915, -14 },
		Size = { 0.2, 0.018 },
		WideScreenAlign = "Left",
		Color = { 0.2, 0.85, 0.25, 1 },
		States = Square,
	},
	-- Frames: 0 no order, 1 moving, 2 cruising (or in the gunner's seat), 3 attacking, 4 landing.
	unit_command_Icon = {
		Pos = { 0.29, 0.9, -20 },
		Size = { 0.036, 0.048 },
		WideScreenAlign = "Left",
		Color = { 1, 1, 1, 0.9 },
		States = {
			{ Texture = "common/transparent" },
			{ Texture = "common/order_move" },
			{ Texture = "common/order_cruise" },
			{ Texture = "common/order_attack" },
			{ Texture = "common/order_land" },
		},
	},
	-- Frames: the support manager's class icons; 0 a command building, 3 nothing to show.
	unit_payload_Icon = {
		Pos = { 0.335, 0.9, -20 },
		Size = { 0.036, 0.048 },
		WideScreenAlign = "Left",
		Color = { 0.85, 0.85, 0.6, 0.9 },
		States = ClassFrames,
	},
}
