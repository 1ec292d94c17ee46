-- The demo island's short mission: keep the escort afloat until relief arrives. At the start it
-- adds its two objectives (the escort primary, the fighters secondary), shows its title and starts
-- a 30 s countdown. A script entity completes the secondary objective after 10 s. Ten seconds into
-- the countdown an enemy submarine attacks: a spread of three torpedoes runs at the escort from its
-- beam, aimed where the escort will be if it holds its course and speed. A captain who changes
-- speed (or turns) when the warning comes lets them pass; one who does nothing is hit and sinks.
-- When the countdown runs out with the escort afloat the primary is complete, the mission is won
-- and the scene ends; when the escort sinks the mission is lost.

-- The party of the player's slot; the objectives are the whole party's.
demo02Party = 0
-- A restart runs this file again: the play starts undecided.
demo02Ended = nil
demo02FightersDone = nil

-- The attack: seconds into the countdown, the torpedoes' run from the escort's beam (m), their speed
-- (m/s) and their aim along the escort's hull from its middle (m), one per torpedo. Each is aimed
-- where its point of the hull will be when it arrives, some 9 s later, if the escort holds its
-- course and speed; two hits sink it, one does not. A ship that changes its speed as the hint is
-- confirmed is some 40 m from that place by then: the torpedo aimed at its bow half runs past.
demo02AttackAt = 10
demo02AttackRange = 200
demo02TorpedoSpeed = 22
demo02TorpedoLeads = {-20, 20}

-- A think is called once more as its entity is taken away, with a message table after the entity
-- (the scene's end takes every entity away): the thinks that change the play return then.

-- The script entity's first think: wait ten seconds.
function demo02Watch(self)
	SetThink(self, "demo02FightersOnStation")
	SetWait(self, 10)
end

function demo02FightersOnStation(self, message)
	if message then
		return
	end
	demo02FightersDone = true
	Scoring_SetMissionScore("demo02_fighters", 250)
	Objectives_Completed(demo02Party, nil, "demo02_fighters", "demo02.fighters_done")
	ClearThink(self)
	DeleteScript(self)
end

-- The final scoring: the escort's objective earns its points when it held out.
function demo02FinalScore()
	if Mission.Objectives.primary[1].Success then
		Scoring_SetMissionScore("demo02_escort", 500)
	end
end

-- The countdown's end: the escort held out.
function demo02Relief()
	if demo02Ended then
		return
	end
	demo02Ended = true
	Objectives_Completed(demo02Party, nil, "demo02_escort", "demo02.escort_done")
	demo02Result(true)
	-- Both held: the fighters' pilots earn a bonus the debriefing announces with the fighter's
	-- picture (class 20); a second win grants nothing new.
	if demo02FightersDone then
		Scoring_GrantBonus("demo02_air_cover", "demo02.bonus_title", "demo02.bonus_body", 20)
	end
	Scoring_SetMissionCompleted()
	Objectives_ClientRefresh()
	EndScene()
end

-- The objectives' results for the debriefing.
function demo02Result(won)
	Mission.Objectives.primary[1].Success = won
	Mission.Objectives.secondary[1].Success = demo02FightersDone == true
end

-- The attack's watch: the warning and the torpedoes at the attack's time, then a look at the
-- escort each second.
function demo02AttackWatch(self)
	SetThink(self, "demo02Attack")
	SetWait(self, demo02AttackAt)
end

function demo02Attack(self, message)
	if message then
		return
	end
	local escort = FindEntity("escort")
	local hunter = FindEntity("hunter")
	if escort and hunter then
		MissionNarrativeUrgent("demo02.torpedoes")
		for _, lead in ipairs(demo02TorpedoLeads) do
			HitTarget(hunter, 60, escort, DoVector3(demo02AttackRange, -2.5, lead), DoVector3(0, -2.5, lead),
				demo02TorpedoSpeed, false)
		end
	end
	SetThink(self, "demo02EscortLook")
	SetWait(self, 1)
end

function demo02EscortLook(self, message)
	if message then
		return
	end
	SetWait(self, 1)
	if demo02Ended then
		ClearThink(self)
		DeleteScript(self)
		return
	end
	-- A sinking ship has no hit points left before the world marks it dead.
	if not demo02Escort or demo02Escort.Dead == true or TrulyDead(demo02Escort) or
			(GetHpPercentage(demo02Escort) or 1) <= 0 then
		demo02Lost("demo02.escort_lost")
		ClearThink(self)
		DeleteScript(self)
	end
end

-- The escort is lost: the objective fails, the mission is lost and asks whether to restart.
function demo02Lost(reason)
	demo02Ended = true
	CountdownCancel()
	Objectives_Failed(demo02Party, nil, "demo02_escort", reason)
	demo02Result(false)
	Scoring_SetConditionMessage(reason)
	Scoring_SetMissionCompleted(false)
	Objectives_ClientRefresh()
	CreateScript("demo02Closing")
end

-- The loss caption stands five seconds before the question.
function demo02Closing(self)
	SetThink(self, "demo02Close")
	SetWait(self, 5)
end

function demo02Close(self, message)
	if message then
		return
	end
	ClearThink(self)
	DeleteScript(self)
	EndScene()
end

-- The objectives the debriefing lists.
Mission = Mission or {}
Mission.Objectives = {
	primary = {[1] = {ID = "demo02_escort", Text = "demo02.escort", Active = true}},
	secondary = {[1] = {ID = "demo02_fighters", Text = "demo02.fighters", Active = true}},
}

-- The picture has come up from black at the start: the relief's radio call, then the hint.
function demo02Dawn()
	SoundFade(1, "", 1)
	StartDialog("demo02_relief", {sequence = {{message = "demo02_relief"}}})
end

-- The call's last line has ended.
function demo02Answered()
	ShowHint("DEMO02_HOLD")
end

function luaStageInit()
	-- The mission opens dark and brightens over two seconds, its sound with it.
	Blackout(true, "", true)
	Blackout(false, "demo02Dawn", 2)
	local escort = FindEntity("escort")
	local fighters = FindEntity("fighters")
	Objectives_Add(demo02Party, nil, "demo02_escort", "demo02.escort", "primary", escort)
	Objectives_Add(demo02Party, nil, "demo02_fighters", "demo02.fighters", "secondary", fighters)
	Scoring_SetFinalScoringFunctionName("demo02FinalScore")
	-- The debriefing's time is the time played.
	Scoring_RealPlayTimeRunning(true)
	MissionNarrative("demo02.title")
	CreateScript("demo02Watch")
	Countdown("demo02.countdown", 1, 30, "demo02Relief")
	demo02Escort = escort
	CreateScript("demo02AttackWatch")
	-- The fighters fly the loop round the island at 400 m.
	if fighters then
		PilotMoveOnPath(fighters, FindEntity("air_path"), 3, 5)
	end
end
