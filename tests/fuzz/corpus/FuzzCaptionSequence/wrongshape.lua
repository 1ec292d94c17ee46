Saved = {title = "shown", status = 5, titleList = {[1] = true, [2] = {text = "x"}}}
