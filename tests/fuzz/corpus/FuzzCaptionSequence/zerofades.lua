Saved = {title = {state = 2, fadeIn = 0, delay = 0, fadeOut = 0, level = 0.5, callback = "*"},
	status = {level = 1, time = 0, initTime = 0, callback = ""}}
