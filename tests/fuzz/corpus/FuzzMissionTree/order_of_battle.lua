MissionTree = { { name = "training", missions = { { name = "m1", sceneFile = "m1.scn",
  allied = { allunitsid = { "3", 5, {}, "9" }, allunitsnum = { "2" }, changeables = { "3" },
             allunitslockid = { "4", "USN4 IJN2", "6" }, allunitslocknum = { "1", "2", "x" },
             allunitslockhint = { "h.a", {}, "h.c" }, multiunitsidDuel = { "5", "3" } },
  japanese = { changeables = "3", multiunitsidIC1v1 = { nil, "7" } } } } } }
