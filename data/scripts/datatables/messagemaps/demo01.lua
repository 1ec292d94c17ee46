-- The demo island's radio messages; the mission loads its first part when its stage starts.
Messages = {
	[1] = {
		demo01_intro = {
			text = "Escort, take the loop round the island and keep the raider in sight.",
			subtitles = {{"1^Escort, take the loop round the island.", 0, 3}, {"1^Keep the raider in sight.", 3, 6}},
			voice = "demo01_intro",
		},
		demo01_reply = {
			text = "Understood, we are under way.", subtitles = {{"2^Understood, we are under way.", 0, 3}},
			voice = "demo01_reply",
		},
	},
}
