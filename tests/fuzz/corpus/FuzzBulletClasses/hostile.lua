Bullets = {
	[0] = { Type = "ROCKET", V0 = -1e39, VMax = 0/0, Acceleration = -5, IgnitionDelay = 1e30, FlyTime = -1 },
	[1] = { Type = "artillery", V0 = 0, Range = -1000, DamageMin = 1e38, Blast = { BlastRange = 1/0, BlastDamageMin = 0/0 } },
	[2] = { Type = {}, Name = 5, Blast = "big" },
	[3] = "not a table",
	[4] = { Type = "Bullet", V0 = 0, Range = 500, ExplWaterEfx = -3, TravelEfx = 1e12, Decals = 7 },
	[5] = { Type = "Bullet", Name = "AA", Blast = { BlastRange = -10, BlastDamageMax = -4 } },
	[2147483647] = { Type = "Bomb" },
	[-1] = { Type = "Bomb" },
	[1.5] = { Type = "Flak" },
}
