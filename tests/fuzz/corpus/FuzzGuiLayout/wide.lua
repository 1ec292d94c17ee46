GuiScreen = { Wide_Group = { Size = { 1, 1 }, Visible = true } }
for i = 1, 400 do GuiScreen.Wide_Group["C" .. i .. "_Group"] = { Pos = { i, 0, 0 }, Inner_Text = {} } end
