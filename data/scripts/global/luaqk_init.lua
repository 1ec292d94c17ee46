-- The game's own start-up script: run once the script host has started.

QK = QK or {}
QK.Initialised = true
QK.Version = "demo"
