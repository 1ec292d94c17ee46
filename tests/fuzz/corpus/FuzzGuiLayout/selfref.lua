local t = { Size = { 1, 1 } }
t.Loop_Group = t
GuiScreen = { Top_Group = t, Odd_Icon = { Pos = "x", Size = { nil, 2 }, Color = 7 } }
