Saved = { [1] = { commandName = "DropKamikaze", stateIndex = 7 }, [2] = { commandName = "DropKamikaze", stateIndex = -1 },
  [3] = { commandName = "DROPKAMIKAZE", stateIndex = 6, targetLock = { vehicle = Plane, projtime = 0/0 } },
  [4] = { commandName = "DropKamikaze", stateIndex = 3, startDist = 1/0, targetHdg = 0/0 },
  [5] = { commandName = "DropKamikaze", stateIndex = 5, targetLock = { vehicle = Plane }, startDist = 1800, attackDist = 2300,
          targetDist = 2500, insideAttackRange = true, targetHdg = 0.5, currentAvoidFlag = 1,
          _state_moveTo = { target = Plane, minAlt = 1100, diffAlt = 1200, refDist = 1800 } },
  [6] = { commandName = "DropKamikaze", stateIndex = 4, _state_moveTo = { minAlt = -1/0 } },
  [7] = { commandName = "Kamikaze", stateIndex = 1 } }
