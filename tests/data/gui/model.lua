-- Model elements of the element tests over the demo model written into the test folder.
GuiScreen = {
    Turned_Model = { ModelName = "models/demo.mmod", RotationEuler = { 0, 1.5708, 0 }, ScaleVector = { 2, 2, 2 } },
    Plain_Model = { ModelName = "models/demo.mmod", ModelTextureOverride = "pics/skin.tga" },
    Missing_Model = { ModelName = "models/none.mmod", ScaleVector = { 3, 3, 3 } },
    Empty_Model = {},
}
