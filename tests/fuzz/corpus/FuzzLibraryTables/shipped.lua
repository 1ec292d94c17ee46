UnitLib = {
    { GroupName = "Ships", { Name = "units.destroyer", VehicleClass = 3, GUITextureBackGround = "destroyer",
      GUITextureForeGround = "destroyer_icon", Description = { "a", "b", "c" } } },
    { GroupName = "Planes", { Name = "units.fighter", VehicleClass = 20 } },
}
PowerupClasses = { { GroupName = "Support", { name = "Repair", GUITextureBackGround = "fe/powerups/repair",
    description = "pw.repair" } } }
