-- The fixed props of the demo island that shots can destroy, by name (the scene's "Type"). Hit
-- points ("HPBlack") and armour ("Armor") as the scene objects read them; "FakeExplosionGroup" is the
-- ambient debris burst thrown where one blows up.
StationaryClass = {
	-- The harbour's fuel tank: it goes up in a large blast and throws debris.
	FuelTank = {
		Mesh = "structures/props/fueltank.mmod",
		HPBlack = 300,
		Armor = 2,
		Height = 8,
		ExplosionEfx = 154,
		FakeExplosionGroup = 0,
	},
	-- A shed by the road: one hit of a main gun flattens it.
	Hut = {
		Mesh = "structures/props/hut.mmod",
		HPBlack = 80,
		Armor = 0,
		Height = 4,
		ExplosionEfx = 150,
		FakeExplosionGroup = 0,
	},
}
