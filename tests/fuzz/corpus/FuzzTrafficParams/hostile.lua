record = { startPt = 1.5, columns = "many", rowGap = 0, speed = {}, cyclic = "yes",
	templates = { Nobody = 1, Rifleman = "heavy", [7] = 2 }, anims = { run = "fast", [1] = 2 } }
local loop = {}
loop.templates = loop
entry = { Traffic = { loop, { pathID = "one", rowGap = -4 }, 5 }, Idle = "none" }
