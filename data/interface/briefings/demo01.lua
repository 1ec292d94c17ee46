-- The first training mission's briefing: its objectives marked on the island's picture, in a
-- variant for each game mode (all alike in the demo).
local Text = {
	Font = DefaultFont,
	Multiline = true,
	Color = Grey,
	DefaultShadow = 0,
	DefaultText = "",
}
-- An objective: its frame and its text, which only the emphasised objective shows.
local function Objective(y, key)
	return {
		Pos = { 0.08, y, -5 },
		Size = { 0.34, 0.1 },
		Visible = false,
		frame_Icon = { Pos = { 0, 0, -5 }, Size = { 0.34, 0.1 }, Color = { 0.08, 0.12, 0.22, 0.85 },
			States = { { Texture = "common/white" } } },
		Text = With(Text, { Pos = { 0.01, 0.01, -6 }, Size = { 0.32, 0.08 }, Color = White, DefaultText = key }),
	}
end
-- The mark on the chart that goes with an objective.
local function Marker(x, y)
	return {
		Pos = { x, y, -7 },
		Size = { 0.03, 0.03 },
		Visible = false,
		mark_Icon = { Pos = { 0, 0, -7 }, Size = { 0.03, 0.03 }, Color = { 1, 0.85, 0.3, 1 },
			States = { { Texture = "common/white" } } },
	}
end
-- One game mode's variant: the island's picture with the mission's name, the three primary
-- objectives (the escort, the road convoy, the headquarters) and the secondary one (the raider).
local function Mode()
	return {
		Pos = { 0, 0, 0 },
		Size = { 1, 1 },
		Visible = false,
		BG_01_Group = {
			Pos = { 0.45, 0.14, -5 },
			Size = { 0.48, 0.42 },
			picture_Icon = { Pos = { 0, 0, -5 }, Size = { 0.48, 0.42 }, Color = { 1, 1, 1, 1 },
				States = { { Texture = "missions/demo01.dds" } } },
			title_Text = With(Text, { Pos = { 0.02, 0.02, -6 }, Size = { 0.44, 0.05 }, FontScale = 1.4,
				Color = Highlight, DefaultText = "FE.mission_demo01" }),
		},
		["1_pri_objective_Group"] = Objective(0.14, "demo01.obj_escort"),
		["1_pri_Group"] = Marker(0.53, 0.485),
		["2_pri_objective_Group"] = Objective(0.26, "demo01.obj_convoy"),
		["2_pri_Group"] = Marker(0.73, 0.36),
		["3_pri_objective_Group"] = Objective(0.38, "demo01.obj_hq"),
		["3_pri_Group"] = Marker(0.565, 0.375),
		["1_sec_objective_Group"] = Objective(0.50, "demo01.obj_raider"),
		["1_sec_Group"] = Marker(0.73, 0.21),
	}
end

GuiScreen = {
	Priority = 510,
	RenderOrder = 51,

	Duel_Group = Mode(),
	Escort_Group = Mode(),
	Siege_Group = Mode(),
	Competitive_Group = Mode(),
	Island_Capture_Group = Mode(),
}
