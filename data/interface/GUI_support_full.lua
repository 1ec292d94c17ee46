-- The support manager: two half-wheels of four items round the middle of the screen (the sources or
-- classes on the right, the units or base slots on the left), the big picture of the highlighted
-- thing in their centre and the minimap of the sources below. The screen clones the item template
-- eight times and turns each clone about the wheel's centre.
local Square = { { Texture = "common/white" } }
local Ring = { { Texture = "common/circle" } }
local Centre = { 0.5, 0.5 }

-- The class and slot pictures by frame (frame 3: an empty position).
local ClassFrames = ClassIconStates()

local Arc = {
	Pos = { 0, 0, -4 },
	Size = { 0.34, 0.4533 },
	Pivot = Centre,
	Texture = "common/circle",
	Color = { 0.9, 0.2, 0.1, 0.4 },
	Value = 0,
	Visible = false,
}

local SmallCircle = {
	Pos = { 0.235, 0, -16 },
	Size = { 0, 0 },
	Visible = false,

	icon_s_Icon = { Pos = { 0, 0, -18 }, Size = { 0.022, 0.0293 }, Pivot = Centre, States = Square },
	circle_s_Icon = { Pos = { 0, 0, -17 }, Size = { 0.03, 0.04 }, Pivot = Centre, Color = { 0.1, 0.15, 0.2, 0.8 }, States = Ring },
	circle_HL_Icon = { Pos = { 0, 0, -19 }, Size = { 0.034, 0.0453 }, Pivot = Centre, Color = Highlight, States = Ring },
}

