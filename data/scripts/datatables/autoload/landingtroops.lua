-- The decorative battles on the beaches where landing ships land, one entry per landing-troop
-- class (a landing ship's "LandingTroopType"). Speed in m/s, times in seconds, distances in metres.
-- "Classes" lists the kinds of figures: soldiers of a "SoldierClass" entry (with their animation
-- groups) or vehicles of a "VehicleClass" index; "Defence" figures run down from inland and come
-- back after falling. "FakeEffects" are the shells that seem to burst around the figures: those
-- with a radius below 8 can kill.
LandingTroopClass = {
	[1] = {
		Speed = 3, MaxDeflection = 6, Distance = 4,
		RunMinTime = 2, RunMaxTime = 5, FireMinTime = 1, FireMaxTime = 3, DieChance = 2,
		Classes = {
			{
				Type = "Soldier", ClassName = "Rifleman", Weight = 1, MaxEntity = 12, MininRow = 2, MaxinRow = 3,
				OutingDelay = 2, FireChance = 0.5, Damage = 5,
				AnimRun = { "run" }, AnimFire = { "fire" }, AnimDie = { "die" }, AnimIdle = { "idle" },
				FakeEffects = {
					{ ExplosionEfx = 154, MinTime = 3, MaxTime = 8, Radius = 6, Weight = 1 },
					{ ExplosionEfx = 154, MinTime = 4, MaxTime = 10, Radius = 14, Weight = 2 },
				},
			},
			{
				Type = "Soldier", ClassName = "Sailor", Weight = 1, MaxEntity = 6, Defence = true, OutingDelay = 3,
				AnimRun = { "run" }, AnimFire = { "fire" }, AnimDie = { "die" }, AnimIdle = { "idle" },
				FakeEffects = { { ExplosionEfx = 154, MinTime = 5, MaxTime = 12, Radius = 7, Weight = 1 } },
			},
		},
	},
}
