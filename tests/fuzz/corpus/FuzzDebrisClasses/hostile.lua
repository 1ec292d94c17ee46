PlanePartClass = {Wing = {TimeToLive = 7, AirDrag = {"1", "2"}, GravityMul = "heavy", SmokeEfx = -3}, [4] = {}}
ShipPartClass = {Plank = "junk"}
SoldierClass = {Rifleman = {LoopLengths = {run = "far", [1] = 2, walk = 0}}, Empty = {LoopLengths = 5}}
WreckClass = {Hull = {Fire = "hot", Smoke = {Chance = "x", EmitterEfx = 1e300, TimeMin = -1e30, TimeMax = 1e30}}}
ShipExplosion = {["0"] = {PartsNum = "many", Part0 = {Class = 5, Weight = 2147483647},
                          Part1 = {Weight = 2147483647}, Part98 = {Weight = -1}}, ["1"] = 7}
PlanePartClassWeights = {Wing = {0, 0, 0}, Tail = "x"}
PlanePartClassMaxNum = {1, {1e40, -1e40}}
SmallPlanePartCount = {1e20, -1e20}
