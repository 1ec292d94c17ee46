-- The tactical map's overlay: the templates the map copies for every marker (highlight and target
-- frames, the radio flash, the popup frame and its parts, icon rows) inside "All_Group", the filter
-- panel with its item template and the filter's name, and the map's frame corner. The map's own
-- scene (sea, islands, unit models) lies under it.
local Square = { { Texture = "common/white" } }
local Ring = { { Texture = "common/ring" } }
-- n plain frames: the icons whose frame number carries their meaning (filters, failures).
local function Frames(n)
	local frames = {}
	for i = 1, n do
		frames[i] = { Texture = "common/white" }
	end
	return frames
end
local Label = {
	Font = DefaultFont,
	Multiline = false,
	Color = White,
	DefaultShadow = 0,
	DefaultText = "",
}
local Template = { Pos = { 0, 0, -12 }, Size = { 0.03, 0.04 }, Visible = false }

GuiScreen = {
	Priority = 450,
	RenderOrder = 45,

	All_Group = {
		Pos = { 0, 0, 0 },
		Size = { 1, 1 },

		PlayerNameTemplate_Text = With(Label, { Pos = { 0, 0, 110 }, Size = { 0.2, 0.03 }, Visible = false }),
		PlayerTalkingTemplate_Icon = With(Template, { States = Square }),
		radio_Icon = With(Template, { Size = { 0.05, 0.0667 }, Color = { 0.4, 1, 0.5, 1 }, States = Ring }),
		actunit_Icon = With(Template, { Size = { 0.05, 0.0667 }, States = Ring }),
		PupTemplate_Icon = With(Template, { Size = { 0.025, 0.0333 },
			States = { { Texture = "common/leader" }, { Texture = "common/leader" } } }),
		unit_name_Text = With(Label, { Pos = { 0, 0, -13 }, Size = { 0.2, 0.03 }, Visible = false }),
		WarningTemplate_Icon = With(Template, { Size = { 0.025, 0.0333 }, Color = { 1, 0.4, 0.2, 1 }, States = Frames(10) }),
		HealthTemplate_Icon = With(Template, { Size = { 0.1, 0.01 }, Color = { 0.392, 0.910, 0.145, 1 }, States = Square }),
		HealthTemplate2_Icon = With(Template, { Size = { 0.1, 0.01 }, Color = { 0.2, 0.2, 0.2, 1 }, States = Square }),
		JapCaptureTemplate_Icon = With(Template, { Size = { 0.1, 0.01 }, Color = { 1, 0.2, 0.15, 1 }, States = Square }),
		USCaptureTemplate_Icon = With(Template, { Size = { 0.1, 0.01 }, Color = { 0.25, 0.45, 1, 1 }, States = Square }),
		-- The ends of the distance's measuring line, either side of its text.
		distance_A_Icon = With(Template, { Size = { 0.01, 0.0133 }, States = { { Texture = "common/arrow_left" } } }),
		distance_B_Icon = With(Template, { Size = { 0.01, 0.0133 }, States = { { Texture = "common/arrow_right" } } }),
		map_corner_Icon = With(Template, { Size = { 0.02, 0.0267 }, States = Square }),
		popup_FrameBox = {
			Pos = { 0, 0, -12 },
			Size = { 0.2, 0.1 },
			Visible = false,
			Color = { 0.1, 0.15, 0.2, 0.85 },
			FrameSizesX = { 0.0167, 0.0167 },
			FrameSizesY = { 0.0222, 0.0222 },
			States = { { Texture = "common/frame" } },
		},
		select_Icon = With(Template, { Size = { 0.04, 0.0533 }, Color = { 1, 1, 1, 0.75 }, States = Ring }),
		target_Icon = With(Template, { Size = { 0.04, 0.0533 }, Color = { 1, 0.3, 0.2, 0.75 }, States = Ring }),
		mission_HL_Icon = With(Template, { Size = { 0.04, 0.0533 }, Color = { 1, 0.85, 0.3, 0.45 }, States = Square }),
		filter_panel_Icon = {
			Pos = { 0.39, 0.9, -5 },
			Size = { 0.22, 0.06 },
			Color = { 0, 0, 0, 0.5 },
			States = Square,
		},
		-- Frames: no filter (every unit), health, capture, power-ups, failures.
		filter_item_Icon = With(Template, { Pos = { 0.39, 0.9, -10 }, Size = { 0.034, 0.045 }, States = {
			{ Texture = "common/order_move" }, { Texture = "common/boat" }, { Texture = "common/flag" },
			{ Texture = "common/leader" }, { Texture = "common/lock" } } }),
		filter_panel2_Icon = {
			Pos = { 0.35, 0.83, -5 },
			Size = { 0.3, 0.05 },
			Color = { 0, 0, 0, 0.5 },
			States = Square,
		},
		filter_Text = With(Label, { Pos = { 0.36, 0.835, -15 }, Size = { 0.28, 0.04 }, Align = "Center",
			DefaultText = "ingame.filters_nofilter" }),
	},
}
