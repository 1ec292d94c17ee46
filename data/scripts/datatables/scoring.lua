-- Points given for each kind of result.

Scoring = {
	UnitDestroyed = 100,
	ObjectiveCompleted = 500,
	MissionCompleted = 1000,
}
