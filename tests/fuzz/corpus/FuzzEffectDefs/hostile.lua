Effects = {
	[1] = { Name = 7, Rumble = { Type = "Sound", Autostart = true, SampleTable = { {}, false, "x" }, PitchRnd = "big", Category = {}, SoundType = 5 } },
	[2] = { Quiet = { Type = "Sound" }, Odd = { Type = "NoSuchKind" }, [3] = 42, Bad = { Type = {} }, Off = { Type = "Sound", Platform = false } },
	[4] = { Name = "Deep", Far = { Type = "Sound", Autostart = true, NoFilterDist = -1, Sample = "s", PitchRnd = -1e38, Persistent = "yes" } },
	[5] = "none",
	[6] = { Loop = { Type = "Sound", Autostart = true, SampleTable = { "a", "b", nil, "c" } } },
}
