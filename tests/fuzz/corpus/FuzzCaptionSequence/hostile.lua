Saved = {
	title = {state = 7, fadeIn = 0/0, delay = -1/0, fadeOut = -3, level = 2, callback = {}},
	status = {level = 0/0, time = 1/0, initTime = -5, callback = 12},
	titleList = {"text", {text = {}, callback = 3}, [4] = {text = "after a gap"}},
}
