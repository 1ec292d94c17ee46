FragileClass = { [3] = { Name = "units.destroyer", HP = 1200, Armour = 10, ExplosionType = 2,
  Mesh = "units/destroyer/destroyer.mmod", Emberkek = { [1] = "sailor" },
  Damage = { Sections = { { MshCategory = "engineroom", Index = 1, FailureChance = 25, FailureDamageThreshold = 200 },
    { MshCategory = "magazine", Index = 1 } } },
  FakeExplosionEffects = { ["0"] = { 0.75, 0, -1, 0 }, ["1"] = { 0.4, 1, 3, 7 } } } }
