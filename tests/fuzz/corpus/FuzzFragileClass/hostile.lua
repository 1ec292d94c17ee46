FragileClass = { { HP = 0, Armour = "x", Unique = 1, ExplosionType = 1e300, Mesh = "a.b.c",
  Damage = { Sections = { 7, { MshCategory = 5, Index = 1e40, FailureChance = -1e39 } } },
  FakeExplosionEffects = { { 1, 2, 3, 4 }, ["0"] = { "x", 1e30, -1e30, 0/0 }, ["1"] = 5 },
  Emberkek = { [1e12] = "a", x = "b", [2] = {} } }, [2] = { HP = -5 }, [3] = "text" }
