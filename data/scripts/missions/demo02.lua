-- The demo island's short mission: keep the escort afloat until relief arrives. At the start it
-- adds its two objectives (the escort primary, the fighters secondary), shows its title and starts
-- a 30 s countdown. A script entity completes the secondary objective after 10 s; when the
-- countdown runs out the primary is complete, the mission is won and the scene ends.

-- The party of the player's slot; the objectives are the whole party's.
demo02Party = 0

-- The script entity's first think: wait ten seconds.
function demo02Watch(self)
	SetThink(self, "demo02FightersOnStation")
	SetWait(self, 10)
end

function demo02FightersOnStation(self)
	Objectives_Completed(demo02Party, nil, "demo02_fighters", "demo02.fighters_done")
	ClearThink(self)
	DeleteScript(self)
end

-- The final scoring: the mission's own score entry.
function demo02FinalScore()
	Scoring_SetMissionScore("relief", 500)
end

-- The countdown's end: the escort held out.
function demo02Relief()
	Objectives_Completed(demo02Party, nil, "demo02_escort", "demo02.escort_done")
	Scoring_SetMissionCompleted()
	EndScene()
end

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
	MissionNarrative("demo02.title")
	CreateScript("demo02Watch")
	Countdown("demo02.countdown", 1, 30, "demo02Relief")
	-- The fighters fly the loop round the island at 400 m.
	if fighters then
		PilotMoveOnPath(fighters, FindEntity("air_path"), 3, 5)
	end
end
