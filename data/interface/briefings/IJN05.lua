-- The briefing every mission shows with "skipBriefings": one layout for every mission and mode,
-- shown as a whole, so its objectives stand at its top level.
local Line = { Font = DefaultFont, Multiline = false, Color = White, DefaultShadow = 0, DefaultText = "" }

GuiScreen = {
	Priority = 510,
	RenderOrder = 51,

	BG_01_Group = {
		Pos = { 0.45, 0.14, -5 },
		Size = { 0.48, 0.06 },
		title_Text = With(Line, { Pos = { 0, 0, -6 }, Size = { 0.48, 0.06 }, FontScale = 1.4, Color = Highlight,
			DefaultText = "FE.briefing_skip_title" }),
	},
	["1_pri_objective_Group"] = { Pos = { 0.08, 0.14, -5 }, Size = { 0.34, 0.06 },
		Text = With(Line, { Pos = { 0, 0, -6 }, Size = { 0.34, 0.06 }, DefaultText = "FE.briefing_skip_pri1" }) },
	["1_pri_Group"] = { Pos = { 0.45, 0.22, -7 }, Size = { 0.03, 0.03 } },
	["2_pri_objective_Group"] = { Pos = { 0.08, 0.22, -5 }, Size = { 0.34, 0.06 },
		Text = With(Line, { Pos = { 0, 0, -6 }, Size = { 0.34, 0.06 }, DefaultText = "FE.briefing_skip_pri2" }) },
	["2_pri_Group"] = { Pos = { 0.45, 0.3, -7 }, Size = { 0.03, 0.03 } },
	["1_sec_objective_Group"] = { Pos = { 0.08, 0.3, -5 }, Size = { 0.34, 0.06 },
		Text = With(Line, { Pos = { 0, 0, -6 }, Size = { 0.34, 0.06 }, DefaultText = "FE.briefing_skip_sec1" }) },
	["1_sec_Group"] = { Pos = { 0.45, 0.38, -7 }, Size = { 0.03, 0.03 } },
}
