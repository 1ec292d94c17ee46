-- The repair cross in the middle of the screen: five fields (hull in the middle, water north, fire
-- east, engine or periscope south, armament west), each with its highlight and symbol, the warnings
-- that pulse on an arm whose damage is critical, and the chosen field's name below.
local Square = { { Texture = "common/white" } }

local function Field(x, y, colour)
	return {
		Pos = { x, y, -20 },
		Size = { 0.06, 0.08 },
		Color = colour,
		States = Square,
	}
end

local function Highlight(x, y)
	return {
		Pos = { x - 0.006, y - 0.008, -15 },
		Size = { 0.072, 0.096 },
		Color = { 1, 1, 1, 1 },
		Visible = false,
		States = Square,
	}
end

local function Warning(x, y)
	return {
		Pos = { x + 0.04, y - 0.01, -25 },
		Size = { 0.02, 0.027 },
		Color = { 1, 0.1, 0.1, 1 },
		Visible = false,
		States = Square,
	}
end

GuiScreen = {
	Priority = 510,
	RenderOrder = 51,
	Visible = false,

	repair_back_Icon = {
		Pos = { 0.37, 0.31, -5 },
		Size = { 0.26, 0.38 },
		Color = { 0.05, 0.08, 0.12, 1 },
		States = Square,
	},
	repair_hl_middle_Icon = Highlight(0.47, 0.46),
	repair_hl_north_Icon = Highlight(0.47, 0.34),
	repair_hl_south_Icon = Highlight(0.47, 0.58),
	repair_hl_west_Icon = Highlight(0.39, 0.46),
	repair_hl_east_Icon = Highlight(0.55, 0.46),
	repair_ikons_body_Icon = Field(0.47, 0.46, { 0.6, 0.6, 0.65, 1 }),
	repair_ikons_water_Icon = Field(0.47, 0.34, { 0.3, 0.6, 1, 1 }),
	repair_ikons_engine_Icon = Field(0.47, 0.58, { 0.7, 0.7, 0.7, 1 }),
	repair_ikons_periscope_Icon = Field(0.47, 0.58, { 0.5, 0.8, 0.6, 1 }),
	repair_ikons_armament_Icon = Field(0.39, 0.46, { 0.85, 0.85, 0.5, 1 }),
	repair_ikons_fire_Icon = Field(0.55, 0.46, { 1, 0.55, 0.1, 1 }),
	repair_warning_north_Icon = Warning(0.47, 0.34),
	repair_warning_south_Icon = Warning(0.47, 0.58),
	repair_warning_west_Icon = Warning(0.39, 0.46),
	repair_warning_east_Icon = Warning(0.55, 0.46),
	repair_Text = {
		Pos = { 0.37, 0.66, -20 },
		Size = { 0.26, 0.04 },
		Font = DefaultFont,
		Align = "Center",
		Multiline = false,
		Color = { 1, 1, 1, 1 },
		DefaultShadow = 0,
		DefaultText = "",
	},
}
