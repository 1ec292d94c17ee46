-- The mix of the game: tuning values, channel groups with their effects, listening situations,
-- categories the game code addresses by name, and sound types routed per listener.

PlayerSoundBoost = 1.5
-- A plane's engine pitch is (1 + r) times its top frequency, r being the closing speed over
-- DopplerConstant held between DopplerMin and DopplerMax: a fifth of the pitch up or down (the
-- loader's own bounds, 0.5 and 2, would keep every engine at 1.5 to 3 times its pitch).
DopplerConstant = 2000
DopplerMin = -0.2
DopplerMax = 0.2
SoundDistance1 = 800
SoundDistance2 = 1200
SoundDistance3 = 1800
SoundDistance4 = 2200
PassDistance = 200
PassTime = 3.0

Channelgroups = {
    System = { DSP = { { Type = "Compressor", Threshold = -12, Attack = 20, Release = 200, Gain = 2 } } },
    Effects = { Volume = 1.0 },
    Distant = { Volume = 0.8, DSP = { { Type = "LowpassSimple", Cutoff = 2500 } } },
    Muffled = { Volume = 0.7, DSP = { { Type = "Lowpass", Cutoff = 800, Resonance = 1.0 } } },
    Cockpit = { Volume = 0.9, DSP = { { Type = "SFXReverb", Room = -1000, DecayTime = 0.6 } } },
    Interface = { Volume = 1.0 },
}

Listeners = { "Cockpit", "Underwater", "Air" }

Categories = {
    { Name = "InGameGUI" },
    { Name = "InPauseGUI" },
    { Name = "3DEffect" },
    { Name = "Warnings" },
    { Name = "Sonar" },
    { Name = "GUITestSpeech" },
    { Name = "GUIMusic" },
}

SoundTypes = {
    Normal = { Cockpit = "Interface", Air = "Interface", Underwater = "Interface" },
    Effect = { Cockpit = "Cockpit", Air = "Effects", Underwater = "Muffled" },
    Effect_dist1 = { Cockpit = "Cockpit", Air = "Effects", Underwater = "Muffled" },
    Effect_dist2 = { Cockpit = "Muffled", Air = "Distant", Underwater = "Muffled" },
    Effect_dist3 = { Cockpit = "Muffled", Air = "Distant" },
    Effect_dist4 = { Air = "Distant" },
    Engine = { Cockpit = "Cockpit", Air = "Effects", Underwater = "Muffled" },
    Engine_dist2 = { Cockpit = "Muffled", Air = "Distant", Underwater = "Muffled" },
    Sonar = { Underwater = "Interface" },
}
