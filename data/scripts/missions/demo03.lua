-- The gunnery range: the target tug flies over the party's destroyer and, once it is within
-- demo03DropRange metres of it (flat distance), is made to let go of its drogues. Each opens
-- under its parachute into a target of the other side, which the destroyer's guns take; the first
-- hit blows it apart, and one that nobody hits falls into the sea.

demo03DropRange = 150

-- The tug's watch, five times a second.
function demo03DropWatch(self)
	SetThink(self, "demo03DropCheck")
	SetWait(self, 0.2)
end

function demo03DropCheck(self, message)
	if message then
		return
	end
	SetWait(self, 0.2)
	local tug = FindEntity("tug")
	local destroyer = FindEntity("range_destroyer")
	if not tug or not destroyer then
		ClearThink(self)
		DeleteScript(self)
		return
	end
	local at = GetPosition(tug)
	local goal = GetPosition(destroyer)
	local dx, dz = at.x - goal.x, at.z - goal.z
	if dx * dx + dz * dz < demo03DropRange * demo03DropRange then
		SquadronForceRelease(tug)
		MissionNarrative("demo03.drogue")
		ClearThink(self)
		DeleteScript(self)
	end
end

function luaStageInit()
	MissionNarrative("demo03.title")
	CreateScript("demo03DropWatch")
end
