Saved = { [1] = { commandName = "Dogfight", stateIndex = 99 }, [2] = { commandName = "Dogfight", stateIndex = -1 },
  [3] = { commandName = "dogfight", stateIndex = 2, _targetLock = { vehicle = Plane, projtime = 1e39 }, squadName = Plane },
  [4] = { commandName = "Dogfight", stateIndex = 3, targetfindangle = 0/0, targetfindweight = 1/0, washittimer = -1/0 },
  [5] = { commandName = "Dogfight", stateIndex = 1, inattackrange = true, targetfindangle = 0.5, targetfindweight = 1,
          washittimer = 3, _state_moveTo = { target = Plane, minAlt = 900, diffAlt = 900, refDist = 1200 } } }
