-- The counters screen: the countdown line at the top in the middle, the hit points of the units a
-- mission names at the left and its numbered score displays at the right, each in a dark box. The
-- code fills the texts and places the groups across the screen.
local Square = { { Texture = "common/white" } }
local Back = { 0, 0, 0, 0.6 }
-- A plain box draws no border pieces of its own: without this the frame's default border sizes
-- would grow it well past its Size.
local NoBorder = { 0, 0 }
local Gold = { 1, 0.85, 0.4, 1 }

local function Line(x, y, width, align, colour)
	return {
		Pos = { x, y, -20 },
		Size = { width, 0.03 },
		Font = DefaultFont,
		Align = align,
		Color = colour or { 1, 1, 1, 1 },
		DefaultShadow = 0,
		DefaultText = "",
	}
end

-- The hit-point display: a title and eight rows of name and share.
local HitPoints = {
	Pos = { 0.03, 0.3, 0 },
	Size = { 0.22, 0.3 },
	WideScreenAlign = "Left",
	Visible = false,

	hp_FrameBox = { Pos = { -0.005, -0.005, -5 }, Size = { 0.23, 0.04 }, Color = Back, States = Square, FrameSizesX = NoBorder, FrameSizesY = NoBorder },
	hp_title_Text = Line(0, 0, 0.22, "Left", Gold),
}
for row = 1, 8 do
	HitPoints["hp_name" .. row .. "_Text"] = Line(0, 0.033 * row, 0.16, "Left")
	HitPoints["hp_value" .. row .. "_Text"] = Line(0.16, 0.033 * row, 0.06, "Right")
end

-- A score display: its title, its text and, when it has them, its two values.
local function Score(row)
	return {
		Pos = { 0.75, 0.3 + 0.1 * row, 0 },
		Size = { 0.22, 0.09 },
		WideScreenAlign = "Right",
		Visible = false,

		score_FrameBox = { Pos = { -0.005, -0.005, -5 }, Size = { 0.23, 0.08 }, Color = Back, States = Square, FrameSizesX = NoBorder, FrameSizesY = NoBorder },
		score_title_Text = Line(0, 0, 0.22, "Left", Gold),
		score_text_Text = Line(0, 0.035, 0.16, "Left"),
		score_values_Text = Line(0.16, 0.035, 0.06, "Right"),
	}
end

GuiScreen = {
	Priority = 470,
	RenderOrder = 47,

	-- Placed with its left edge at the countdown's place, 0.45: the box is centred on 0.5. It sits
	-- between the support info panel, which holds the top of the middle down to 0.142, and the
	-- mission's captions from 0.18.
	counters_countdown_Group = {
		Pos = { 0.45, 0.145, 0 },
		Size = { 0.1, 0.032 },
		Visible = false,

		-- Wide enough for a label of some 30 characters on one line ("Headquarters deadline").
		countdown_FrameBox = { Pos = { -0.16, 0, -5 }, Size = { 0.42, 0.032 }, Color = Back, States = Square,
			FrameSizesX = NoBorder, FrameSizesY = NoBorder },
		countdown_label_Text = Line(-0.15, 0.001, 0.31, "Left"),
		countdown_time_Text = Line(0.16, 0.001, 0.09, "Right", Gold),
	},
	counters_hp_Group = HitPoints,
	counters_score1_Group = Score(0),
	counters_score2_Group = Score(1),
	counters_score3_Group = Score(2),
	counters_score4_Group = Score(3),
}
