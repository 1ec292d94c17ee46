-- The multiplayer tuning of the demo data. One latency level: a connection never climbs to a
-- slower one, drops nothing on purpose and sends its units' states at the full rate.
LatencyLevel = {
	{ Latency_Min = 0, Latency_Max = 1000, Packet_Drop = 0, Sync_Send_Weight = 1.0 },
}
