-- The radio dialogues' characters (their pictures), colours and timing. The character whose name
-- sorts first speaks the opening of every dialogue.
DialogCharacters = {
	Admiral = {picture = 1},
	Captain = {picture = 2},
	Pilot = {picture = 3},
}
-- Seconds after each message of a dialogue.
DialogDefaultPauseTime = 0.5
-- Subtitle colours by the number before "^": red, green, blue, alpha from 0 to 255.
DialogColors = {
	[1] = {255, 230, 160, 255},
	[2] = {170, 210, 255, 255},
	[3] = {200, 255, 200, 255},
}
-- The messages screen: its fade, and the reading time of a text (base plus per character).
DialogFadeTime = 0.3
TempCharWait = 0.06
TempWaitBase = 1.5
