MissionTree = {}
multiMissionInfos = {
	{ id = "1001", sceneFile = "a/b/c/averyveryverylongscenefilename.scn", MultiPlayMapSizes = { Duel_nw = { 1, 2 }, Duel_se = "x" },
	  UniqueMultiSettings = { [2] = { [0] = true, [-1] = false, [300] = true }, [99] = { [0] = true }, x = 1 },
	  sides = { { multiunitsidDuel = { 1, {}, "3" }, hints = 5 }, "two" } },
	{ id = 7, sceneFile = "noext" },
	{ sceneFile = "missing_id.scn" },
	"not a table",
	{ id = "", sceneFile = "" },
}
