deep = { type = "timed", timeLeft = 3 }
at = deep
for i = 1, 10000 do at.decorated = { type = "timed", timeLeft = i } at = at.decorated end
at.decorated = { pID = Plane, type = "turnToHdg", heading = 1/0, angle = 0.1 }
Saved = { _bot = {},
  [1] = { commandName = "FlikFlakCmd", condition = deep, left = true, timer = 1 },
  [2] = { commandName = "TightTurnCmd", condition = { pID = Plane, type = "turnToHdg", heading = 1/0, angle = 0.2 } },
  [3] = { commandName = "BarrelRollCmd", condition = { pID = Plane, type = "turnTo", pos = { 0, 0, 1 }, angle = 0/0 } },
  [4] = { commandName = "TightTurnCmd", condition = { type = "timed", timeLeft = 2,
          decorated = { pID = Plane, type = "turnToHdg", heading = -1/0, angle = 0.1 } } },
  [5] = { commandName = "MoveOnPathCmd" }, [6] = { commandName = "Land" }, [7] = { commandName = "Dogfight" },
  [8] = { commandName = "StopCmd", avoidFlags = 1e30 },
  [9] = { commandName = "TightTurnCmd", condition = { pID = Plane, type = "turnToHdg", heading = 0.5, angle = 0.2 } } }
