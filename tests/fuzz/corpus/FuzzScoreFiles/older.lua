Score = {USN01 = {sum = {mission_completed = 1, play_time = 5}, count = 4}, IJN02 = {count = 1}}
