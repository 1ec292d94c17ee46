MissionTree = {}
