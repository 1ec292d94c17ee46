-- The demo island's mission. Each stage hook notes itself in demo01Stages, in the order the
-- loading calls them.
function luaPrecacheUnits()
	demo01Stages = (demo01Stages or "") .. "precache;"
end

-- The fighters' orders as they start and finish; nothing shows them, the event log notes each call.
-- (The escort is the player's first unit: under the player's hand it keeps the player's course.)
function demo01Command(unit, target, command, status)
	demo01Commands = (demo01Commands or "") .. command .. ":" .. status .. ";"
end

-- A think is called once more as its entity is taken away, with a message table after the entity
-- (the scene's end takes every entity away): the thinks that change the play return then, so a
-- mission left or ended decides nothing while its units go.

-- The script entity of the escort's movie-camera shot: twelve seconds into the mission the movie
-- camera watches the escort in targeted mode, and ten seconds later it stands in its free mode and the
-- view goes back to the unit the player commands (the shot takes the view from the unit's screens).
function demo01CameraWatch(self)
	SetThink(self, "demo01CameraShot")
	SetWait(self, 12)
end

function demo01CameraShot(self, message)
	if message then
		return
	end
	local escort = FindEntity("escort")
	if escort then
		MovCam_HandMode_Targeted(escort)
	end
	SetThink(self, "demo01CameraBack")
	SetWait(self, 10)
end

function demo01CameraBack(self, message)
	if message then
		return
	end
	-- Without a target the movie camera falls back to its free mode.
	MovCam_HandMode_Targeted()
	local unit = GetSelectedUnit()
	if unit then
		SetSelectedUnit(unit)
	end
	ClearThink(self)
	DeleteScript(self)
end

-- Whether the headquarters has just changed hands, from its capture progress now and at the last
-- look (last): a capture that completes drops the progress from (nearly) full to 0 at once, while one
-- given up (the paratroopers landing by the northern outpost may push it back for a while) only
-- decays towards 0, a fortieth of the way each second. Returns the answer and the progress now.
function demo01CaptureEnded(building, last)
	local fraction = GetCapturePercentage(building)
	return fraction == 0 and last >= 0.5, fraction
end

demo01FireAction = 193

-- A hit on the raider: the first that the player's unit scores once the player has opened fire
-- (a shot of a unit under a player's hand carries the player's index; the computer's carry -1)
-- ends the hold. The hold keeps the battle the computer fights from sinking the raider before it
-- lands its troops; a player who goes for it himself must be able to sink it.
function demo01RaiderHit(target, device, attacker, attackType, playerIndex, damage)
	if playerIndex and playerIndex >= 0 then
		Music_Control_SetLevel(1)
	end
	if demo01PlayerOpenedFire and playerIndex and playerIndex >= 0 and IsInvincible(target) then
		SetInvincible(target, 0)
	end
end

-- The raider's think: once the headquarters' capture has ended the raider can be sunk again. While
-- the scene is taken down the building may be gone before it.
function demo01WatchCapture(raider)
	-- The fire key (action 193) held: from now on the player shoots himself (his unit's crews fire
	-- on their own before).
	if GetInputOn(demo01FireAction) then
		demo01PlayerOpenedFire = true
	end
	local building = FindEntity("cb_island")
	if not building then
		return
	end
	local ended
	ended, demo01RaiderSawCapture = demo01CaptureEnded(building, demo01RaiderSawCapture or 0)
	if ended then
		SetInvincible(raider, 0)
		ClearThink(raider)
	end
end

function luaStageInit()
	demo01Stages = (demo01Stages or "") .. "init;"
	-- The mission's own radio messages.
	LoadMessageMap("demo01", 1)
	-- The computer plays party 1's first slot.
	AICreate()
	AIEnable(4, true)
	local fightersUnit = FindEntity("fighters")
	if fightersUnit then
		AddListener("command", "demo01Command", {callback = "demo01Command", entity = {fightersUnit}, target = {},
			command = {}, status = {}})
	end
	-- Power-ups: "Full steam" for the player to fire from the power-up display (F3), twice.
	AddPowerup({classID = "pup_full_steam", useLimit = 2})
	-- A school of fish under the water off the island.
	InsertFishSchool(3, DoVector3(40, -20, 120))
	-- Flotsam strewn over the bay north of the summit, in the free camera's view, and a flag waving
	-- on the summit beside the yard; the flotsam is cleared away after 20 s.
	TempAddFloatsam({topBox = {minCorner = {x = -200, y = 0, z = 380}, maxCorner = {x = 200, y = 2, z = 620}},
		buoyClassNames = {"BuoyRed", "NeutralBuoy"}, buoyTypeWeights = {2, 1}, buoyGap = 40, buoyDev = 12,
		tempID = "demo_flotsam"})
	TempAddAnim({AnimClassName = "HarbourFlag", Position = {x = 20, y = 52, z = -30}, tempID = "demo_flag"})
	CreateScript("demo01FlotsamWatch")
	-- One hit on the escort destroyer, which logs its hit-point change and the "damage" event.
	local escort = FindEntity("escort")
	if escort then
		AddDamage(escort, 100)
		-- Its crew patches half of it at once: the escort is back at 1150 of its 1200 hit points.
		SetHP(escort, 1150)
		-- The movie camera's shot of the escort, run by a script entity's think functions.
		CreateScript("demo01CameraWatch")
		-- The escort's loop round the island (follow mode 3), from the point ahead of it. The player
		-- starts on the escort, which then keeps the player's course instead.
		NavigatorMoveOnPath(escort, FindEntity("harbour_path"), 3, 5)
		-- One shell of the escort's main gun (class 40), from clear of its hull, at the raider's
		-- hull amidships; both points are in the raider's frame.
		local raider = FindEntity("raider")
		if raider then
			HitTarget(escort, 40, raider, DoVector3(540, 10, 450), DoVector3(0, 2, 0), 790, false)
		end
	end
	-- One torpedo of the submarine's bow tubes (class 60), from 200 m off the raider's beam at the
	-- torpedo's swim depth, running at its travel speed at the raider amidships (the raider gets under
	-- way on its attack on the escort: from farther out the torpedo would run behind it).
	local shadow = FindEntity("shadow")
	local target = FindEntity("raider")
	if shadow and target then
		HitTarget(shadow, 60, target, DoVector3(200, -2.5, 0), DoVector3(0, -2.5, 0), 22, false)
	end
	-- The fighters fly the loop round the island at 400 m.
	local fighters = FindEntity("fighters")
	if fighters then
		PilotMoveOnPath(fighters, FindEntity("air_path"), 3, 5)
	end
	-- The convoy sets off along the island road.
	local convoy = FindEntity("road_convoy")
	if convoy then
		LandConvoyStart(convoy)
	end
	-- The island's neutral headquarters falls to the raider off the south shore. The escort and the
	-- fort fire at the raider, so it is kept afloat (never below half its hit points) until the
	-- capture ends or the player engages it.
	local raiderUnit = FindEntity("raider")
	if FindEntity("cb_island") and raiderUnit then
		SetInvincible(raiderUnit, 0.5)
		demo01RaiderSawCapture = 0
		SetThink(raiderUnit, "demo01WatchCapture")
		AddListener("hit", "demo01RaiderHit", {callback = "demo01RaiderHit", target = {raiderUnit}, targetDevice = {},
			attacker = {}, attackType = {}, attackerPlayerIndex = {}, damageCaused = {}, fireCaused = {},
			leakCaused = {}})
		demo01PlayerOpenedFire = false
	end
	-- The derelict off the west shore is blown apart and sinks.
	if FindEntity("hulk") then
		CreateScript("demo01HulkWatch")
	end
	-- The transports drop their paratroopers over the northern outpost.
	if FindEntity("transport") and FindEntity("cb_north") then
		CreateScript("demo01DropWatch")
	end
	-- The island's airfield changes hands with the headquarters; its new owner then sends three
	-- fighters up from the ground.
	if FindEntity("airfield_island") and FindEntity("cb_island") then
		demo01AirfieldSawCapture = 0
		CreateScript("demo01AirfieldWatch")
	end
	-- Reinforcements at run time: the held-back destroyer ahead of the escort at once (beyond the
	-- raider's reach: a new unit keeps 2000 m from the enemy), and a pair of destroyers that the
	-- support manager places in the open sea east of the harbour. The reserve searches the sector:
	-- one bearing alone can fall where the raider's clearance covers it, and the reserve never came.
	if escort then
		Spawn("reserve", 1, escort, 1500, 3000, 0, -45, 45, "reserve", true)
	end
	local harbour = FindEntity("nav_harbour")
	if harbour then
		SpawnNew({party = 0, id = "harbour_pair",
			groupMembers = {{Type = 3, Name = "harbour_pair_1"}, {Type = 3, Name = "harbour_pair_2"}},
			area = {refPos = harbour, angleRange = {-2.2, -0.9}, distRange = {1500, 3500}}})
	end
	-- The mission's objectives, its deadline and its end, watched once a second.
	CreateScript("demo01Watch")
end

-- The airfield's watch, once a second: once the headquarters has been taken, slot 1 takes three
-- fighters from the store and launches them on the ground for the new owner; they take off, fly
-- "air_path" once and, 150 s after the launch, are ordered to land on the airfield again.
function demo01AirfieldWatch(self)
	SetThink(self, "demo01AirfieldCapture")
	SetWait(self, 1)
end

function demo01AirfieldCapture(self, message)
	if message then
		return
	end
	SetWait(self, 1)
	local building = FindEntity("cb_island")
	if not building then
		return
	end
	local ended
	ended, demo01AirfieldSawCapture = demo01CaptureEnded(building, demo01AirfieldSawCapture or 0)
	if ended then
		local airfield = FindEntity("airfield_island")
		SetAirBaseSlot(airfield, 1, 20, 3)
		LaunchAirBaseSlot(airfield, 1)
		SetThink(self, "demo01AirfieldLaunched")
	end
end

-- The launched squadron carries the fighter class's short name.
function demo01AirfieldLaunched(self, message)
	if message then
		return
	end
	SetWait(self, 1)
	local squadron = FindEntity("Fighter")
	if squadron then
		demo01Squadron = squadron
		PilotMoveOnPath(squadron, FindEntity("air_path"), 0, 5)
		SetThink(self, "demo01AirfieldLand")
		SetWait(self, 150)
	end
end

function demo01AirfieldLand(self, message)
	if message then
		return
	end
	PilotLand(demo01Squadron, FindEntity("airfield_island"))
	ClearThink(self)
	DeleteScript(self)
end

-- The flotsam's watch: 20 s after the start the field is taken away again.
function demo01FlotsamWatch(self)
	SetThink(self, "demo01FlotsamClear")
	SetWait(self, 20)
end

function demo01FlotsamClear(self, message)
	if message then
		return
	end
	RemoveTempAddedStuff("demo_flotsam")
	ClearThink(self)
	DeleteScript(self)
end

-- The derelict's end: two blasts 2 s apart take it below 40% and then 15% of its hit points (each
-- throws a debris burst; the first also opens a leak at the bow), and a third 2 s later sinks it.
function demo01HulkWatch(self)
	demo01HulkBlasts = 0
	SetThink(self, "demo01HulkBlast")
	SetWait(self, 2)
end

function demo01HulkBlast(self, message)
	if message then
		return
	end
	local hulk = FindEntity("hulk")
	demo01HulkBlasts = demo01HulkBlasts + 1
	if hulk then
		AddDamage(hulk, ({750, 300, 400})[demo01HulkBlasts])
		-- The first blast also holes it on the starboard bow: a leak of size 30.
		if demo01HulkBlasts == 1 then
			AddWaterLoad(hulk, 1, 300)
		end
	end
	if not hulk or demo01HulkBlasts >= 3 then
		ClearThink(self)
		DeleteScript(self)
		return
	end
	SetWait(self, 2)
end

-- The transports' watch, five times a second: once they are within 300 m of the northern outpost
-- (flat distance) both are made to release, aimed at the ground ahead, and the watch ends.
function demo01DropWatch(self)
	SetThink(self, "demo01DropCheck")
	SetWait(self, 0.2)
end

function demo01DropCheck(self, message)
	if message then
		return
	end
	SetWait(self, 0.2)
	local transport = FindEntity("transport")
	local outpost = FindEntity("cb_north")
	if not transport or not outpost then
		ClearThink(self)
		DeleteScript(self)
		return
	end
	local at = GetPosition(transport)
	local goal = GetPosition(outpost)
	local dx, dz = at.x - goal.x, at.z - goal.z
	if dx * dx + dz * dz < 300 * 300 then
		SquadronForceRelease(transport)
		ClearThink(self)
		DeleteScript(self)
	end
end

-- The mission itself: three primary objectives (the escort kept afloat, the road convoy through to
-- the island's eastern shore, the headquarters in the player's hands) and a secondary one (the
-- raider sunk). It is won once every primary is done and lost when the escort or the whole convoy
-- is lost, or when the headquarters is not the player's side's at the deadline.
demo01Party = 0
-- A restart runs this file again: the play starts undecided.
demo01Ended = nil
demo01Units = nil
demo01LostMembers = nil
demo01EscortWarned = nil
-- The deadline for the headquarters, in seconds of game time.
demo01DeadlineSeconds = 900
-- The convoy is through once one of its vehicles is this far east on the road (the road ends at 240).
demo01ConvoyGoalX = 220
demo01ConvoyMembers = {"road_convoy-I", "road_convoy-II", "road_convoy-III", "road_convoy-IV", "road_convoy-V",
	"road_convoy-VI"}
-- The points each objective earns when done.
demo01Points = {demo01_escort = 1000, demo01_convoy = 1000, demo01_hq = 1500, demo01_raider = 750}

-- The objectives the rewards screen lists after the mission; each entry's Success is kept as the
-- play goes.
Mission = Mission or {}
Mission.Objectives = {
	primary = {
		[1] = {ID = "demo01_escort", Text = "demo01.obj_escort", Active = true},
		[2] = {ID = "demo01_convoy", Text = "demo01.obj_convoy", Active = true},
		[3] = {ID = "demo01_hq", Text = "demo01.obj_hq", Active = true},
	},
	secondary = {
		[1] = {ID = "demo01_raider", Text = "demo01.obj_raider", Active = true},
	},
}

-- The objectives' entries, primaries first, each category in its order.
function demo01Entries()
	local entries = {}
	for _, name in ipairs({"primary", "secondary"}) do
		for _, entry in ipairs(Mission.Objectives[name]) do
			entries[#entries + 1] = entry
		end
	end
	return entries
end

-- The entry of an objective by its id.
function demo01Objective(id)
	for _, entry in ipairs(demo01Entries()) do
		if entry.ID == id then
			return entry
		end
	end
end

-- An objective done: its state, its points and its caption. Done or failed only once.
function demo01Complete(id, text)
	local entry = demo01Objective(id)
	if not entry or entry.Done then
		return
	end
	entry.Done = true
	entry.Success = true
	Scoring_SetMissionScore(id, demo01Points[id] or 0)
	Objectives_Completed(demo01Party, nil, id, text)
end

function demo01Fail(id, text)
	local entry = demo01Objective(id)
	if not entry or entry.Done then
		return
	end
	entry.Done = true
	entry.Success = false
	Objectives_Failed(demo01Party, nil, id, text)
end

-- Whether an entity table is gone or dead (a unit that sinks keeps its table with Dead set; a
-- sinking ship has no hit points left before that).
function demo01Lost(unit)
	return not unit or unit.Dead == true or TrulyDead(unit) or (GetHpPercentage(unit) or 1) <= 0
end

-- What the watch decides from what it sees: "won", "lost" with the reason's text key, or nil while
-- the play goes on. seen holds escortLost, convoyLost, convoyThrough, hqHeld, deadlinePassed.
function demo01Verdict(seen)
	if seen.escortLost then
		return "lost", "demo01.lost_escort"
	end
	if seen.convoyLost then
		return "lost", "demo01.lost_convoy"
	end
	if seen.deadlinePassed and not seen.hqHeld then
		return "lost", "demo01.lost_hq"
	end
	if seen.convoyThrough and seen.hqHeld then
		return "won"
	end
end

-- The objectives and the deadline, at the watch's first look. A match on this map ends by the
-- session's own rules, and a play whose demo01Ended was set before has no end of its own (the
-- tests of the engine's parts that use this scene set it).
function demo01Begin()
	local humans = 0
	for _ in pairs(Multi_GetPlayers() or {}) do
		humans = humans + 1
	end
	if humans > 1 then
		demo01Ended = true
	end
	if demo01Ended then
		return
	end
	demo01Units = {escort = FindEntity("escort"), hq = FindEntity("cb_island"), raider = FindEntity("raider")}
	demo01Convoy = {}
	for _, name in ipairs(demo01ConvoyMembers) do
		local member = FindEntity(name)
		if member then
			demo01Convoy[#demo01Convoy + 1] = member
		end
	end
	Objectives_Add(demo01Party, nil, "demo01_escort", "demo01.obj_escort", "primary", demo01Units.escort)
	Objectives_Add(demo01Party, nil, "demo01_convoy", "demo01.obj_convoy", "primary")
	Objectives_Add(demo01Party, nil, "demo01_hq", "demo01.obj_hq", "primary", demo01Units.hq)
	Objectives_Add(demo01Party, nil, "demo01_raider", "demo01.obj_raider", "secondary", demo01Units.raider)
	Scoring_SetFinalScoringFunctionName("demo01FinalScore")
	-- The scene's calm track; the player's first hit on the raider turns it to the tense set.
	Music_Control_SetLevel(5)
	-- The debriefing's time is the time played.
	Scoring_RealPlayTimeRunning(true)
	demo01SetDeadline(demo01DeadlineSeconds)
end

-- The headquarters' deadline, from now; a test gives a shorter one.
function demo01SetDeadline(seconds)
	demo01DeadlinePassed = false
	Countdown("demo01.deadline", 1, seconds, "demo01Deadline")
end

function demo01Deadline()
	demo01DeadlinePassed = true
	demo01Judge()
end

-- The final scoring keeps the points the objectives earned.
function demo01FinalScore()
end

-- The watch, once a second.
function demo01Watch(self)
	SetThink(self, "demo01Look")
	SetWait(self, 1)
end

function demo01Look(self, message)
	if message then
		return
	end
	SetWait(self, 1)
	if not demo01Units and not demo01Ended then
		demo01Begin()
	end
	demo01Judge()
	if demo01Ended then
		ClearThink(self)
		DeleteScript(self)
	end
end

-- The losses that matter to an objective are said as they happen: each convoy vehicle lost, and
-- the escort once it is down to a quarter of its hit points (its loss ends the mission with its
-- own caption).
demo01EscortWarnedAt = 0.25
function demo01Warn()
	demo01LostMembers = demo01LostMembers or {}
	for _, member in ipairs(demo01Convoy) do
		if demo01Lost(member) and not demo01LostMembers[member] then
			demo01LostMembers[member] = true
			MissionNarrative("demo01.convoy_hit")
		end
	end
	local escort = demo01Units.escort
	if not demo01EscortWarned and not demo01Lost(escort) and (GetHpPercentage(escort) or 1) <= demo01EscortWarnedAt then
		demo01EscortWarned = true
		MissionNarrative("demo01.escort_hit")
	end
end

-- Looks at the units that matter, updates the objectives and ends the mission when it is decided.
function demo01Judge()
	if demo01Ended or not demo01Units then
		return
	end
	local seen = {deadlinePassed = demo01DeadlinePassed}
	seen.escortLost = demo01Lost(demo01Units.escort)
	demo01Warn()
	local alive = 0
	for _, member in ipairs(demo01Convoy) do
		if not demo01Lost(member) then
			alive = alive + 1
			local at = GetPosition(member)
			if at and at.x >= demo01ConvoyGoalX then
				seen.convoyThrough = true
			end
		end
	end
	seen.convoyLost = #demo01Convoy > 0 and alive == 0 and not demo01Objective("demo01_convoy").Done
	seen.convoyThrough = seen.convoyThrough or demo01Objective("demo01_convoy").Success
	local hq = demo01Units.hq
	seen.hqHeld = hq ~= nil and not demo01Lost(hq) and hq.Party == demo01Party
	if seen.convoyThrough then
		demo01Complete("demo01_convoy", "demo01.convoy_done")
	end
	if seen.hqHeld then
		demo01Complete("demo01_hq", "demo01.hq_done")
	end
	if demo01Lost(demo01Units.raider) then
		demo01Complete("demo01_raider", "demo01.raider_done")
	end
	local verdict, reason = demo01Verdict(seen)
	if verdict == "won" then
		demo01Complete("demo01_escort", "demo01.escort_done")
		demo01End(true)
	elseif verdict == "lost" then
		if reason == "demo01.lost_escort" then
			demo01Fail("demo01_escort", reason)
		elseif reason == "demo01.lost_convoy" then
			demo01Fail("demo01_convoy", reason)
		else
			demo01Fail("demo01_hq", reason)
		end
		demo01End(false, reason)
	end
end

-- The mission's end: the open objectives fail, the result and its reason go into the player's
-- record with the objectives, the caption shows, and the scene ends five seconds later.
function demo01End(won, reason)
	demo01Ended = true
	CountdownCancel()
	for _, entry in ipairs(demo01Entries()) do
		if not entry.Done then
			demo01Fail(entry.ID)
		end
	end
	if reason then
		Scoring_SetConditionMessage(reason)
	end
	Scoring_SetMissionCompleted(won)
	Objectives_ClientRefresh()
	MissionNarrativeUrgent(won and "demo01.won" or reason)
	CreateScript("demo01Closing")
end

function demo01Closing(self)
	SetThink(self, "demo01Close")
	SetWait(self, 5)
end

function demo01Close(self, message)
	if message then
		return
	end
	ClearThink(self)
	DeleteScript(self)
	EndScene()
end
