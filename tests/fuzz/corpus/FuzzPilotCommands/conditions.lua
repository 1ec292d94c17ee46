deep = { type = "timed", timeLeft = 1 }
for i = 1, 10000 do deep = { type = "timed", timeLeft = 1, decorated = deep } end
Saved = { _bot = { level = 3 },
  [1] = { commandName = "TightTurnCmd", condition = { type = "turnToHdg", heading = 1/0, angle = 0.1 } },
  [2] = { commandName = "TightTurnCmd", condition = { type = "TURNTOHDG", heading = 1, angle = 0/0 } },
  [3] = { commandName = "BarrelRollCmd", condition = { type = "turnTo", pos = { 0, 0, 1 }, angle = -1/0 } },
  [4] = { commandName = "FlikFlakCmd", condition = { type = "farAway", pos = { 1/0, 0, 0 }, dist2 = 4 } },
  [5] = { commandName = "TightTurnCmd", condition = { type = "turnAway", pos = { 0, 0/0, 1 } } },
  [6] = { commandName = "FlikFlakCmd", condition = { type = "timed", timeLeft = 2,
    decorated = { type = "timed", timeLeft = 3, decorated = { type = "turnToHdg", heading = 1e39, angle = 1 } } } },
  [7] = { commandName = "FlikFlakCmd", condition = deep },
  [8] = { commandName = "Dogfight" },
  [9] = { commandName = "moveto ", avoidFlags = 7 },
  [10] = { commandName = "MOVETO", avoidFlags = 1/0, pos = { 0/0, 0, 0 } },
  [11] = { commandName = "TightTurnCmd", condition = { type = "turnToHdg", heading = 1, angle = 0.1 } } }
