-- The leaderboards screen: the board's title and the way it is read at the top, a table of 17 rows
-- (rank, name, score) on a dark panel, and a status line under it. The screen fills the texts and
-- colours the player's own row.
local Cell = {
	Size = { 0.2, 0.032 },
	Font = DefaultFont,
	FontScale = 1,
	Multiline = false,
	Color = Grey,
	DefaultShadow = 0,
	DefaultText = "",
}

GuiScreen = {
	Priority = 500,
	RenderOrder = 50,

	Panel_Icon = {
		Pos = { 0.1, 0.25, -8 },
		Size = { 0.8, 0.64 },
		Color = { 0.05, 0.08, 0.14, 0.7 },
		States = { { Texture = "common/white" } },
	},
	Title_Text = With(Cell, { Pos = { 0.12, 0.14, -10 }, Size = { 0.76, 0.06 }, FontScale = 2 }),
	Board_Text = With(Cell, { Pos = { 0.12, 0.2, -10 }, Size = { 0.5, 0.04 } }),
	Mode_Text = With(Cell, { Pos = { 0.64, 0.2, -10 }, Size = { 0.26, 0.04 } }),
	Head_Rank_Text = With(Cell, { Pos = { 0.13, 0.26, -10 }, Size = { 0.1, 0.032 } }),
	Head_Name_Text = With(Cell, { Pos = { 0.25, 0.26, -10 }, Size = { 0.45, 0.032 } }),
	Head_Score_Text = With(Cell, { Pos = { 0.72, 0.26, -10 }, Size = { 0.16, 0.032 } }),
	Status_Text = With(Cell, { Pos = { 0.12, 0.9, -10 }, Size = { 0.76, 0.04 } }),
}

-- The rows, one under the other below the column heads.
for row = 1, 17 do
	local y = 0.3 + (row - 1) * 0.034
	GuiScreen["Row" .. row .. "_Rank_Text"] = With(Cell, { Pos = { 0.13, y, -10 }, Size = { 0.1, 0.032 } })
	GuiScreen["Row" .. row .. "_Name_Text"] = With(Cell, { Pos = { 0.25, y, -10 }, Size = { 0.45, 0.032 } })
	GuiScreen["Row" .. row .. "_Score_Text"] = With(Cell, { Pos = { 0.72, y, -10 }, Size = { 0.16, 0.032 } })
end
