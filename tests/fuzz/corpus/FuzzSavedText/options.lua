Options = { imperial = false, masterVolume = 0.8, ClanText = "[ab]", DownloadedContent = { "one", "two" } }
