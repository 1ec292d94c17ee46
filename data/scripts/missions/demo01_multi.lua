-- The demo island's matches (duel and island capture). The host runs this script; the clients
-- learn the end from the host's scene end and the result from its scoring.
--
-- A match ends when a side gives up (the game raises "surrender" for a side whose players have
-- all lost their units or voted to surrender: the other side wins) or at the lobby's time limit
-- (the side whose players scored more wins; on equal scores the second side, which has held out,
-- wins: both debriefings name the same winner).

-- Seconds between the end's decision and the scene's end, so that the clients' scores reach the
-- host first and everybody's debriefing shows the same result.
local kScoreWait = 2

function luaStageInit()
	demo01MultiOver = false
	local settings = LobbySettings or {}
	local minutes = tonumber(settings.TimeLimit) or tonumber(settings.TimeLimit_IC) or 20
	demo01MultiLimit = minutes * 60
	AddListener("surrender", "demo01MultiSurrender", {callback = "demo01MultiSurrender", party = {}})
	CreateScript("demo01MultiWatch")
end

-- The game's word at the scene's end when the host left it (quit) or the session ended it for want
-- of players (tooFew; party is the host's side). The match's own end has set every result by then;
-- a match ended for want of players before it did goes to the host's side, which held out.
function luaMultiQuit(party, quit, tooFew)
	if demo01MultiOver or quit then
		return
	end
	demo01MultiOver = true
	for slot, side in pairs(Multi_GetPlayers()) do
		Scoring_SetMissionCompleted(slot, side == party)
		Scoring_SetConditionMessage(slot, "mp.end_surrender")
	end
end

function demo01MultiSurrender(party)
	demo01MultiEnd(party == 0 and 1 or 0, "mp.end_surrender")
end

-- The time limit's watch, once a second.
function demo01MultiWatch(self)
	SetThink(self, "demo01MultiClock")
	SetWait(self, 1)
end

function demo01MultiClock(self)
	SetWait(self, 1)
	if demo01MultiOver then
		ClearThink(self)
		DeleteScript(self)
		return
	end
	if GameTime() < demo01MultiLimit then
		return
	end
	local scores = {[0] = 0, [1] = 0}
	for slot, party in pairs(Multi_GetPlayers()) do
		if scores[party] then
			scores[party] = scores[party] + (Scoring_GetTotalMissionScore(slot) or 0)
		end
	end
	local winner = 1
	if scores[0] > scores[1] then
		winner = 0
	end
	demo01MultiEnd(winner, "mp.end_timelimit")
end

-- Every human player's result and the reason, then the clients' scores, then the scene's end.
function demo01MultiEnd(winner, reason)
	if demo01MultiOver then
		return
	end
	demo01MultiOver = true
	for slot, party in pairs(Multi_GetPlayers()) do
		Scoring_SetMissionCompleted(slot, party == winner)
		Scoring_SetConditionMessage(slot, reason)
	end
	EndSCore()
	CreateScript("demo01MultiClose")
end

function demo01MultiClose(self)
	SetThink(self, "demo01MultiEndScene")
	SetWait(self, kScoreWait)
end

function demo01MultiEndScene(self)
	ClearThink(self)
	DeleteScript(self)
	EndScene()
end
