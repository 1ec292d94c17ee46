Profile = { name = "Ace", score = 120, medals = { true, false, 3 },
  nested = { a = { b = 1.5, ["key with blank"] = "x\ny" } } }
