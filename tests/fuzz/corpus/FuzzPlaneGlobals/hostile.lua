PlaneGlobals = { Dynamics = { Water = 3, SpdMultipliers = { LevelFlight = 1e39 }, RotationLimit = 1e30,
  WheelFrictionSpeed = "x", RunwayYawTurnSpdLimit = { {}, 1 } }, Pilot = { Follow = { SmallPlaneDisplacement = 4,
  MaxFollowSpdTargetDir = 0/0 }, Kamikaze = { RocketLike = { AttackRange = "far" } } },
  PlaneCamera = setmetatable({}, { __index = function() return 1 end }) }
