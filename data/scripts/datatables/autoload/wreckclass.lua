-- The wrecks that destroyed units leave and that scenes place ("Wreck" entities name them by
-- their "WreckType"). A new wreck burns with the chance of "Fire", else smokes with the chance of
-- "Smoke", else only remains; each stage lasts between its "TimeMin" and "TimeMax" seconds, then
-- the wreck moves on to the next (burning, smoking, remains) and is gone after its remains.
WreckClass = {
	ShoreWreck = {
		Mesh = "wrecks/shore_wreck.mmod",
		Fire = { Chance = 0.3, EmitterEfx = 180, TimeMin = 60, TimeMax = 90 },
		Smoke = { Chance = 0.5, EmitterEfx = 181, TimeMin = 120, TimeMax = 180 },
		Remain = { TimeMin = 300, TimeMax = 600 },
	},
	-- What a destroyed truck or armoured car of the island road leaves (their classes' "Wreck"):
	-- a burnt-out lorry that burns, then smokes.
	TruckWreck = {
		Mesh = "wrecks/truck_wreck.mmod",
		Fire = { Chance = 0.6, EmitterEfx = 180, TimeMin = 20, TimeMax = 40 },
		Smoke = { Chance = 0.8, EmitterEfx = 181, TimeMin = 60, TimeMax = 90 },
		Remain = { TimeMin = 120, TimeMax = 240 },
	},
}
