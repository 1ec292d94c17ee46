-- The online leaderboards: the boards the leaderboards screen offers, in the order left and right
-- step through them, and the two campaigns' mission lists.
--
-- Each board is an online statistics view (View) ranked by one property (Property): the game
-- writes the player's value there when a single-player mission ends. A board with Group holds the
-- best score of the missions of that statistics group (the groups of scoring.lua, from 1); a board
-- with Campaign ("USN" or "IJN") holds the campaign total of that side: the best score of every
-- completed mission of the side's list ("USN01", "USN02" ... up to the list's length).
Leaderboards = {
	Boards = {
		{ Name = "FE.lb_board_missions", View = 20, Property = 0x20000100, Group = 1 },
		{ Name = "FE.lb_board_usn", View = 21, Property = 0x20000101, Campaign = "USN" },
		{ Name = "FE.lb_board_ijn", View = 22, Property = 0x20000101, Campaign = "IJN" },
	},
	-- The demo's two campaigns have no missions yet (MissionTree.lua): their boards stay empty.
	CampaignUSN = {},
	CampaignIJN = {},
}
