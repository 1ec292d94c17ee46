Saved = { [1] = { commandName = "moveto", avoidFlags = 3, altOffset = 12, closingComplete = 1,
    _updateTrgPosTimer = { freq = 0.5, time = 0.2 }, closingTime = -1, targetpos = { 100, 1500, 9000 },
    targetentity = Plane, state = 2 },
  [2] = { commandName = "MoveOnPathCmd", altOffset = 40, travelAltOffset = 30, state = 1 },
  [3] = { commandName = "MOVETO", targetpos = { 0/0, 1, 2 }, state = 99 },
  [4] = { commandName = "moveto", _updateTrgPosTimer = { freq = 0, time = 1/0 }, state = -7 },
  [5] = { commandName = "moveonpathcmd", altOffset = 1e39, state = 2 },
  [6] = { commandName = "moveto", targetentity = 424242, targetpos = "x", closingTime = -1/0 } }
