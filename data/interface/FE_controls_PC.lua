-- The keyboard setup's rows of a category inside their clip box: the hidden row templates (a
-- binding with its two slots and their conflict marks, a sensitivity slider of nine notches, an
-- invert toggle between two arrows), the scroll bar beside the box, the frame around the list and
-- the frame that marks the selected slot.
local ThreeStates = WhiteStates(3)
local Label = With(PanelLabel, { Pos = { 0, 0, -4 }, Size = { 0.3, 0.035 } })
local Slot = With(Label, { Size = { 0.2, 0.035 }, Color = White })
local Mark = With(Label, { Pos = { 0, 0, -5 }, Size = { 0.02, 0.035 }, Color = { 1, 0.35, 0.3, 1 }, DefaultText = ".!" })
local Arrow = { Size = { 0.012, 0.025 }, Color = Highlight, States = ThreeStates }
local Notch = { Size = { 0.014, 0.025 }, Color = Highlight, States = ThreeStates }
local Row = { Pos = { 0, 0, -2 }, Size = { 0.75, 0.04 }, Visible = false }
local Frame = OptionsPanel

local Notches = { Pos = { 0.36, 0.005, -4 }, Size = { 0.16, 0.025 } }
for i = 1, 9 do
	Notches["slider0" .. i .. "_Icon"] = With(Notch, { Pos = { 0.018 * (i - 1), 0, -4 } })
end

GuiScreen = {
	Priority = 600,
	RenderOrder = 60,

	listbox_FrameBox = With(Frame, { Pos = { 0.08, 0.22, -5 }, Size = { 0.84, 0.6 } }),
	-- A plain bar, as the list highlights are: a frame's borders are higher than half a row, and
	-- overlapping they drew a brighter band through the slot's text.
	column_FrameBox = With(Frame, { Pos = { 0, 0, -9 }, Size = { 0.2, 0.04 }, Color = { 1, 0.85, 0.3, 0.35 },
		HasTexture = false, FrameSizesX = { 0, 0 }, FrameSizesY = { 0, 0 } }),

	clipbox_Clipbox = {
		Pos = { 0.1, 0.25, -6 },
		Size = { 0.78, 0.54 },

		Settings_Listbox = {
			Pos = { 0, 0, -4 },
			Size = { 0.75, 0.54 },
			AutoControl = true,
			LineDistance = 0.0027778,
			NewHighlightIndex = 9,

			setting_Group = With(Row, {
				main_Text = Label,
				var_1_Text = With(Slot, { Pos = { 0.33, 0, -4 } }),
				var_2_Text = With(Slot, { Pos = { 0.55, 0, -4 } }),
				conflict_1_Group = { Pos = { 0.33, 0, -4 }, Size = { 0.2, 0.035 }, Right_Text = Mark },
				conflict_2_Group = { Pos = { 0.55, 0, -4 }, Size = { 0.2, 0.035 }, Right_Text = Mark },
			}),
			slider_Group = With(Row, {
				main_Text = Label,
				arrow_left_Icon = With(Arrow, { Pos = { 0.34, 0.005, -4 }, States = ArrowStates("left", 3) }),
				arrow_right_Icon = With(Arrow, { Pos = { 0.53, 0.005, -4 }, States = ArrowStates("right", 3) }),
				dodgeListboxAutoControl_Group = Notches,
			}),
			toggle_text_Group = With(Row, {
				main_Text = Label,
				var_Text = With(Slot, { Pos = { 0.36, 0, -4 }, Size = { 0.16, 0.035 } }),
				arrow_left_Icon = With(Arrow, { Pos = { 0.34, 0.005, -4 }, States = ArrowStates("left", 3) }),
				arrow_right_Icon = With(Arrow, { Pos = { 0.53, 0.005, -4 }, States = ArrowStates("right", 3) }),
			}),
		},
	},

	slider_Group = With(ScrollSlider(0.9, 0.27, 0.5), { Visible = false }),
}
