Effects = {
	[30] = { Name = "Wake", W = { Type = "WaterTracer", Autostart = true, ShowForward = true, StartSpeed = 0.5,
		BoneCount = 25, BoneLength = 12, Length = 400, FadeIn = 0.5, WidthSpeed = { { 0, 0.6 }, { 1, 1 } } } },
	[31] = { Name = "Local", { Type = "watertracer", LocalSpace = true, Width = { { 0, 1 }, { 0.0001, 3 }, { 1, 0 } },
		TimeScale = -2, HorizDivisions = 7, HorizTessPower = 2, VertTessPower = 3 } },
	[32] = { Name = "Odd", A = { Type = "WaterTracer", BoneCount = 1e12, HorizDivisions = 0/0 },
		B = { Type = "WaterTracer", BoneCount = 2, HorizDivisions = 3, HorizTessPower = 0/0, BoneLength = -1, Length = 0 },
		C = { Type = "WaterTracer", LocalSpace = true, Width = { 1, 2, { "a" } }, BoneCount = 40, HorizDivisions = 2000 },
		D = { Type = "WaterTracer", FitToWater = true, Length = 1/0, VertTessPower = -1/0 } },
}
