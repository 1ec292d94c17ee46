Saved = { [1] = { commandName = "DepthCharge", stateIndex = 9 }, [2] = { commandName = "DepthCharge", stateIndex = -1 },
  [3] = { commandName = "DepthCharge", stateIndex = 5, _targetLock = { precision = { x = 0/0, y = 1, z = 1 } } },
  [4] = { commandName = "DepthCharge", stateIndex = 6, _targetLock = { vehicle = Plane, projtime = 1e39 } },
  [5] = { commandName = "DepthCharge", stateIndex = 4, _state_moveTo = { minAlt = -1/0, refDist = 5 } },
  [6] = { commandName = "DepthCharge", stateIndex = 8, _targetLock = { vehicle = Plane, error = { x = 3, y = 0, z = -4 } },
          _state_moveTo = { target = Plane, minAlt = 120, diffAlt = 120, refDist = 900 } },
  [7] = { commandName = "depthcharge", stateIndex = 2, _targetLock = "none" } }
