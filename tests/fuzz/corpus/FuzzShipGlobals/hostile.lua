ShipGlobals = { ShipAvoidance = { RightOfWayValues = { { 1, 2 }, "x", { "SHIP" }, { "DESTROYER", 1e39 } } },
  WeaponHitAccuracy = { AA = { TargetReferenceSizes = { 5, 5 }, Accuracy_10percent_Range = { 0/0, -1e30 } },
    Artillery = 3 }, Failures = { 7, { SectionName = {} }, nil, {} }, Physics = { Ship = 1, TBoat = { Kitevo = -2 } },
  Flag = { NeedFlag = 1, NumIteration = 1e12 }, AvoidZoneDepthsSingle = { Submarine = { 1e40, -1e40 } },
  FreeCameraShot = { { Name = 5, BulletEffect = {} } }, Sinking = "x" }
