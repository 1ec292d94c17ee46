-- The demo island's mission. Each stage hook notes itself in demo01Stages, in the order the
-- loading calls them.
function luaPrecacheUnits()
	demo01Stages = (demo01Stages or "") .. "precache;"
end

function luaStageInit()
	demo01Stages = (demo01Stages or "") .. "init;"
	-- A school of fish under the water off the island.
	InsertFishSchool(3, DoVector3(40, -20, 120))
end
