Bullets = {
	[1] = { Type = "Kamikaze", Name = "Kamikaze charge", DamageMin = 400, Blast = { BlastRange = 30, BlastDamageMin = 300 } },
	[2] = { Type = "Bullet", Name = "MG 7.7mm", V0 = 750, Range = 900, DamageMin = 2, DamageMax = 3 },
	[3] = { Type = "Bullet", Name = "AA 25mm", V0 = 900, Range = 2500, DamageMin = 6, DamageMax = 9, FireChance = 2 },
	[4] = { Type = "Artillery", Name = "Shell 127mm", V0 = 790, Range = 15000, DamageMin = 60, DamageMax = 90,
		Blast = { BlastRange = 12, BlastDamageMin = 30, BlastDamageMax = 50 } },
	[5] = { Type = "Bomb", Name = "Bomb 250kg", FlyTime = 60, Mass = 250, DamageMin = 300, DamageMax = 400,
		Blast = { BlastRange = 25, BlastDamageMin = 150, BlastDamageMax = 250 } },
	[6] = { Type = "Rocket", Name = "Rocket 5in", V0 = 60, VMax = 420, Acceleration = 200, IgnitionDelay = 0.3,
		FlyTime = 8, DamageMin = 150, DamageMax = 200, Blast = { BlastRange = 10, BlastDamageMin = 80, BlastDamageMax = 120 } },
}
