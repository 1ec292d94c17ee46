-- The keyboard layout shown by the control screens.

KeyboardSetup = {
	{ Action = 3, Key = "ESCAPE" },
	{ Action = 9, Key = "RETURN" },
	{ Action = 11, Key = "P" },
	{ Action = 12, Key = "SPACE" },
}
