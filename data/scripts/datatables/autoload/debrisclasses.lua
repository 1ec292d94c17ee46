-- The pieces that fly off breaking planes and exploding ships. Ranges are {min, max}: lifetime,
-- extra launch speed and its cone half-angle (radians), air drag, spin and its decline per axis.
-- "WaterSplashEfx" and "SmokeEfx" are effect ids.
PlanePartClass = {
	Wing = {
		Mesh = "debris/plane_wing.mmod",
		TimeToLive = { 6, 10 }, StartVelocityAdd = { 5, 15 }, StartVelocityDirAdd = { 0.2, 0.6 },
		AirDrag = { 0.02, 0.05 }, GravityMul = 1, RotationSpeed = { 2, 6 }, RotationDecline = { 0.1, 0.3 },
		SmokeEfx = 181,
	},
	TailPlane = {
		TimeToLive = { 5, 8 }, StartVelocityAdd = { 3, 10 }, StartVelocityDirAdd = { 0.3, 0.8 },
		AirDrag = { 0.03, 0.06 }, GravityMul = 1, RotationSpeed = { 4, 9 }, RotationDecline = { 0.1, 0.2 },
	},
}

ShipPartClass = {
	Plank = {
		Mesh = "debris/ship_plank.mmod",
		StartVelocity = { 15, 30 }, StartVelocityAngle = { 0.6, 1.3 }, AirDrag = { 0.02, 0.04 }, GravityMul = 1,
		RotationSpeed = { 3, 8 }, RotationDecline = { 0.1, 0.2 }, SmokeEfx = 181,
	},
	Plating = {
		StartVelocity = { 10, 20 }, StartVelocityAngle = { 0.8, 1.4 }, AirDrag = { 0.01, 0.02 }, GravityMul = 1.2,
		RotationSpeed = { 1, 4 }, RotationDecline = { 0.05, 0.1 },
	},
}

-- Numbered ship explosions: how many pieces fly ("PartsNum") and which classes, by weight.
ShipExplosion = {
	["0"] = { PartsNum = { 3, 6 }, Part0 = { Class = "Plank", Weight = 3 }, Part1 = { Class = "Plating", Weight = 1 } },
	["1"] = { PartsNum = { 6, 10 }, Part0 = { Class = "Plank", Weight = 1 }, Part1 = { Class = "Plating", Weight = 2 } },
}

-- Soldier figures: their model (groups "idle", "run", "fire", "die") and the ground one loop of a
-- walking or running animation covers, in metres.
SoldierClass = {
	Sailor = { Mesh = "soldiers/sailor.mmod", LoopLengths = { run = 3.2, walk = 1.6 } },
	Rifleman = { Mesh = "soldiers/sailor.mmod", LoopLengths = { run = 3.4, walk = 1.7 } },
}

-- Animated props that scenes place: the model loops its first animation group.
AnimClass = {
	HarbourFlag = { Mesh = "decoration/harbour_flag.mmod", Radius = 2 },
}

-- Buoys that traffic and scripts set out; the border line marks each stretch of the map's edge
-- with the buoy of its holder as the local player sees it.
BuoyClass = {
	BuoyRed = { Mesh = "decoration/buoy_red.mmod" },
	OwnBuoy = { Mesh = "decoration/buoy_green.mmod" },
	EnemyBuoy = { Mesh = "decoration/buoy_red.mmod" },
	NeutralBuoy = { Mesh = "decoration/buoy_yellow.mmod" },
}
