-- Tuning shared by every soldier figure and paratrooper (distances in metres, the gradient in degrees).
SoldierGlobals = {
	ShadowClipDistance = 80,
	FireEfxClipDistance = 400,
	ClipDistance = 600,
	MaxParatrooperGradient = 30,
	ParachuteOpenAltitudeMin = 150,
	ParachuteOpenAltitudeMax = 250,
}
