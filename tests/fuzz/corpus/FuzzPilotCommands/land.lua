Saved = { [1] = { commandName = "Land", stateIndex = 8 }, [2] = { commandName = "Land", stateIndex = -1 },
  [3] = { commandName = "Land", stateIndex = 3, approachAngle = 0/0 },
  [4] = { commandName = "Land", stateIndex = 2, updateLandQueueTimer = { freq = 0, time = 0 } },
  [5] = { commandName = "Land", stateIndex = 7, target = Plane },
  [6] = { commandName = "Land", stateIndex = 1, approachAngle = 1.5, approachPitch = 0.05, standbyHeightAdd = 42, queueTime = 7.5 },
  [7] = { commandName = "Land", stateIndex = 5, approachAngle = 1e39, queueTime = -1/0 } }