GuiScreen = {
	Priority = 470,
	RenderOrder = 47,

	sm_close_Group = {
		Pos = { 0.3, 0.08, 0 },
		Size = { 0.4, 0.04 },

		pum_info_Text = {
			Pos = { 0, 0, -20 },
			Size = { 0.4, 0.04 },
			Font = DefaultFont,
			Align = "Center",
			Multiline = false,
			Color = White,
			DefaultShadow = 0,
			DefaultText = "",
			Visible = false,
		},
	},
	circle_full_Section = With(Arc, { Pos = { 0.5, 0.4, -4 } }),
	circle_left_Section = With(Arc, { Pos = { 0.5, 0.4, -4 } }),
	circle_right_Section = With(Arc, { Pos = { 0.5, 0.4, -4 } }),
	center_Group = {
		Pos = { 0.5, 0.4, 0 },
		Size = { 0, 0 },

		nagykep_Icon = {
			Pos = { 0, 0, -8 },
			Size = { 0.12, 0.16 },
			Pivot = Centre,
			Color = { 0.75, 0.8, 0.85, 0.9 },
			-- Where the units come from: a yard, a carrier (until its class picture is known), an
			-- airfield, a yard and an airfield.
			States = { { Texture = "gui/units/base_yard.tga" }, { Texture = "gui/units/base_carrier.tga" },
				{ Texture = "gui/units/base_airfield.tga" }, { Texture = "gui/units/base_yard_airfield.tga" } },
		},
		without_pload_Group = {
			Pos = { 0, 0.1, 0 },
			Size = { 0, 0 },

			without_pload_Icon = { Pos = { 0, 0, -9 }, Size = { 0.05, 0.01 }, Pivot = Centre, Color = Grey, States = Square },
		},
		-- The power-up display's picture of a power-up that brings no unit: the radar sweep, or the
		-- kinds of target it acts on.
		power_up_Group = {
			Pos = { 0, 0, 0 },
			Size = { 0, 0 },
			Visible = false,

			color_Icon = { Pos = { 0, 0, -8 }, Size = { 0.12, 0.16 }, Pivot = Centre, Color = { 0.2, 0.3, 0.4, 0.8 }, States = Ring },
			radar_Icon = { Pos = { 0, 0, -9 }, Size = { 0.08, 0.1067 }, Pivot = Centre, Color = Highlight, Visible = false, States = Ring },
			-- The kinds of target: ships, submarines (their torpedo), planes, command buildings (a flag).
			sipp_Icon = { Pos = { -0.03, -0.03, -10 }, Size = { 0.025, 0.0333 }, Pivot = Centre, States = { { Texture = "common/boat" } } },
			szub_Icon = { Pos = { 0.03, -0.03, -10 }, Size = { 0.025, 0.0333 }, Pivot = Centre, States = { { Texture = "common/torpedo" } } },
			plane_Icon = { Pos = { -0.03, 0.03, -10 }, Size = { 0.025, 0.0333 }, Pivot = Centre, States = { { Texture = "common/plane" } } },
			command_Icon = { Pos = { 0.03, 0.03, -10 }, Size = { 0.025, 0.0333 }, Pivot = Centre, States = { { Texture = "common/flag" } } },
		},
		pload_Group = {
			Pos = { 0, 0.1, 0 },
			Size = { 0, 0 },
			Visible = false,

			icon_L_Icon = {
				Pos = { 0, 0, -9 },
				Size = { 0.04, 0.0533 },
				Pivot = Centre,
				Color = Highlight,
				States = { { Texture = "common/transparent" }, { Texture = "common/white" }, { Texture = "common/white" },
					{ Texture = "common/white" } },
			},
		},
	},
	-- The scroll arrows: up_1 and up_4 of the unit wheel, up_2 and up_3 of the source wheel.
	up_1_Icon = { Pos = { 0.31, 0.16, -6 }, Size = { 0.02, 0.0267 }, Pivot = Centre, Visible = false, States = Square },
	up_4_Icon = { Pos = { 0.31, 0.64, -6 }, Size = { 0.02, 0.0267 }, Pivot = Centre, Visible = false, States = Square },
	up_2_Icon = { Pos = { 0.69, 0.16, -6 }, Size = { 0.02, 0.0267 }, Pivot = Centre, Visible = false, States = Square },
	up_3_Icon = { Pos = { 0.69, 0.64, -6 }, Size = { 0.02, 0.0267 }, Pivot = Centre, Visible = false, States = Square },

	-- One wheel item, turned about the wheel's centre: the item's icon with its number, its ring and
	-- highlight, the two templates of the equipment circles and the four sectors of its ring.
	circle_large_Group = {
		Pos = { 0.5, 0.4, 0 },
		Size = { 0, 0 },

		icon_L_Icon = {
			Pos = { 0.17, 0, -12 },
			Size = { 0.05, 0.0667 },
			Pivot = Centre,
			Color = { 0.85, 0.9, 1, 1 },
			States = ClassFrames,

			number_Text = {
				Pos = { 0.01, 0.045, -13 },
				Size = { 0.03, 0.03 },
				Font = DefaultFont,
				Align = "Center",
				Multiline = false,
				Color = White,
				DefaultShadow = 0,
				DefaultText = "",
				Visible = false,
			},
		},
		circle_L_Icon = { Pos = { 0.17, 0, -11 }, Size = { 0.07, 0.0933 }, Pivot = Centre, Color = { 0.05, 0.1, 0.15, 0.75 }, States = Ring },
		circle_HL_Icon = { Pos = { 0.17, 0, -10 }, Size = { 0.078, 0.104 }, Pivot = Centre, Color = Highlight, Visible = false, States = Ring },
		circle_small_01_Group = SmallCircle,
		circle_small_02_Group = With(SmallCircle, { Pos = { 0.2625, 0.05, -16 } }),
		circle_full_0_Section = With(Arc, { Pos = { 0.17, 0, -10 }, Size = { 0.07, 0.0933 } }),
		circle_full_1_Section = With(Arc, { Pos = { 0.17, 0, -10 }, Size = { 0.07, 0.0933 } }),
		circle_full_2_Section = With(Arc, { Pos = { 0.17, 0, -10 }, Size = { 0.07, 0.0933 } }),
		circle_full_3_Section = With(Arc, { Pos = { 0.17, 0, -10 }, Size = { 0.07, 0.0933 } }),
	},

	-- The minimap of the sources: the radar shot cut to the scene's map area with the markers of the
	-- bases and spawn groups and of the highlighted unit.
	map_Group = {
		Pos = { 0.4, 0.66, 0 },
		Size = { 0.2, 0.2667 },

		minimap_map_Icon = {
			Pos = { 0, 0, -6 },
			Size = { 0.2, 0.2667 },
			Color = { 0.8, 0.9, 1, 0.9 },
			States = Square,

			SpawnThing_Icon = {
				Pos = { 0, 0, -12 },
				Size = { 0.012, 0.016 },
				Pivot = Centre,
				Visible = false,
				States = { { Texture = "common/white" }, { Texture = "common/circle" } },
			},
			Unit_Icon = {
				Pos = { 0, 0, -30 },
				Size = { 0.016, 0.0213 },
				Pivot = Centre,
				Color = Highlight,
				Visible = false,
				States = Ring,
			},
		},
		minimap_FrameBox = {
			Pos = { -0.006, -0.008, -5 },
			Size = { 0.212, 0.2827 },
			Color = { 0.1, 0.15, 0.2, 0.85 },
			FrameSizesX = { 0.01, 0.01 },
			FrameSizesY = { 0.0133, 0.0133 },
			States = { { Texture = "common/frame" } },
		},
		powerup_tip_FrameBox = {
			Pos = { 0.22, 0, -5 },
			Size = { 0.2, 0.1 },
			Color = { 0.1, 0.15, 0.2, 0.85 },
			FrameSizesX = { 0.01, 0.01 },
			FrameSizesY = { 0.0133, 0.0133 },
			Visible = false,
			States = { { Texture = "common/frame" } },
		},
	},
}
