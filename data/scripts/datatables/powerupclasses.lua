-- The power-up classes, by category: [1] support units called to a target, [2] timed multipliers
-- lasting "duration" seconds, [3] permanent multipliers that a command building gives its owner.
-- Within a category, classes stand in named groups; a random class joins its group's list and
-- the category's "A*", "S*" or "T*" list. Multipliers are keyed by kind from 0: 1 damage, 2
-- armour, 3 repair, 4 ship speed, 5 ship turning, 6 plane thrust, 7 gun dispersion, 8 gun reload,
-- 9 turbo recharge, 10 capture strength, 11 capture resistance, 12 recon range, 13 plane turn and
-- roll, 14 torpedo speed, 15 torpedo turning.
-- Target types: 1 a friendly unit, 2 an enemy unit, 3 the building's surroundings, 4 the player's
-- units, 5 the side's units. Target filter bits: 1 ships, 2 submarines, 4 aircraft, 8 land
-- installations.

PowerupClasses = {
	[1] = {
		Escort = {
			pup_escort_destroyer = {
				PUMicon = "interface/textures/gui/powerups/escort_destroyer.tga",
				allied = { name = "pup.escort_destroyer", description = "pup.escort_destroyer_desc", unitClassIndex = 0 },
				japanese = { name = "pup.escort_destroyer", description = "pup.escort_destroyer_desc", unitClassIndex = 0 },
				cooldown = 120,
				targetType = 1,
				targetFilter = 1,
			},
		},
	},
	[2] = {
		Boost = {
			pup_full_steam = {
				PUMicon = "interface/textures/gui/powerups/full_steam.tga",
				allied = { name = "pup.full_steam", description = "pup.full_steam_desc" },
				japanese = { name = "pup.full_steam", description = "pup.full_steam_desc" },
				duration = 30,
				cooldown = 90,
				targetType = 1,
				targetFilter = 3,
				multipliers = { [4] = 1.25, [5] = 1.2 },
			},
		},
	},
	[3] = {
		Command = {
			pup_gunnery_school = {
				PUMicon = "interface/textures/gui/powerups/gunnery_school.tga",
				allied = { name = "pup.gunnery_school", description = "pup.gunnery_school_desc" },
				japanese = { name = "pup.gunnery_school", description = "pup.gunnery_school_desc" },
				targetType = 3,
				multipliers = { [7] = 0.8, [8] = 1.1 },
			},
		},
	},
}
