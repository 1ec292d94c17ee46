#include "platform/voice/VoiceEncoder.h"

#include <opus/opus.h>

namespace platform {

cVoiceEncoder::cVoiceEncoder() {
    int error = OPUS_OK;
    encoder = opus_encoder_create(kVoiceSampleRate, 1, OPUS_APPLICATION_VOIP, &error);
    if (error != OPUS_OK || !encoder) {
        encoder = nullptr;
        return;
    }
    // Constant bit rate: every frame comes out exactly kVoicePayloadBytes long.
    opus_encoder_ctl(encoder, OPUS_SET_BITRATE(kVoiceBitRate));
    opus_encoder_ctl(encoder, OPUS_SET_VBR(0));
    opus_encoder_ctl(encoder, OPUS_SET_SIGNAL(OPUS_SIGNAL_VOICE));
}

cVoiceEncoder::~cVoiceEncoder() {
    if (encoder) opus_encoder_destroy(encoder);
}

bool cVoiceEncoder::Encode(const int16_t* samples, uint8_t* frame) {
    if (!encoder || !samples || !frame) return false;
    const opus_int32 bytes = opus_encode(encoder, samples, kVoiceFrameSamples, frame, kVoicePayloadBytes);
    if (bytes <= 0) return false;
    // The codec may end a frame early on silence; the rest is padding the decoder is told about
    // by the frame's own length field, so it is zeroed rather than left as it was.
    for (opus_int32 i = bytes; i < kVoicePayloadBytes; ++i) frame[i] = 0;
    return bytes == kVoicePayloadBytes || opus_packet_pad(frame, bytes, kVoicePayloadBytes) == OPUS_OK;
}

}  // namespace platform
