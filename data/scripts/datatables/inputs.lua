-- Input actions by number: the name of each action and the input that triggers it by default.

Inputs = {
	[3] = { Name = "Menu", Key = "ESCAPE" },
	[9] = { Name = "Select", Key = "RETURN" },
	[10] = { Name = "Back", Key = "BACK" },
	[11] = { Name = "Pause", Key = "P" },
	[12] = { Name = "Start", Key = "SPACE" },
	[29] = { Name = "Capture", Key = "F11" },
}
