HintSystemMessages = { SYSTEM = { Weapon = { { id = 'a', TitleDescList = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, {Title = 't'} },
  LuaCommand = 'error()', storingrule = 'cooldown', cooldowntime = -4 }, { Title = 'no id' }, 'x' },
  Unit = 4 }, OTHER = { Single = { { id = 'b', critical = true, hidden = true, missionspecific = true } } } }
