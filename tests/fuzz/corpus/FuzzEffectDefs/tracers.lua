Effects = {
	[20] = { Name = "Tracer", Trail = { Type = "Tracer", Autostart = true, NoFilterDist = 3000, Width = 0.4,
		MaxSegmentNum = 24, MinSegmentLength = 10, SegmentLifeTime = 0.25, OuterColor = { 255, 190, 90, 200 },
		ShowBullet = true, TailLength = 8, HeadRadius = 1.2, BulletLifeTime = 4, BulletFadeBegin = 3.5 } },
	[21] = { Name = "Anim", { Type = "tracer", AnimOnOff = true, AnimLoop = true, AnimStartFrame = -4,
		AnimEndFrame = 900, AnimPlaySpeed = 1e30, TextureName = "cloud_snake000.dds", UVTileLength = 0 } },
	[22] = { Name = "Odd", A = { Type = "Tracer", MaxSegmentNum = 1e12, MinSegmentLength = 1e-30, SegmentLifeTime = -1,
		TailColor = "red", HeadColor = { 1e40, -7 } }, B = { Type = "Tracer", MaxSegmentNum = 1, MinSegmentLength = 0/0,
		SegmentLifeTime = 0/0, Width = 1/0, BulletLifeTime = 0, BulletFadeBegin = 0 } },
}
