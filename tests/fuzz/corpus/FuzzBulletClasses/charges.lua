Bullets = {
  [1] = {Type = "DepthCharge", Name = "Charge", V0 = 12, V0RandomFactor = 0.1, DiveSpeed = 3,
         DiveMinDepth = 20, DiveMaxDepth = 60, MaxWaterHitVel = 40, MaxFall = 60,
         Blast = {BlastRange = 25, BlastDamageMin = 250, BlastDamageMax = 350}},
  [2] = {Type = "DepthCharge", Name = "Stone", DiveSpeed = 0, MaxFall = -5},
  [3] = {Type = "WaterMine", Name = "Mine", DiveSpeed = 1, FloatingDepth = -3, TriggerRadius = 5},
  [4] = {Type = "WaterMine", Name = "Sinker", DiveSpeed = -1, FloatingDepth = 1e39, TriggerRadius = "x"},
  [5] = {Type = "depthcharge", DiveSpeed = 1e-40, DiveMinDepth = 1e39},
}
