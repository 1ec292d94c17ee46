Saved = {
	title = {state = 1, fadeIn = 0.15, delay = 2.5, fadeOut = 0.3, level = 1, callback = "onTitleEnd"},
	status = {level = 1, time = 30, initTime = 0, callback = "onCountdownEnd"},
	titleList = {
		{text = "demo02.title", callback = ""},
		{text = "demo02.fighters_done", callback = "*"},
	},
}
