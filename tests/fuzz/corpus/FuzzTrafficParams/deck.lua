record = { startPt = 0, endPt = 5, columns = 2, columnGap = 2.5, rowGap = 8, speed = 3, rowDev = 1,
	templates = { Rifleman = 3, Truck = 1 }, anims = { run = 1, idle = 2 } }
entry = {
	Traffic = { { pathID = 1, startPt = 0, endPt = 1, rowGap = 12, templates = { Sailor = 1 }, anims = { run = 1 } } },
	Idle = { { templates = { Sailor = 1 }, anims = { idle = 1 } }, { templates = { Truck = 1 } } },
}
