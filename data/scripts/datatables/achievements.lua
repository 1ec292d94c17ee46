-- The award codes: badges ("BU", "BW", "BO") add their Score to the badge total; achievements with
-- an XLastAchievementID of 1 to 99 are reported online; Params[1] is the threshold the scoring
-- tests for the code.
Achievements = {
	-- A destroyer's torpedo kills: the award at the third.
	RUA_DU = {Name = "RUA_DU", Description = "RUA_DU_desc", GUITexture = "awards/rua_du.dds", XLastAchievementID = 11,
		Params = {3}},
	-- A battleship's kill of a ship beyond this many metres.
	RUA_BU = {Name = "RUA_BU", Description = "RUA_BU_desc", GUITexture = "awards/rua_bu.dds", XLastAchievementID = 12,
		Params = {15000}},
	-- A warship's kill while its own health is at most this many percent.
	GA_WY = {Name = "GA_WY", Description = "GA_WY_desc", GUITexture = "awards/ga_wy.dds", XLastAchievementID = 21,
		Params = {10}},
	-- A doomed ship saved by its crew at or under this many percent health.
	GA_PL = {Name = "GA_PL", Description = "GA_PL_desc", GUITexture = "awards/ga_pl.dds", XLastAchievementID = 22,
		Params = {40}},
	-- Badges: the destroyer, submarine and fighter units destroyed in person.
	BU_DM = {Name = "BU_DM", Description = "BU_DM_desc", GUITexture = "awards/bu_dm.dds", Score = 100, Params = {5}},
	BU_SM = {Name = "BU_SM", Description = "BU_SM_desc", GUITexture = "awards/bu_sm.dds", Score = 100, Params = {5}},
	BU_FA = {Name = "BU_FA", Description = "BU_FA_desc", GUITexture = "awards/bu_fa.dds", Score = 50, Params = {10}},
}
