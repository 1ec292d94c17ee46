-- The GUI manager's two highlight frames, untextured.
GuiScreen = {
    hl_FrameBox = { HasTexture = false },
    hlCircle_FrameBox = { HasTexture = false, Pivot = { 0.5, 0.5 } },
}
