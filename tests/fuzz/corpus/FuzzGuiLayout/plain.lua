GuiScreen = {
  Pos = { 0, 0, 0 }, Size = { 1, 1 },
  Title_Text = { Pos = { 0.5, 0.1, 0 }, Size = { 0.6, 0.1 }, Pivot = { 0.5, 0.5 }, Text = "menu.title" },
  List_Group = { Pos = { 0.1, 0.2, 0 }, Size = { 0.8, 0.6 },
    Row_Group = { Size = { 1, 0.1 }, Name_Text = { Text = "row" }, Pick_Button = { Size = { 0.2, 1 } } } },
  Back_Button = { Pos = { 0.1, 0.9, 0 }, Size = { 0.2, 0.05 }, WideScreenAlign = "left" },
}
