-- The scoring rules: points for kills, damage and surviving units by unit category (category
-- names are matched without regard to case), and the multipliers of the score formulas.

Scoring = {
	kill = {
		destroyer = {destroyer = 150, submarine = 200, fighter = 20, battleship = 400, cruiser = 250},
		submarine = {destroyer = 180, submarine = 150, battleship = 450, cruiser = 300, cargo = 80},
		fighter = {fighter = 40, destroyer = 120, submarine = 150, levelbomber = 60, divebomber = 50,
			torpedobomber = 50},
	},
	damage = {
		destroyer = {destroyer = 0.05, submarine = 0.08, fighter = 0.02},
		submarine = {destroyer = 0.06, submarine = 0.06},
		fighter = {fighter = 0.03, destroyer = 0.02, submarine = 0.03},
	},
	remaining = {
		destroyer = 50,
		submarine = 60,
		fighter = 10,
	},
	AllyKillMultiplier = -1.0,
	AllyHitMultiplier = -0.5,
	AllyDamageMultiplier = -1.0,
	NeutralKillMultiplier = -0.5,
	NeutralHitMultiplier = -0.25,
	NeutralDamageMultiplier = -0.5,
	RemainingMultiplier = 1.0,
	CommandMapUsageMultiplier = 0.5,
	SuicideMultiplier = -10.0,
	CommandVienTimeLimit = 600,
	InGameScoreUpdateTimeInterval = 1.0,
	ReCalcTimeInterval = 5.0,
	ActionScoreMultiplier = 1.0,
	SkirmishScoreMultiplier = 1.0,
	-- Missions (by their scenes' uniqueID) whose single plays go to an online leaderboard, in
	-- groups that share one.
	StatisticsGroups = {
		{1001},
	},
}
