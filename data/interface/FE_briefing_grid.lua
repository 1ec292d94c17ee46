-- The grid behind the briefing's picture and texts, shown while the briefing is.
local Line = { { Texture = "common/white" } }
local Grid = { Color = { 0.3, 0.45, 0.75, 0.18 }, States = Line }

GuiScreen = {
	Priority = 505,
	RenderOrder = 50,

	Grid_Group = {
		Pos = { 0.05, 0.12, -2 },
		Size = { 0.9, 0.76 },
		row1_Icon = With(Grid, { Pos = { 0, 0.19, -2 }, Size = { 0.9, 0.002 } }),
		row2_Icon = With(Grid, { Pos = { 0, 0.38, -2 }, Size = { 0.9, 0.002 } }),
		row3_Icon = With(Grid, { Pos = { 0, 0.57, -2 }, Size = { 0.9, 0.002 } }),
		col1_Icon = With(Grid, { Pos = { 0.3, 0, -2 }, Size = { 0.002, 0.76 } }),
		col2_Icon = With(Grid, { Pos = { 0.6, 0, -2 }, Size = { 0.002, 0.76 } }),
	},
}
