Effects = {
	[3] = { Name = "Smoke", Smoke = { Type = "Particle", Autostart = true, Particle = "demo_smoke.pes" } },
	[4] = { Name = "Two", { Type = "particle", Particle = { "demo_smoke.pes", "missing.pes", 7, {} }, UnderWater = true } },
	[5] = { Name = "Odd", A = { Type = "Particle", Particle = {} }, B = { Type = "Particle", Particle = 12, NoFilterDist = "x" } },
	[6] = { Name = "Deep", { Type = "Particle", Particle = "../../../../etc/passwd", Autostart = true, Delay = -3 } },
}
