#pragma once
// The devices a run's voice engine talks and listens through, chosen once when the engine is made:
// - VARDECK_VOICE_TONE=<Hz>: a generated tone talks, always (the push-to-talk key is not needed),
//   for headless runs and tests of the voice path;
// - otherwise a headless run (VARDECK_HEADLESS) keeps the null engine;
// - otherwise the default microphone talks while the push-to-talk key is held (no microphone: no
//   headset, and nothing is sent).
// Remote talkers are heard on a source of the sound system's context; a headless run, or one
// without a context, measures what it hears and logs it (online/VoiceMeterPlayback.h).
class cVoiceEngine;

void AttachVoiceDevices(cVoiceEngine& engine);
