-- The award codes: badges ("BU", "BW", "BO") add their Score to the badge total; achievements with
-- an XLastAchievementID of 1 to 99 are reported online; Params[1] is the threshold the scoring
-- tests for the code.
Achievements = {
	-- A save folder of the earlier game was found when the front end loaded.
	GA_HM = {Name = "GA_HM", Description = "GA_HM_desc", GUITexture = "awards/ga_hm.dds", XLastAchievementID = 1},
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
	-- Badges: the other units destroyed in person, by the player's own unit.
	BU_PTM = {Name = "BU_PTM", Description = "BU_PTM_desc", GUITexture = "awards/bu_ptm.dds", Score = 100, Params = {5}},
	BU_BM = {Name = "BU_BM", Description = "BU_BM_desc", GUITexture = "awards/bu_bm.dds", Score = 150, Params = {5}},
	BU_CM = {Name = "BU_CM", Description = "BU_CM_desc", GUITexture = "awards/bu_cm.dds", Score = 120, Params = {5}},
	BU_VLB = {Name = "BU_VLB", Description = "BU_VLB_desc", GUITexture = "awards/bu_vlb.dds", Score = 50, Params = {10}},
	BU_VDB = {Name = "BU_VDB", Description = "BU_VDB_desc", GUITexture = "awards/bu_vdb.dds", Score = 50, Params = {10}},
	BU_VTB = {Name = "BU_VTB", Description = "BU_VTB_desc", GUITexture = "awards/bu_vtb.dds", Score = 50, Params = {10}},
	BU_VR = {Name = "BU_VR", Description = "BU_VR_desc", GUITexture = "awards/bu_vr.dds", Score = 50, Params = {5}},
	-- Badges: the mission's statistics (units commanded past the time limit, repairs, most kills by one ship or plane, islands, enemy hits).
	BO_CV = {Name = "BO_CV", Description = "BO_CV_desc", GUITexture = "awards/bo_cv.dds", Score = 50, Params = {3}},
	BO_DCM = {Name = "BO_DCM", Description = "BO_DCM_desc", GUITexture = "awards/bo_dcm.dds", Score = 50, Params = {10}},
	BO_KSS = {Name = "BO_KSS", Description = "BO_KSS_desc", GUITexture = "awards/bo_kss.dds", Score = 75, Params = {5}},
	BO_KSP = {Name = "BO_KSP", Description = "BO_KSP_desc", GUITexture = "awards/bo_ksp.dds", Score = 75, Params = {5}},
	BO_SC = {Name = "BO_SC", Description = "BO_SC_desc", GUITexture = "awards/bo_sc.dds", Score = 75, Params = {3}},
	BO_EE = {Name = "BO_EE", Description = "BO_EE_desc", GUITexture = "awards/bo_ee.dds", Score = 50, Params = {100}},
	-- Badges: hostile hits by weapon kind (flak, guns, torpedoes, rockets, depth charges).
	BW_AAM = {Name = "BW_AAM", Description = "BW_AAM_desc", GUITexture = "awards/bw_aam.dds", Score = 50, Params = {200}},
	BW_AM = {Name = "BW_AM", Description = "BW_AM_desc", GUITexture = "awards/bw_am.dds", Score = 50, Params = {200}},
	BW_TM = {Name = "BW_TM", Description = "BW_TM_desc", GUITexture = "awards/bw_tm.dds", Score = 50, Params = {20}},
	BW_RM = {Name = "BW_RM", Description = "BW_RM_desc", GUITexture = "awards/bw_rm.dds", Score = 50, Params = {50}},
	BW_DCM = {Name = "BW_DCM", Description = "BW_DCM_desc", GUITexture = "awards/bw_dcm.dds", Score = 50, Params = {20}},
	-- Actions: a cruiser's kill within this many seconds; submarine kills of battleships; P1 fighter kills within P2 seconds; torpedo hits of one bomber.
	RUA_CU = {Name = "RUA_CU", Description = "RUA_CU_desc", GUITexture = "awards/rua_cu.dds", XLastAchievementID = 13, Params = {60}},
	RUA_SU = {Name = "RUA_SU", Description = "RUA_SU_desc", GUITexture = "awards/rua_su.dds", XLastAchievementID = 14, Params = {2}},
	RUA_FU = {Name = "RUA_FU", Description = "RUA_FU_desc", GUITexture = "awards/rua_fu.dds", XLastAchievementID = 15, Params = {5, 60}},
	RUA_TBU = {Name = "RUA_TBU", Description = "RUA_TBU_desc", GUITexture = "awards/rua_tbu.dds", XLastAchievementID = 16, Params = {3}},
	-- Hits: a kamikaze run on an enemy ship at this many metres a second or more; a level bomber's
	-- bomb on a second target within P2 seconds of its last hit; dive-bomb hits on ships; support
	-- planes delivered.
	RUA_KU = {Name = "RUA_KU", Description = "RUA_KU_desc", GUITexture = "awards/rua_ku.dds", XLastAchievementID = 17, Params = {100}},
	RUA_LBU = {Name = "RUA_LBU", Description = "RUA_LBU_desc", GUITexture = "awards/rua_lbu.dds", XLastAchievementID = 18, Params = {1, 30}},
	RUA_DBU = {Name = "RUA_DBU", Description = "RUA_DBU_desc", GUITexture = "awards/rua_dbu.dds", XLastAchievementID = 19, Params = {3}},
	RUA_MU = {Name = "RUA_MU", Description = "RUA_MU_desc", GUITexture = "awards/rua_mu.dds", XLastAchievementID = 20, Params = {3}},
	-- Actions: a submarine sunk by a submarine's torpedo; battleship overkills of motherships; a big ship sunk by a small one.
	GA_SH = {Name = "GA_SH", Description = "GA_SH_desc", GUITexture = "awards/ga_sh.dds", XLastAchievementID = 23, Params = {1}},
	GA_DB = {Name = "GA_DB", Description = "GA_DB_desc", GUITexture = "awards/ga_db.dds", XLastAchievementID = 24, Params = {1}},
	GA_AO = {Name = "GA_AO", Description = "GA_AO_desc", GUITexture = "awards/ga_ao.dds", XLastAchievementID = 25, Params = {1}},
	-- Campaign: every mission of a side finished (P1 the least difficulty beyond rookie), and finished at level P1.
	CA_SA = {Name = "CA_SA", Description = "CA_SA_desc", GUITexture = "awards/ca_sa.dds", XLastAchievementID = 31, Params = {0}},
	CA_CUM = {Name = "CA_CUM", Description = "CA_CUM_desc", GUITexture = "awards/ca_cum.dds", XLastAchievementID = 32, Params = {2}},
	CA_OF = {Name = "CA_OF", Description = "CA_OF_desc", GUITexture = "awards/ca_of.dds", XLastAchievementID = 33, Params = {0}},
	CA_CJM = {Name = "CA_CJM", Description = "CA_CJM_desc", GUITexture = "awards/ca_cjm.dds", XLastAchievementID = 34, Params = {2}},
	-- Missions won in every game mode of the mask P2: the award when the sum of masks reaches P1.
	CA_IC = {Name = "CA_IC", Description = "CA_IC_desc", GUITexture = "awards/ca_ic.dds", XLastAchievementID = 35, Params = {15, 15}},
	CA_VR = {Name = "CA_VR", Description = "CA_VR_desc", GUITexture = "awards/ca_vr.dds", XLastAchievementID = 36, Params = {160, 16}},
	-- Multiplayer games played on a side, hosted and won; island captures without personal combat or the map.
	-- The multiplayer main menu shows these (Multi) in its grid.
	CA_USV = {Name = "CA_USV", Multi = true, Description = "CA_USV_desc", GUITexture = "awards/ca_usv.dds", XLastAchievementID = 37, Params = {10}},
	CA_USE = {Name = "CA_USE", Multi = true, Description = "CA_USE_desc", GUITexture = "awards/ca_use.dds", XLastAchievementID = 38, Params = {50}},
	CA_JPV = {Name = "CA_JPV", Multi = true, Description = "CA_JPV_desc", GUITexture = "awards/ca_jpv.dds", XLastAchievementID = 39, Params = {10}},
	CA_JPE = {Name = "CA_JPE", Multi = true, Description = "CA_JPE_desc", GUITexture = "awards/ca_jpe.dds", XLastAchievementID = 40, Params = {50}},
	CA_HOS = {Name = "CA_HOS", Multi = true, Description = "CA_HOS_desc", GUITexture = "awards/ca_hos.dds", XLastAchievementID = 41, Params = {10}},
	CA_WOG = {Name = "CA_WOG", Multi = true, Description = "CA_WOG_desc", GUITexture = "awards/ca_wog.dds", XLastAchievementID = 42, Params = {10}},
	CA_AA = {Name = "CA_AA", Multi = true, Description = "CA_AA_desc", GUITexture = "awards/ca_aa.dds", XLastAchievementID = 43, Params = {5}},
	CA_FA = {Name = "CA_FA", Multi = true, Description = "CA_FA_desc", GUITexture = "awards/ca_fa.dds", XLastAchievementID = 44, Params = {5}},
	-- The multiplayer rank: the summed score each rank needs; the two ranks that are achievements.
	RANK = {Name = "RANK", Description = "RANK_desc", GUITexture = "awards/rank.dds", Params = {0, 1000, 5000, 20000, 50000, 100000, 200000, 400000}},
	RANK_FR = {Name = "RANK_FR", Description = "RANK_FR_desc", GUITexture = "awards/rank_fr.dds", XLastAchievementID = 45, Params = {3}},
	RANK_SR = {Name = "RANK_SR", Description = "RANK_SR_desc", GUITexture = "awards/rank_sr.dds", XLastAchievementID = 46, Params = {6}},
}
