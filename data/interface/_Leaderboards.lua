-- The leaderboards screen (under the backgrounds' title "Leaderboards"): the board's title and the
-- way it is read at the top, a table of 17 rows (rank, name, score) on a dark panel, and a status
-- line under it. The screen fills the texts and colours the player's own row.
local Cell = {
	Size = { 0.2, 0.028 },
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

	-- Inside the menu frame of the backgrounds, under their title.
	Board_Text = With(Cell, { Pos = { 0.1, 0.215, -10 }, Size = { 0.5, 0.04 } }),
	Mode_Text = With(Cell, { Pos = { 0.64, 0.215, -10 }, Size = { 0.26, 0.04 } }),
	Panel_Icon = {
		Pos = { 0.08, 0.265, -8 },
		Size = { 0.84, 0.545 },
		Color = { 0.05, 0.08, 0.14, 0.7 },
		States = { { Texture = "common/white" } },
	},
	Head_Rank_Text = With(Cell, { Pos = { 0.1, 0.275, -10 }, Size = { 0.1, 0.028 } }),
	Head_Name_Text = With(Cell, { Pos = { 0.22, 0.275, -10 }, Size = { 0.48, 0.028 } }),
	Head_Score_Text = With(Cell, { Pos = { 0.74, 0.275, -10 }, Size = { 0.16, 0.028 } }),
	Status_Text = With(Cell, { Pos = { 0.1, 0.815, -10 }, Size = { 0.8, 0.028 } }),
}

-- The rows, one under the other below the column heads.
for row = 1, 17 do
	local y = 0.31 + (row - 1) * 0.028
	GuiScreen["Row" .. row .. "_Rank_Text"] = With(Cell, { Pos = { 0.1, y, -10 }, Size = { 0.1, 0.028 } })
	GuiScreen["Row" .. row .. "_Name_Text"] = With(Cell, { Pos = { 0.22, y, -10 }, Size = { 0.48, 0.028 } })
	GuiScreen["Row" .. row .. "_Score_Text"] = With(Cell, { Pos = { 0.74, y, -10 }, Size = { 0.16, 0.028 } })
end
