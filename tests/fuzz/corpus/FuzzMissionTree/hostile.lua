-- Wrong types at every level, a name that is too long, a table that answers every index, and a
-- campaign list far longer than the tree reads.
local long = string.rep("x", 400)
local endless = setmetatable({}, { __index = function(t, k) return { name = "m" .. k, sceneFile = "a.scn" } end })
MissionTree = {
	7, "training", { name = 3 }, { name = "training", missions = 5 },
	{ name = "training", missions = { 1, { name = long, sceneFile = "a.scn" }, { name = "a", sceneFile = long .. ".scn" },
		{ name = "b", sceneFile = ".scn" }, { name = "c", sceneFile = { } }, { name = "d", sceneFile = "x.scn" } } },
	{ name = "usa", missions = endless },
}
for i = 1, 100 do MissionTree[#MissionTree + 1] = { name = "japan", missions = { { name = "j" .. i, sceneFile = "j.scn" } } } end
