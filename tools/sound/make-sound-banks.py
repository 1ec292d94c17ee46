#!/usr/bin/env python3
"""Builds the demo's sample banks (".fsb" in the project's own layout) and their ".def" files.

Every sound is synthesised here: a tone, filtered noise for the sea and the wind, a chirp for the
error sound and a short 3-D effect. The bank layout is documented in platform/sound/SoundBankFile.h:
"VSB1", a sub-sound count, a 24-byte entry per sub-sound (rate, channels, frames, loop start, loop
end, flags) and then 16-bit little-endian samples.

Usage: make-sound-banks.py [data folder]   (default: the repository's data/)
"""
import math
import os
import random
import struct
import sys

RATE = 22050


def bank(sub_sounds):
    """sub_sounds: list of (rate, channels, samples, loop_start, loop_end, loops)."""
    out = bytearray(b'VSB1' + struct.pack('<I', len(sub_sounds)))
    for rate, channels, samples, start, end, loops in sub_sounds:
        frames = len(samples) // channels
        out += struct.pack('<6I', rate, channels, frames, start, end, 1 if loops else 0)
    for _, _, samples, _, _, _ in sub_sounds:
        out += struct.pack('<%dh' % len(samples), *samples)
    return bytes(out)


def to_pcm(values, amplitude):
    return [max(-32768, min(32767, int(round(v * amplitude * 32767)))) for v in values]


def tone(frequency, seconds, amplitude):
    n = int(RATE * seconds)
    return to_pcm((math.sin(2 * math.pi * frequency * i / RATE) for i in range(n)), amplitude)


def noise(seconds, amplitude, smoothing, seed):
    """Noise through a one-pole low-pass; the loop joins without a click by fading the ends together."""
    rng = random.Random(seed)
    n = int(RATE * seconds)
    values, state = [], 0.0
    for _ in range(n):
        state += smoothing * (rng.uniform(-1.0, 1.0) - state)
        values.append(state)
    peak = max(abs(v) for v in values) or 1.0
    fade = RATE // 10
    for i in range(fade):
        w = i / fade
        values[i] = values[i] * w + values[n - fade + i] * (1 - w)
    values = values[:n - fade]
    return to_pcm((v / peak for v in values), amplitude)


def chirp(f0, f1, seconds, amplitude):
    n = int(RATE * seconds)
    out, phase = [], 0.0
    for i in range(n):
        f = f0 + (f1 - f0) * i / n
        phase += 2 * math.pi * f / RATE
        envelope = min(1.0, i / 200.0, (n - i) / 200.0)
        out.append(math.sin(phase) * envelope)
    return to_pcm(out, amplitude)


def write(folder, name, data, definition):
    path = os.path.join(folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)
    with open(path[:-4] + '.def', 'w') as f:
        f.write(definition)


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    folder = os.path.join(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, 'data'), 'sound')
    write(folder, 'gui/error.fsb', bank([(RATE, 1, chirp(1200, 400, 0.25, 0.5), 0, 0, False)]), '2D\nVol 1.0\n')
    write(folder, 'test/tone440.fsb', bank([(RATE, 1, tone(440, 1.0, 0.5), 0, 0, True)]), '2D\nVol 1.0\nLoop\n')
    sea = noise(2.0, 0.6, 0.05, 1)
    write(folder, 'environment/sea.fsb', bank([(RATE, 1, sea, 0, 0, True)]), 'Ambient\nVol 0.8\n')
    wind = noise(2.0, 0.5, 0.2, 2)
    write(folder, 'environment/wind.fsb', bank([(RATE, 1, wind, 0, 0, True)]), 'Ambient\nVol 0.6\n')
    write(folder, 'effects/chirp.fsb', bank([(RATE, 1, chirp(300, 2400, 0.5, 0.7), 0, 0, False)]),
          '3D\nVol 1.0\nMinDistance 10\nMaxDistance 2000\n')


if __name__ == '__main__':
    main()
