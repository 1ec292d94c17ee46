Weathers = {
  { UniqueID = 1.5, SubScenes = { { ID = "A" } } },
  { UniqueID = "1001", SubScenes = "none" },
  { UniqueID = 2147483648 },
  { UniqueID = -7, SubScenes = { 5, { ID = {}, Text = 12 }, nil, { ID = "after the gap" } } },
  "not a table",
  { UniqueID = 3, SubScenes = { { ID = string.rep("x", 5000), Text = "t" } } },
}
