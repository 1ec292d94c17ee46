-- Sound elements of the element tests: a one-shot click in a category of the test setup, and one
-- without a sound in a category the setup lacks.
GuiScreen = {
    Click_Sound = { SoundEfx = "sound/gui/click.fsb", Category = "InPauseGUI" },
    Quiet_Sound = { Category = "Nowhere" },
}
