-- The projectile classes, by the index that guns, bomb platforms and plane classes name them with.
-- "Type" chooses the kind; a "Blast" table gives the projectile a blast where it bursts, its
-- damage falling from BlastDamageMin..BlastDamageMax at the centre to nothing at BlastRange.
Bullets = {
	-- The charge a kamikaze plane carries into its target (the KamikazeBulletClass of the
	-- demo's planes): a plane that flies into a unit or the ground bursts with its
	-- explosion, and one that falls into the sea throws up its splash.
	[1] = {
		Type = "Kamikaze", Name = "Kamikaze charge",
		DamageMin = 400, DamageMax = 500,
		Blast = { BlastRange = 30, BlastDamageMin = 300, BlastDamageMax = 400 },
		ExplArmorEfx = 150, ExplGroundEfx = 150, ExplWaterEfx = 52,
	},
	-- Tracer rounds: both light rounds trail the effect library's "Tracer" (20).
	[2] = {
		Type = "Bullet", Name = "MG 7.7mm",
		V0 = 750, Range = 900, DamageMin = 2, DamageMax = 3, TravelEfx = 20,
	},
	-- "AA" in the name makes it an anti-aircraft round.
	[3] = {
		Type = "Bullet", Name = "AA 25mm",
		V0 = 900, Range = 2500, DamageMin = 6, DamageMax = 9, FireChance = 2, FireDamage = 1, TravelEfx = 20,
	},
	-- A destroyer's main gun: its blast lands a little short of the impact, outside the hull.
	[4] = {
		Type = "Artillery", Name = "Shell 127mm",
		V0 = 790, Range = 15000, DamageMin = 60, DamageMax = 90, FireChance = 5, FireDamage = 2,
		Blast = { BlastRange = 12, BlastDamageMin = 30, BlastDamageMax = 50 },
	},
	-- The light flak gun's shell: its proximity fuse arms after MinRange metres and bursts it near
	-- the first enemy plane or small craft it passes, or at the end of its flight.
	[7] = {
		Type = "Flak", Name = "Flak 40mm",
		V0 = 850, Range = 4000, MinRange = 300, DamageMin = 8, DamageMax = 12, TravelEfx = 20,
		Blast = { BlastRange = 10, BlastDamageMin = 10, BlastDamageMax = 25 },
	},
	[5] = {
		Type = "Bomb", Name = "Bomb 250kg",
		Mass = 250, FlyTime = 60, DamageMin = 300, DamageMax = 400, ExplWaterHit = true,
		Blast = { BlastRange = 25, BlastDamageMin = 150, BlastDamageMax = 250 },
	},
	-- A plane's rocket: it falls for IgnitionDelay seconds after release, then its motor burns and
	-- speeds it up at Acceleration to VMax.
	[6] = {
		Type = "Rocket", Name = "Rocket 5in",
		V0 = 60, VMax = 420, Acceleration = 200, IgnitionDelay = 0.3, FlyTime = 8,
		DamageMin = 150, DamageMax = 200,
		Blast = { BlastRange = 10, BlastDamageMin = 80, BlastDamageMax = 120 },
	},
	-- The tubes' torpedo, which the torpedo bomber drops as well: it leaves the tube at V0 and its motor drives it to WaterTravelSpeed at
	-- its swim depth, turning HeadingTurn degrees a second to its heading. It survives entering the
	-- water at up to MaxWaterHitVel, sinking no faster than a fall from MaxFall metres; it aims at
	-- targets within WaterTravelSpeed x FlyTime x 0.6 (1,584 m).
	[10] = {
		Type = "Torpedo", Name = "Torpedo 533mm",
		V0 = 20, WaterTravelSpeed = 22, FlyTime = 120, HeadingTurn = 10, MaxWaterHitVel = 120, MaxFall = 60,
		DamageMin = 500, DamageMax = 700,
		Blast = { BlastRange = 15, BlastDamageMin = 200, BlastDamageMax = 300 },
	},
	-- The destroyer's depth charge: thrown astern, it sinks at about DiveSpeed and bursts at a
	-- depth drawn between DiveMinDepth and DiveMaxDepth, or within reach of a submarine. Striking
	-- the water faster than MaxWaterHitVel, or after a fall from higher than MaxFall, breaks it.
	[20] = {
		Type = "DepthCharge", Name = "Depth charge",
		Mass = 180, V0 = 12, V0RandomFactor = 0.1, FlyTime = 60, DamageMin = 150, DamageMax = 200,
		DiveSpeed = 3, DiveMinDepth = 20, DiveMaxDepth = 60, MaxWaterHitVel = 40, MaxFall = 60,
		Blast = { BlastRange = 25, BlastDamageMin = 250, BlastDamageMax = 350 },
	},
	-- A paratrooper: dropped from a plane, it falls, opens its chute between the soldier tuning's
	-- heights (about 11 m/s under it), steers to its landing point and, within a foreign command
	-- building's installation range, stands as a rifleman that adds CapturePower to its party's
	-- capture for CaptureDuration seconds after its chute has closed.
	[30] = {
		Type = "Paratrooper", Name = "Paratrooper",
		V0 = 0, FlyTime = 180, SlowFactorClosed = 0.05, SlowFactorOpened = 0.9, OpenDuration = 1.5, CloseDuration = 1.5,
		CaptureDuration = 90, SoldierClass = "Rifleman", SoldierAnim = "stand", Damage = 0, CapturePower = 2,
	},
	-- A moored mine: it floats 3 m down, arms once it has settled and bursts when a hull comes
	-- within TriggerRadius. It never times out. Armed, its Mesh shows and projectiles strike it.
	[21] = {
		Type = "WaterMine", Name = "Moored mine", Mesh = "units/watermine/watermine.mmod",
		Mass = 200, DamageMin = 300, DamageMax = 400,
		DiveSpeed = 1, FloatingDepth = -3, TriggerRadius = 5,
		Blast = { BlastRange = 20, BlastDamageMin = 300, BlastDamageMax = 450 },
	},
	-- The target tug's drogue (a decoy): carried like a bomb, it is let go over the gunnery range,
	-- falls for OpenAfterTime seconds and, once it falls faster than OpenAtFallingSpeed, opens into
	-- the target drogue of VehicleClass[72], a unit of the other side for the guns to shoot at.
	-- It looks like the drogue it opens into and does no damage where it strikes.
	[40] = {
		Type = "DummyTarget", Name = "Target drogue",
		Mass = 40, FlyTime = 60, DamageMin = 0, DamageMax = 0,
		OpenAfterTime = 1.5, OpenAtFallingSpeed = 10, DummyTargetVehicleClass = 72,
	},
}
