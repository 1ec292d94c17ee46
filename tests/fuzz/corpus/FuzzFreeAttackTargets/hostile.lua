AttackLists = {
	DepthCharge = { "SUBMARINE", "DESTROYER", "SHIP" },
	Strike = { ["0"] = "SUBMARIN", ["1"] = 0/0, ["2"] = 1/0, ["3"] = -1e39, ["4"] = true, ["5"] = {}, ["23"] = 7, ["24"] = 8 },
	DiveBomb = "none",
	LevelBomb = { ["0"] = "ship", ["1"] = "", ["2"] = 2147483648, ["-1"] = 6 },
	TorpedoBomb = { [0] = 6, ["0.0"] = 7, ["1"] = function() end },
	NonFighterGun = setmetatable({}, { __index = function(t, k) return "SHIP" end }),
	FighterGun = { ["0"] = 19.75, ["3"] = "FIGHTER" },
}
