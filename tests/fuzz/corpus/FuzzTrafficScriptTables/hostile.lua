troops = {
  {Type = "Soldier", ClassName = 5, MaxEntity = -3, MininRow = 1e9, MaxinRow = -1, FakeEffects = "x",
   AnimRun = {1, {}, "run"}, Weight = 0/0},
  {Type = {}, ClassName = "Rifleman"},
  "Soldier",
  {Type = "Vehicle", ClassId = "35"},
}
flotsam = {topBox = {minCorner = {x = 0, z = 0}, maxCorner = {x = 1e30, z = 1e30}},
  buoyClassNames = {"A"}, buoyTypeWeights = {1, 1, 1, 1}, buoyGap = 0, buoyDev = 1/0, tempID = "gap0"}
anim = {AnimClassName = {}, Position = "here", tempID = 7}
