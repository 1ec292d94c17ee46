local t = { Size = { } }
t.LoProgop_Group = t
GuiScreen = { Top_Group = t, Odd_Icon = { Pos = "x", Size = { nil, 1 }, Col, 1 } }
t.Loop_Group = t
GuiScreen = { Top_Group = t, Odd_Icon = { Pos = "x", Size = { nil, 0 }, Color = 7 } }
