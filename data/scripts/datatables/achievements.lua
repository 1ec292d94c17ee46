-- The award codes: badges ("BU", "BW", "BO") add their Score to the badge total; achievements with
-- an XLastAchievementID of 1 to 99 are reported online; Params[1] is the threshold the scoring
-- tests for the code. The demo has no picture of each award: every one shows the atlas's medal.
Achievements = {
	-- A save folder of the earlier game was found when the front end loaded.
	GA_HM = {Name = "FE.ach_ga_hm", Description = "FE.ach_ga_hm_desc", GUITexture = "common/medal.tga", XLastAchievementID = 1},
	-- A destroyer's torpedo kills: the award at the third.
	RUA_DU = {Name = "FE.ach_rua_du", Description = "FE.ach_rua_du_desc", GUITexture = "common/medal.tga", XLastAchievementID = 11,
		Params = {3}},
	-- A battleship's kill of a ship beyond this many metres.
	RUA_BU = {Name = "FE.ach_rua_bu", Description = "FE.ach_rua_bu_desc", GUITexture = "common/medal.tga", XLastAchievementID = 12,
		Params = {15000}},
	-- A warship's kill while its own health is at most this many percent.
	GA_WY = {Name = "FE.ach_ga_wy", Description = "FE.ach_ga_wy_desc", GUITexture = "common/medal.tga", XLastAchievementID = 21,
		Params = {10}},
	-- A doomed ship saved by its crew at or under this many percent health.
	GA_PL = {Name = "FE.ach_ga_pl", Description = "FE.ach_ga_pl_desc", GUITexture = "common/medal.tga", XLastAchievementID = 22,
		Params = {40}},
	-- Badges: the destroyer, submarine and fighter units destroyed in person.
	BU_DM = {Name = "FE.ach_bu_dm", Description = "FE.ach_bu_dm_desc", GUITexture = "common/medal.tga", Score = 100, Params = {5}},
	BU_SM = {Name = "FE.ach_bu_sm", Description = "FE.ach_bu_sm_desc", GUITexture = "common/medal.tga", Score = 100, Params = {5}},
	BU_FA = {Name = "FE.ach_bu_fa", Description = "FE.ach_bu_fa_desc", GUITexture = "common/medal.tga", Score = 50, Params = {10}},
	-- Badges: the other units destroyed in person, by the player's own unit.
	BU_PTM = {Name = "FE.ach_bu_ptm", Description = "FE.ach_bu_ptm_desc", GUITexture = "common/medal.tga", Score = 100, Params = {5}},
	BU_BM = {Name = "FE.ach_bu_bm", Description = "FE.ach_bu_bm_desc", GUITexture = "common/medal.tga", Score = 150, Params = {5}},
	BU_CM = {Name = "FE.ach_bu_cm", Description = "FE.ach_bu_cm_desc", GUITexture = "common/medal.tga", Score = 120, Params = {5}},
	BU_VLB = {Name = "FE.ach_bu_vlb", Description = "FE.ach_bu_vlb_desc", GUITexture = "common/medal.tga", Score = 50, Params = {10}},
	BU_VDB = {Name = "FE.ach_bu_vdb", Description = "FE.ach_bu_vdb_desc", GUITexture = "common/medal.tga", Score = 50, Params = {10}},
	BU_VTB = {Name = "FE.ach_bu_vtb", Description = "FE.ach_bu_vtb_desc", GUITexture = "common/medal.tga", Score = 50, Params = {10}},
	BU_VR = {Name = "FE.ach_bu_vr", Description = "FE.ach_bu_vr_desc", GUITexture = "common/medal.tga", Score = 50, Params = {5}},
	-- Badges: the mission's statistics (units commanded past the time limit, repairs, most kills by one ship or plane, islands, enemy hits).
	BO_CV = {Name = "FE.ach_bo_cv", Description = "FE.ach_bo_cv_desc", GUITexture = "common/medal.tga", Score = 50, Params = {3}},
	BO_DCM = {Name = "FE.ach_bo_dcm", Description = "FE.ach_bo_dcm_desc", GUITexture = "common/medal.tga", Score = 50, Params = {10}},
	BO_KSS = {Name = "FE.ach_bo_kss", Description = "FE.ach_bo_kss_desc", GUITexture = "common/medal.tga", Score = 75, Params = {5}},
	BO_KSP = {Name = "FE.ach_bo_ksp", Description = "FE.ach_bo_ksp_desc", GUITexture = "common/medal.tga", Score = 75, Params = {5}},
	BO_SC = {Name = "FE.ach_bo_sc", Description = "FE.ach_bo_sc_desc", GUITexture = "common/medal.tga", Score = 75, Params = {3}},
	BO_EE = {Name = "FE.ach_bo_ee", Description = "FE.ach_bo_ee_desc", GUITexture = "common/medal.tga", Score = 50, Params = {100}},
	-- Badges: hostile hits by weapon kind (flak, guns, torpedoes, rockets, depth charges).
	BW_AAM = {Name = "FE.ach_bw_aam", Description = "FE.ach_bw_aam_desc", GUITexture = "common/medal.tga", Score = 50, Params = {200}},
	BW_AM = {Name = "FE.ach_bw_am", Description = "FE.ach_bw_am_desc", GUITexture = "common/medal.tga", Score = 50, Params = {200}},
	BW_TM = {Name = "FE.ach_bw_tm", Description = "FE.ach_bw_tm_desc", GUITexture = "common/medal.tga", Score = 50, Params = {20}},
	BW_RM = {Name = "FE.ach_bw_rm", Description = "FE.ach_bw_rm_desc", GUITexture = "common/medal.tga", Score = 50, Params = {50}},
	BW_DCM = {Name = "FE.ach_bw_dcm", Description = "FE.ach_bw_dcm_desc", GUITexture = "common/medal.tga", Score = 50, Params = {20}},
	-- Actions: a cruiser's kill within this many seconds; submarine kills of battleships; P1 fighter kills within P2 seconds; torpedo hits of one bomber.
	RUA_CU = {Name = "FE.ach_rua_cu", Description = "FE.ach_rua_cu_desc", GUITexture = "common/medal.tga", XLastAchievementID = 13, Params = {60}},
	RUA_SU = {Name = "FE.ach_rua_su", Description = "FE.ach_rua_su_desc", GUITexture = "common/medal.tga", XLastAchievementID = 14, Params = {2}},
	RUA_FU = {Name = "FE.ach_rua_fu", Description = "FE.ach_rua_fu_desc", GUITexture = "common/medal.tga", XLastAchievementID = 15, Params = {5, 60}},
	RUA_TBU = {Name = "FE.ach_rua_tbu", Description = "FE.ach_rua_tbu_desc", GUITexture = "common/medal.tga", XLastAchievementID = 16, Params = {3}},
	-- Hits: a kamikaze run on an enemy ship at this many metres a second or more; a level bomber's
	-- bomb on a second target within P2 seconds of its last hit; dive-bomb hits on ships; support
	-- planes delivered.
	RUA_KU = {Name = "FE.ach_rua_ku", Description = "FE.ach_rua_ku_desc", GUITexture = "common/medal.tga", XLastAchievementID = 17, Params = {100}},
	RUA_LBU = {Name = "FE.ach_rua_lbu", Description = "FE.ach_rua_lbu_desc", GUITexture = "common/medal.tga", XLastAchievementID = 18, Params = {1, 30}},
	RUA_DBU = {Name = "FE.ach_rua_dbu", Description = "FE.ach_rua_dbu_desc", GUITexture = "common/medal.tga", XLastAchievementID = 19, Params = {3}},
	RUA_MU = {Name = "FE.ach_rua_mu", Description = "FE.ach_rua_mu_desc", GUITexture = "common/medal.tga", XLastAchievementID = 20, Params = {3}},
	-- Actions: a submarine sunk by a submarine's torpedo; battleship overkills of motherships; a big ship sunk by a small one.
	GA_SH = {Name = "FE.ach_ga_sh", Description = "FE.ach_ga_sh_desc", GUITexture = "common/medal.tga", XLastAchievementID = 23, Params = {1}},
	GA_DB = {Name = "FE.ach_ga_db", Description = "FE.ach_ga_db_desc", GUITexture = "common/medal.tga", XLastAchievementID = 24, Params = {1}},
	GA_AO = {Name = "FE.ach_ga_ao", Description = "FE.ach_ga_ao_desc", GUITexture = "common/medal.tga", XLastAchievementID = 25, Params = {1}},
	-- Campaign: every mission of a side finished (P1 the least difficulty beyond rookie), and finished at level P1.
	CA_SA = {Name = "FE.ach_ca_sa", Description = "FE.ach_ca_sa_desc", GUITexture = "common/medal.tga", XLastAchievementID = 31, Params = {0}},
	CA_CUM = {Name = "FE.ach_ca_cum", Description = "FE.ach_ca_cum_desc", GUITexture = "common/medal.tga", XLastAchievementID = 32, Params = {2}},
	CA_OF = {Name = "FE.ach_ca_of", Description = "FE.ach_ca_of_desc", GUITexture = "common/medal.tga", XLastAchievementID = 33, Params = {0}},
	CA_CJM = {Name = "FE.ach_ca_cjm", Description = "FE.ach_ca_cjm_desc", GUITexture = "common/medal.tga", XLastAchievementID = 34, Params = {2}},
	-- Missions won in every game mode of the mask P2: the award when the sum of masks reaches P1.
	CA_IC = {Name = "FE.ach_ca_ic", Description = "FE.ach_ca_ic_desc", GUITexture = "common/medal.tga", XLastAchievementID = 35, Params = {15, 15}},
	CA_VR = {Name = "FE.ach_ca_vr", Description = "FE.ach_ca_vr_desc", GUITexture = "common/medal.tga", XLastAchievementID = 36, Params = {160, 16}},
	-- Multiplayer games played on a side, hosted and won; island captures without personal combat or the map.
	-- The multiplayer main menu shows these (Multi) in its grid.
	CA_USV = {Name = "FE.ach_ca_usv", Multi = true, Description = "FE.ach_ca_usv_desc", GUITexture = "common/medal.tga", XLastAchievementID = 37, Params = {10}},
	CA_USE = {Name = "FE.ach_ca_use", Multi = true, Description = "FE.ach_ca_use_desc", GUITexture = "common/medal.tga", XLastAchievementID = 38, Params = {50}},
	CA_JPV = {Name = "FE.ach_ca_jpv", Multi = true, Description = "FE.ach_ca_jpv_desc", GUITexture = "common/medal.tga", XLastAchievementID = 39, Params = {10}},
	CA_JPE = {Name = "FE.ach_ca_jpe", Multi = true, Description = "FE.ach_ca_jpe_desc", GUITexture = "common/medal.tga", XLastAchievementID = 40, Params = {50}},
	CA_HOS = {Name = "FE.ach_ca_hos", Multi = true, Description = "FE.ach_ca_hos_desc", GUITexture = "common/medal.tga", XLastAchievementID = 41, Params = {10}},
	CA_WOG = {Name = "FE.ach_ca_wog", Multi = true, Description = "FE.ach_ca_wog_desc", GUITexture = "common/medal.tga", XLastAchievementID = 42, Params = {10}},
	CA_AA = {Name = "FE.ach_ca_aa", Multi = true, Description = "FE.ach_ca_aa_desc", GUITexture = "common/medal.tga", XLastAchievementID = 43, Params = {5}},
	CA_FA = {Name = "FE.ach_ca_fa", Multi = true, Description = "FE.ach_ca_fa_desc", GUITexture = "common/medal.tga", XLastAchievementID = 44, Params = {5}},
	-- The multiplayer rank: the summed score each rank needs; the two ranks that are achievements.
	RANK = {Name = "FE.ach_rank", Description = "FE.ach_rank_desc", GUITexture = "common/medal.tga", Params = {0, 1000, 5000, 20000, 50000, 100000, 200000, 400000}},
	RANK_FR = {Name = "FE.ach_rank_fr", Description = "FE.ach_rank_fr_desc", GUITexture = "common/medal.tga", XLastAchievementID = 45, Params = {3}},
	RANK_SR = {Name = "FE.ach_rank_sr", Description = "FE.ach_rank_sr_desc", GUITexture = "common/medal.tga", XLastAchievementID = 46, Params = {6}},
}
