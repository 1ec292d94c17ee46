HighLvlAIGlobals = {
	IslandCaptureParams_Rookie = { UnitWeights = "x", AttackerVSTarget = { ValueRandomMul = 3, TorpedoParams = { "a", {} } } },
	IslandCaptureParams_Regular = {
		Constants = { Capture_ActAttackTargetWeightMul = {}, Capture_ActAttackTargetWeightMulDist = 7 },
		SupportValues = { SV01 = { "DESTROYER", "destroyer", 1 }, SV02 = { 5, nil, "z" }, SV03 = { "FIGHTER", "SUBMARINE" } },
		ForcedTargetWeightValues = { { "PLANE", 3.7, true }, { 1e12, "NOPE", 1, 2, 3, true, 1/0 }, "not a rule", { } },
	},
	IslandCaptureParams_Veteran = 12,
	DuelParams = { BulletTypeAccuracy = { MachineGun = { 0/0, -1/0 } } },
}
