Effects = {[5] = {Name = "Glow", Type = "Light", L = {Type = "Light", Duration = 1, Radius = 2}}}
PlanePartClass = {Wing = {TimeToLive = {4, 9}, GravityMul = 2, SmokeEfx = 5}, Tail = {}}
ShipPartClass = {Plank = {StartVelocity = {10, 20}, WaterSplashEfx = 5}}
SoldierClass = {Rifleman = {LoopLengths = {run = 4, walk = 2}}}
WreckClass = {Hull = {Fire = {Chance = 0.3, EmitterEfx = 5, TimeMin = 1, TimeMax = 2},
                      Smoke = {Chance = 0.5, EmitterEfx = 5, TimeMin = 3, TimeMax = 4},
                      Remain = {TimeMin = 5, TimeMax = 6}}}
ShipExplosion = {["0"] = {PartsNum = {2, 5}, Part0 = {Class = "Plank", Weight = 3}, Part1 = {Class = "Mast", Weight = 1}}}
PlanePartClassWeights = {Wing = {2, 1, 0}, Tail = {2, 3, 1}}
PlanePartClassMaxNum = {Wing = {3, 6}}
SmallPlanePartCount = {2.7, 5.2}
