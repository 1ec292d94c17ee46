-- The hand-mode movie camera's limits: its top speeds (world units and radians a second), the time
-- it takes to reach them, how far ahead of a moving target it aims and its overview height.
MovieCamera = {
	MoveSpeedDefaultLimit = 60,
	RotationSpeedDefaultLimit = 1.5,
	GeneralAccelerationDefaultTime = 1.0,
	DefaultDeviationFactor = 0.25,
	OverviewModeDefaultHeight = 400,
}
