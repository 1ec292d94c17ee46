-- Control presets the player can choose between.

ControlPresets = {
	{ Name = "Default", File = "Presets/default.txt" },
}
