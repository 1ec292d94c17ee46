#include "platform/voice/VoiceDecoder.h"

#include <opus/opus.h>

#include <algorithm>

namespace platform {

cVoiceDecoder::cVoiceDecoder() {
    int error = OPUS_OK;
    decoder = opus_decoder_create(kVoiceSampleRate, 1, &error);
    if (error != OPUS_OK) decoder = nullptr;
}

cVoiceDecoder::~cVoiceDecoder() {
    if (decoder) opus_decoder_destroy(decoder);
}

bool cVoiceDecoder::Decode(const uint8_t* frame, int16_t* samples) {
    if (!samples) return false;
    if (!decoder || !frame) {
        std::fill_n(samples, kVoiceFrameSamples, int16_t{0});
        return false;
    }
    // A frame that holds more or less than 40 ms (a hostile one may claim up to 120 ms) is not
    // one of ours: refused before the codec writes anything.
    if (opus_packet_get_nb_samples(frame, kVoicePayloadBytes, kVoiceSampleRate) != kVoiceFrameSamples) {
        Conceal(samples);
        return false;
    }
    const int decoded = opus_decode(decoder, frame, kVoicePayloadBytes, samples, kVoiceFrameSamples, 0);
    if (decoded != kVoiceFrameSamples) {
        Conceal(samples);
        return false;
    }
    return true;
}

void cVoiceDecoder::Conceal(int16_t* samples) {
    if (!samples) return;
    if (!decoder || opus_decode(decoder, nullptr, 0, samples, kVoiceFrameSamples, 0) != kVoiceFrameSamples)
        std::fill_n(samples, kVoiceFrameSamples, int16_t{0});
}

}  // namespace platform
