troops = {
  {Type = "Soldier", ClassName = "Rifleman", Weight = 1, MaxEntity = 12, MininRow = 2, MaxinRow = 3,
   AnimRun = {"run"}, AnimDie = {"die"}, FakeEffects = {{ExplosionEfx = 154, Radius = 6}, {}}},
  {Type = "soldier", ClassName = "Sailor", Defence = true},
  {Type = "Vehicle", ClassId = 35},
}
flotsam = {topBox = {minCorner = {x = -200, y = 0, z = 380}, maxCorner = {x = 200, y = 2, z = 620}},
  buoyClassNames = {"BuoyRed", "NeutralBuoy"}, buoyTypeWeights = {2, 1}, buoyGap = 40, buoyDev = 12,
  tempID = "demo_flotsam"}
anim = {AnimClassName = "HarbourFlag", Position = {x = 20, y = 52, z = -30}, tempID = "demo_flag"}
