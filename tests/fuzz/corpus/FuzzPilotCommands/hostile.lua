loop = { type = "timed", timeLeft = 5 } loop.decorated = loop
Saved = { [1] = { commandName = "NoSuchCmd" }, [2] = { commandName = "tightturncmd", condition = { type = "x" } },
  [3] = { commandName = "FlikFlakCmd", timer = 0/0, condition = { type = "simpletimed", timeLeft = 1/0 } },
  [4] = { commandName = "SplitSCmd", stage = 7, sign = 1e39 }, [5] = { commandName = "GainAltitudeCmd", alt = -1/0, target = 99999 },
  [6] = { commandName = "BARRELROLLCMD", refPitch = 1e30, condition = { type = "FARAWAY", pID = -5, pos = "x" } },
  [7] = { commandName = "FlikFlakCmd", timer = -1e30, condition = loop }, [8] = "text",
  [9] = { commandName = "ImmelmannCmd", stage = -1 }, [10] = { commandName = 5, condition = 5 } }
for i = 11, 200 do Saved[i] = { commandName = "TightTurnCmd", condition = loop } end
