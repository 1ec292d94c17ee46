-- The hints: a title and description (text keys), the storing rule ("unique" once for the player,
-- "missionunique" once per mission, "cooldown" once per "cooldowntime" seconds, anything else
-- always) and the seconds on screen. System hints sit under SYSTEM, the others under OTHER.
HintSystemMessages = {
	SYSTEM = {
		Weapon = {
			{id = "GUNS", Title = "hints.guns_title", Description = "hints.guns_desc", storingrule = "unique",
				Type = "hints.weapon_hint"},
			{id = "TORPEDO", Title = "hints.torpedo_title", Description = "hints.torpedo_desc",
				storingrule = "unique", Type = "hints.weapon_hint"},
		},
		Unit = {
			-- A timed box: the demo's island mission runs on while the player reads it.
			{id = "BASICSHIP", Title = "hints.basicship_title", Description = "hints.basicship_desc",
				storingrule = "unique", Type = "hints.unit_hint"},
			{id = "BASICSHIP2", Title = "hints.basicship2_title", Description = "hints.basicship2_desc",
				storingrule = "unique", Type = "hints.unit_hint"},
		},
		Gameplay = {
			{id = "LEAK", Title = "hints.leak_title", Description = "hints.leak_desc", storingrule = "cooldown",
				cooldowntime = 120},
			-- The repair cross: explained at its first use, then a reminder while it is open.
			{id = "REPAIR1STUSE", Title = "hints.repair1stuse_title", Description = "hints.repair1stuse_desc",
				storingrule = "unique", duration = 2},
			{id = "REPPERMANENT", Title = "hints.reppermanent_title", Description = "hints.reppermanent_desc", duration = 0},
			-- The order cross: the same pair.
			{id = "ORDER1STUSE", Title = "hints.order1stuse_title", Description = "hints.order1stuse_desc",
				storingrule = "unique", duration = 2},
			{id = "ORDPERMANENT", Title = "hints.ordpermanent_title", Description = "hints.ordpermanent_desc", duration = 0},
			-- Shown with the warnings panel's stall warning.
			{id = "Advanced_Hint_Stall", Title = "hints.stall_title", Description = "hints.stall_desc",
				storingrule = "cooldown", cooldowntime = 120},
			-- The support manager and the power-up display: explained at their first use, then the
			-- support manager's reminder of what its level does.
			{id = "SM1STUSE", Title = "hints.sm1stuse_title", Description = "hints.sm1stuse_desc",
				storingrule = "unique", duration = 4},
			{id = "PUM1STUSE", Title = "hints.pum1stuse_title", Description = "hints.pum1stuse_desc",
				storingrule = "unique", duration = 4},
			{id = "PUMPERMANENT", Title = "hints.pumpermanent_title", Description = "hints.pumpermanent_desc", duration = 0},
			{id = "SMPERMANENTSPLEVEL", Title = "hints.smpermanentsplevel_title", Description = "hints.smpermanentsplevel_desc", duration = 0},
			{id = "SMPERMANENTSPLEVELSPECT", Title = "hints.smpermanentsplevelspect_title", Description = "hints.smpermanentsplevelspect_desc", duration = 0},
			{id = "SMPERMANENTUNITLEVEL", Title = "hints.smpermanentunitlevel_title", Description = "hints.smpermanentunitlevel_desc", duration = 0},
			{id = "SMPERMANENTUNITLEVELSPECT", Title = "hints.smpermanentunitlevelspect_title", Description = "hints.smpermanentunitlevelspect_desc", duration = 0},
			{id = "SMPERMANENTUNITLEVELPLANE", Title = "hints.smpermanentunitlevelplane_title", Description = "hints.smpermanentunitlevelplane_desc", duration = 0},
			{id = "SMPERMANENTUNITLEVELPLANESPECT", Title = "hints.smpermanentunitlevelplanespect_title", Description = "hints.smpermanentunitlevelplanespect_desc", duration = 0},
			{id = "SMPERMANENTSHIP", Title = "hints.smpermanentship_title", Description = "hints.smpermanentship_desc", duration = 0},
			{id = "SMPERMANENTSHIPSPECT", Title = "hints.smpermanentshipspect_title", Description = "hints.smpermanentshipspect_desc", duration = 0},
			{id = "SMPERMANENTPLANE", Title = "hints.smpermanentplane_title", Description = "hints.smpermanentplane_desc", duration = 0},
			{id = "SMPERMANENTPLANESPECT", Title = "hints.smpermanentplanespect_title", Description = "hints.smpermanentplanespect_desc", duration = 0},
		},
	},
	OTHER = {
		Single = {
			{id = "DEMO01_ESCORT", Title = "hints.demo01_escort_title", Description = "hints.demo01_escort_desc",
				storingrule = "missionunique", missionspecific = true},
			-- The short mission's opening hint: it holds the game until it is confirmed.
			{id = "DEMO02_HOLD", Title = "hints.demo02_hold_title", Description = "hints.demo02_hold_desc",
				critical = true, storingrule = "always", missionspecific = true, duration = -1},
		},
		Multi = {},
	},
}
