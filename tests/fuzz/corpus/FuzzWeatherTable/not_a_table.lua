Weathers = 5
