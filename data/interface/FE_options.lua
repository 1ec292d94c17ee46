-- The options screen's settings page: the list of rows (copies of the four hidden row templates:
-- a text, a value between two arrows, a check box and a slider of nine notches) and the frame
-- behind it.
local Square = { { Texture = "common/white" } }
local ThreeStates = { { Texture = "common/white" }, { Texture = "common/white" }, { Texture = "common/white" } }
-- A row that cannot be changed now (the language while a scene runs) stays readable, in grey.
local Greyed = { 0.36, 0.38, 0.42, 1 }
local Label = With(PanelLabel, { Pos = { 0, 0, -4 }, Size = { 0.26, 0.035 },
	MISColors = { Normal = Grey, Focus = White, Selected = White, Disabled = Greyed } })
-- Room for the longest value ("Imperial (yd, kn)") before the right arrow.
local Value = With(Label, { Pos = { 0.3, 0, -4 }, Size = { 0.22, 0.035 }, Color = White,
	MISColors = { Normal = White, Focus = White, Selected = White, Disabled = Greyed } })
local Arrow = { Size = { 0.012, 0.025 }, Color = Highlight, States = ThreeStates }
-- A notch past the value (frame 0) is a low stub, one up to it (frame 1) and the value's own (frame
-- 2) stand full height, so the slider reads as a bar up to its value.
local NotchStates = { { Texture = "common/white", Size = { 0.014, 0.006 } }, { Texture = "common/white" },
	{ Texture = "common/white" } }
local Notch = { Size = { 0.014, 0.025 }, Color = Highlight, States = NotchStates }

GuiScreen = {
	Priority = 600,
	RenderOrder = 60,

	New_FrameBox = With(OptionsPanel, { Pos = { 0.1, 0.22, -5 }, Size = { 0.6, 0.6 } }),
	New_Text = With(Label, { Pos = { 0.12, 0.2, -6 }, Visible = false }),

	Settings_Listbox = {
		Pos = { 0.12, 0.25, -10 },
		Size = { 0.55, 0.55 },
		AutoControl = true,
		-- Rows follow each other without a gap: the display page's fifteen rows fit the panel.
		LineDistance = 0,
		NewHighlightIndex = 9,

		text_Group = { Pos = { 0, 0, -2 }, Size = { 0.55, 0.038 }, Visible = false, main_Text = Label },
		toggle_text_Group = {
			Pos = { 0, 0, -2 },
			Size = { 0.55, 0.038 },
			Visible = false,
			main_Text = Label,
			var_Text = Value,
			arrow_left_Icon = With(Arrow, { Pos = { 0.28, 0.005, -4 }, States = ArrowStates("left", 3) }),
			arrow_right_Icon = With(Arrow, { Pos = { 0.53, 0.005, -4 }, States = ArrowStates("right", 3) }),
		},
		toggle_chkbox_Group = {
			Pos = { 0, 0, -2 },
			Size = { 0.55, 0.038 },
			Visible = false,
			main_Text = Label,
			var_Icon = { Pos = { 0.3, 0.005, -4 }, Size = { 0.014, 0.025 }, Color = White, States = ThreeStates },
		},
		slider_Group = {
			Pos = { 0, 0, -2 },
			Size = { 0.55, 0.038 },
			Visible = false,
			main_Text = Label,
			arrow_left_Icon = With(Arrow, { Pos = { 0.28, 0.005, -4 }, States = ArrowStates("left", 3) }),
			arrow_right_Icon = With(Arrow, { Pos = { 0.53, 0.005, -4 }, States = ArrowStates("right", 3) }),
			dodgeListboxAutoControl_Group = {
				Pos = { 0.3, 0.005, -4 },
				Size = { 0.16, 0.025 },
				slider01_Icon = With(Notch, { Pos = { 0.0, 0, -4 } }),
				slider02_Icon = With(Notch, { Pos = { 0.018, 0, -4 } }),
				slider03_Icon = With(Notch, { Pos = { 0.036, 0, -4 } }),
				slider04_Icon = With(Notch, { Pos = { 0.054, 0, -4 } }),
				slider05_Icon = With(Notch, { Pos = { 0.072, 0, -4 } }),
				slider06_Icon = With(Notch, { Pos = { 0.09, 0, -4 } }),
				slider07_Icon = With(Notch, { Pos = { 0.108, 0, -4 } }),
				slider08_Icon = With(Notch, { Pos = { 0.126, 0, -4 } }),
				slider09_Icon = With(Notch, { Pos = { 0.144, 0, -4 } }),
			},
		},
	},
}
