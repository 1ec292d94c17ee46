#pragma once
// Hands a scene's post-processing settings (the world parameters' tables "HDR", "MotionBlur",
// "UnderWaterWave" and "Colorize") to the post-processing pipeline while the mission loads.
class WorldParams;
class cPostProcessPipeline;

void ApplyWorldPostProcess(const WorldParams& params, cPostProcessPipeline& pipeline);
