#!/usr/bin/env python3
"""Builds the demo's sounds: sample banks (".fsb" in the project's own layout) with their ".def"
files, an event project (".fev") with one 3-D event, and a music stream (WAV) of two stereo channel
sets with its channel-set ".def".

Every sound is synthesised here: a tone, filtered noise for the sea and the wind, a chirp for the
error sound and a short 3-D effect, a thunder rumble, the ships' collision horn and air-raid siren,
the ships' engine, propeller, bow-wave and sonar loops and the planes' engine, wind, dive and dying
loops with the event projects that drive them, two
chord loops for the music, and a radio voice for every line of the radio message tables that names
a voice (one bank per voice folder, a syllable per vowel group of the line's text). The bank
layout is documented in platform/sound/SoundBankFile.h:
"VSB1", a sub-sound count, a 24-byte entry per sub-sound (rate, channels, frames, loop start, loop
end, flags) and then 16-bit little-endian samples.

Usage: make-sound-banks.py [data folder]   (default: the repository's data/)
"""
import math
import os
import random
import re
import struct
import sys
import wave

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


def thunder(seconds, amplitude, seed):
    """A crack, then a rumble that rolls in a few swells and dies away: noise through two cascaded
    low-passes each (a deep band and a rolling one), under an envelope of decaying bursts."""
    rng = random.Random(seed)
    n = int(RATE * seconds)
    swells = [(0.0, 1.0, 0.35)] + [(rng.uniform(0.2, 0.45 * seconds), rng.uniform(0.4, 0.8), rng.uniform(0.4, 0.9))
                                   for _ in range(4)]
    deep, rolling, white = [], [], []
    d1 = d2 = r1 = r2 = 0.0
    for _ in range(n):
        w = rng.uniform(-1.0, 1.0)
        d1 += 0.01 * (w - d1)
        d2 += 0.01 * (d1 - d2)
        r1 += 0.05 * (w - r1)
        r2 += 0.05 * (r1 - r2)
        deep.append(d2)
        rolling.append(r2)
        white.append(w)

    def rms(values):
        return math.sqrt(sum(v * v for v in values) / len(values)) or 1.0

    deep_gain, rolling_gain = 0.7 / rms(deep), 0.3 / rms(rolling)
    values = []
    for i in range(n):
        t = i / RATE
        envelope = 0.0
        for start, height, decay in swells:
            if t >= start:
                envelope += height * min(1.0, (t - start) / 0.03) * math.exp(-(t - start) / decay)
        fade = min(1.0, (n - i) / (RATE * 0.2))
        crack = (0.6 * white[i] + rolling[i] * rolling_gain) * math.exp(-t / 0.08)
        values.append((deep[i] * deep_gain + rolling[i] * rolling_gain) * envelope * fade + crack)
    peak = max(abs(v) for v in values) or 1.0
    return to_pcm((v / peak for v in values), amplitude)


def looped_noise(n, smoothing, seed):
    """n samples of noise through a one-pole low-pass, peak 1, whose end runs into its start (the
    tail of a longer run is faded over the head)."""
    rng = random.Random(seed)
    fade = RATE // 10
    values, state = [], 0.0
    for _ in range(n + fade):
        state += smoothing * (rng.uniform(-1.0, 1.0) - state)
        values.append(state)
    for i in range(fade):
        w = i / fade
        values[i] = values[i] * w + values[n + i] * (1 - w)
    values = values[:n]
    peak = max(abs(v) for v in values) or 1.0
    return [v / peak for v in values]


def looped(frequency, n):
    """The frequency nearest to the one asked that fills n samples with whole cycles, so that a
    loop of n samples joins without a click."""
    return max(1, round(frequency * n / RATE)) * RATE / n


def normalised(values, amplitude):
    peak = max(abs(v) for v in values) or 1.0
    return to_pcm((v / peak for v in values), amplitude)


def turbine(seconds, amplitude, seed):
    """A ship's engine room: a deep rumble under a hum of three harmonics that beats slowly."""
    n = int(RATE * seconds)
    rumble = looped_noise(n, 0.02, seed)
    f0, beat = looped(48, n), looped(3, n)
    values = []
    for i in range(n):
        t = i / RATE
        hum = (math.sin(2 * math.pi * f0 * t) + 0.5 * math.sin(4 * math.pi * f0 * t) +
               0.25 * math.sin(6 * math.pi * f0 * t)) * (0.8 + 0.2 * math.sin(2 * math.pi * beat * t))
        values.append(0.6 * rumble[i] + 0.4 * hum)
    return normalised(values, amplitude)


def propeller(seconds, amplitude, seed):
    """Churned water: noise that swells with every blade passing, over a low thump."""
    n = int(RATE * seconds)
    churn = looped_noise(n, 0.12, seed)
    blades, thump = looped(7, n), looped(28, n)
    values = []
    for i in range(n):
        t = i / RATE
        swell = max(0.0, math.sin(2 * math.pi * blades * t)) ** 2
        values.append(churn[i] * (0.4 + 0.6 * swell) + 0.3 * math.sin(2 * math.pi * thump * t) * swell)
    return normalised(values, amplitude)


def bow_wave(seconds, amplitude, seed):
    """Water parted by the bow: a hiss and a deeper wash that rise and fall with a slow swell."""
    n = int(RATE * seconds)
    hiss = looped_noise(n, 0.4, seed)
    wash = looped_noise(n, 0.04, seed + 1)
    swell = looped(0.5, n)
    values = []
    for i in range(n):
        level = 0.7 + 0.3 * math.sin(2 * math.pi * swell * i / RATE)
        values.append((0.35 * hiss[i] + 0.65 * wash[i]) * level)
    return normalised(values, amplitude)


def motor(seconds, amplitude, seed):
    """A submarine's electric motors: a whine with its octave over a faint hiss."""
    n = int(RATE * seconds)
    hiss = looped_noise(n, 0.3, seed)
    f0 = looped(190, n)
    values = []
    for i in range(n):
        t = i / RATE
        values.append(math.sin(2 * math.pi * f0 * t) + 0.3 * math.sin(4 * math.pi * f0 * t) + 0.2 * hiss[i])
    return normalised(values, amplitude)


def plane_engine(seconds, amplitude, seed):
    """A piston engine and its propeller: a buzz of firing pulses with their harmonics over a
    little exhaust noise."""
    n = int(RATE * seconds)
    exhaust = looped_noise(n, 0.2, seed)
    f0 = looped(90, n)
    values = []
    for i in range(n):
        t = i / RATE
        buzz = sum(math.sin(2 * math.pi * k * f0 * t) / k for k in range(1, 6))
        values.append(0.75 * buzz + 0.25 * exhaust[i])
    return normalised(values, amplitude)


def rushing_air(seconds, amplitude, smoothing, seed, whistle=0.0):
    """Air past the airframe: smoothed noise, with a high whistle mixed in for the dive."""
    n = int(RATE * seconds)
    air = looped_noise(n, smoothing, seed)
    f0 = looped(1800, n)
    values = [air[i] + whistle * math.sin(2 * math.pi * f0 * i / RATE) for i in range(n)]
    return normalised(values, amplitude)


def dying_engine(seconds, amplitude, seed):
    """A failing engine: a sputtering, rough version of the engine that coughs four times a second."""
    n = int(RATE * seconds)
    rough = looped_noise(n, 0.4, seed)
    f0, cough = looped(70, n), looped(4, n)
    values = []
    for i in range(n):
        t = i / RATE
        buzz = sum(math.sin(2 * math.pi * k * f0 * t) / k for k in range(1, 4))
        values.append((0.6 * buzz + 0.4 * rough[i]) * (0.55 + 0.45 * math.sin(2 * math.pi * cough * t)))
    return normalised(values, amplitude)


def sonar(seconds, amplitude):
    """One ping and its fainter echo, then silence until the loop pings again."""
    n = int(RATE * seconds)
    values = []
    for i in range(n):
        t = i / RATE
        ping = min(1.0, t / 0.005) * math.exp(-t / 0.25)
        echo = 0.25 * min(1.0, max(0.0, t - 1.2) / 0.01) * math.exp(-max(0.0, t - 1.2) / 0.3) if t >= 1.2 else 0.0
        values.append((ping + echo) * math.sin(2 * math.pi * 1400 * t))
    return to_pcm(values, amplitude)


def horn(seconds, amplitude):
    """A ship's horn: a low note with its harmonics, swelling in and dying away."""
    n = int(RATE * seconds)
    values = []
    for i in range(n):
        t = i / RATE
        envelope = max(0.0, min(1.0, t / 0.15, (seconds - t) / 0.5))
        note = sum(math.sin(2 * math.pi * 110 * k * t) / k for k in (1, 2, 3, 4, 5))
        values.append(envelope * note)
    return normalised(values, amplitude)


def siren(seconds, amplitude):
    """The air-raid wail: a tone that rises from 300 to 700 Hz and falls back once per loop. Its mean
    frequency times the length is a whole number of cycles, so the loop joins without a click."""
    n = int(RATE * seconds)
    values, phase = [], 0.0
    for i in range(n):
        f = 300 + 400 * (1 - math.cos(2 * math.pi * i / n)) / 2
        phase += 2 * math.pi * f / RATE
        values.append(math.sin(phase) + 0.3 * math.sin(3 * phase))
    return normalised(values, amplitude)


def klaxon(seconds, amplitude):
    """The diving alarm: three blasts of a rasping two-tone horn whose pitch slides up in each."""
    n = int(RATE * seconds)
    values, phase = [], 0.0
    blast = seconds / 3
    for i in range(n):
        t = i / RATE
        local = t % blast
        on = local < blast * 0.7
        f = 250 + 350 * min(1.0, local / (blast * 0.5))
        phase += 2 * math.pi * f / RATE
        square = 1.0 if math.sin(phase) >= 0 else -1.0
        values.append((0.6 * square + 0.4 * math.sin(2 * phase)) if on else 0.0)
    return normalised(values, amplitude)


# The formants (Hz) of the vowels a voice line's syllables take, by the letter.
VOWELS = {'a': (700, 1200), 'e': (500, 1900), 'i': (320, 2300), 'o': (500, 900), 'u': (340, 800), 'y': (320, 2100)}


def voice(text, pitch, seed):
    """A radio voice for a line of text: a buzz at the speaker's pitch through two formants, one
    syllable per vowel group of each word with a short pause between words and a falling pitch
    over the line, then clipped and mixed with hiss as a radio set passes it on."""
    rng = random.Random(seed)
    syllables = []
    for word in text.lower().split():
        groups = [c for i, c in enumerate(word) if c in VOWELS and (i == 0 or word[i - 1] not in VOWELS)]
        syllables += [(VOWELS[c], rng.uniform(0.11, 0.19)) for c in groups or ['e']]
        syllables.append((None, 0.07))
    total = sum(seconds for _, seconds in syllables)
    values, phase, elapsed = [], 0.0, 0.0
    for formants, seconds in syllables:
        n = int(RATE * seconds)
        for i in range(n):
            if formants is None:
                values.append(0.0)
                continue
            f0 = pitch * (1.1 - 0.25 * (elapsed + i / RATE) / total)
            phase += 2 * math.pi * f0 / RATE
            envelope = min(1.0, i / 300.0, (n - i) / 300.0)
            sample = 0.0
            for k in range(1, int(3000 / f0) + 1):
                gain = math.exp(-((k * f0 - formants[0]) / 150.0) ** 2) + 0.6 * math.exp(-((k * f0 - formants[1]) / 250.0) ** 2)
                sample += gain * math.sin(k * phase)
            values.append(envelope * sample)
        elapsed += seconds
    peak = max(abs(v) for v in values) or 1.0
    radio = [math.tanh(2.5 * v / peak) + rng.uniform(-0.04, 0.04) for v in values]
    return normalised(radio, amplitude=0.8)


# The voice folders of the message tables' voices: the first party's and the second party's
# speakers (the voice slots 1 and 2 with the "english" voice folder) and every other party's.
VOICE_FOLDERS = [('messages/english/english', 115.0), ('messages/english/japanese', 140.0), ('messages/other', 165.0)]


def debriefing_voices(data_folder):
    """(file, text key) of every mission of the mission tree that names a debriefing voice."""
    path = os.path.join(data_folder, 'scripts', 'datatables', 'MissionTree.lua')
    if not os.path.isfile(path):
        return []
    with open(path) as f:
        source = f.read()
    pattern = r'debriefingText\s*=\s*"([^"]*)"\s*,\s*debriefingVoice\s*=\s*"([A-Za-z0-9_.]+)"'
    return [(voice_file, text) for text, voice_file in re.findall(pattern, source)]


def voice_lines(data_folder):
    """(voice, text) of every message of the radio message tables that names a voice."""
    tables = os.path.join(data_folder, 'scripts', 'datatables')
    paths = [os.path.join(tables, 'messages.lua')]
    maps = os.path.join(tables, 'messagemaps')
    if os.path.isdir(maps):
        paths += [os.path.join(maps, name) for name in sorted(os.listdir(maps)) if name.endswith('.lua')]
    lines = {}
    for path in paths:
        if not os.path.isfile(path):
            continue
        with open(path) as f:
            source = f.read()
        pattern = r'text\s*=\s*"([^"]*)"(?:(?!text\s*=).)*?voice\s*=\s*"([A-Za-z0-9_]+)"'
        for match in re.finditer(pattern, source, re.DOTALL):
            lines[match.group(2)] = match.group(1)
    return sorted(lines.items())


# The ships' events: "rpm" (the engine order, 0..1) and "param00" (the speed over the top speed)
# raise their pitch and level; the game sets them as fractions of these ranges.
SHIP_EVENTS = """fev 1
# the ships' engines, propellers, bow waves and sonar
group ship
    event engine 3d
        distance 60 3000
        layer sound/ships/turbine.fsb
        parameter rpm 0 1
            pitch 0.6 1.3
            volume 0.35 1
        parameter Loop 0 1
    end
    event propeller 3d
        distance 40 2000
        layer sound/ships/propeller.fsb
        parameter rpm 0 1
            pitch 0.5 1.4
            volume 0.1 1
        parameter Loop 0 1
    end
    event bowwave 3d
        distance 40 2000
        layer sound/ships/bowwave.fsb
        parameter param00 0 1
            pitch 0.8 1.2
            volume 0 1
        parameter Loop 0 1
    end
    event sonar 3d
        distance 100 5000
        layer sound/ships/sonar.fsb
        parameter Loop 0 1
    end
end
group submarine
    event engine 3d
        distance 30 1500
        layer sound/ships/motor.fsb
        parameter rpm 0 1
            pitch 0.5 1.5
            volume 0.2 0.8
        parameter Loop 0 1
    end
end
"""


# The planes' events. The engine's "rpm" (the engine level, 0..1) raises its pitch and level,
# "load" (0.5 steady, above while the engine gathers speed) its level, and "Pass" (0.2 while the
# plane flies past the camera) adds a swell; the game sets them as fractions of these ranges and
# drives the events' pitch (Doppler) and volume itself. Wind, dive and dying sounds are loops whose
# volume the game ramps.
PLANE_EVENTS = """fev 1
# the planes' engines, the air rushing past, the dive whistle and a dying engine
group plane
    event engine 3d
        distance 40 2500
        layer sound/planes/engine.fsb
        parameter rpm 0 1
            pitch 0.7 1.2
            volume 0.45 1
        parameter load 0 1
            volume 0.85 1
        parameter Pass 0 1
            volume 1 1.3
        parameter Loop 0 1
    end
    event wind 3d
        distance 20 600
        layer sound/planes/wind.fsb
        parameter Loop 0 1
    end
    event fall 3d
        distance 40 2000
        layer sound/planes/fall.fsb
        parameter Loop 0 1
    end
    event dying 3d
        distance 40 2500
        layer sound/planes/dying.fsb
        parameter Loop 0 1
    end
end
"""


def write(folder, name, data, definition):
    path = os.path.join(folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)
    with open(path[:-4] + '.def', 'w') as f:
        f.write(definition)


def music(path, seconds, rate=22050):
    """Four channels: a calm stereo set (low chord) and a tense one (higher, pulsing)."""
    n = int(rate * seconds)
    frames = bytearray()
    for i in range(n):
        t = i / rate
        calm = 0.2 * (math.sin(2 * math.pi * 110 * t) + math.sin(2 * math.pi * 165 * t))
        pulse = 0.5 + 0.5 * math.sin(2 * math.pi * 2 * t)
        tense = 0.2 * pulse * (math.sin(2 * math.pi * 220 * t) + math.sin(2 * math.pi * 311 * t))
        values = (calm, calm * 0.9, tense, tense * 0.9)
        frames += struct.pack('<4h', *(int(v * 32767) for v in values))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, 'wb') as w:
        w.setnchannels(4)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    folder = os.path.join(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, 'data'), 'sound')
    write(folder, 'gui/error.fsb', bank([(RATE, 1, chirp(1200, 400, 0.25, 0.5), 0, 0, False)]), '2D\nVol 1.0\n')
    # The menus' short clicks: a soft tick for pointing at an item, a brighter one for a select, a
    # rising blip for a start and a falling one for a back.
    write(folder, 'gui/onmause_select.fsb', bank([(RATE, 1, tone(1400, 0.03, 0.25), 0, 0, False)]), '2D\nVol 1.0\n')
    write(folder, 'gui/select.fsb', bank([(RATE, 1, tone(1800, 0.05, 0.4), 0, 0, False)]), '2D\nVol 1.0\n')
    write(folder, 'gui/start.fsb', bank([(RATE, 1, chirp(600, 1600, 0.12, 0.5), 0, 0, False)]), '2D\nVol 1.0\n')
    write(folder, 'gui/back.fsb', bank([(RATE, 1, chirp(1600, 600, 0.12, 0.5), 0, 0, False)]), '2D\nVol 1.0\n')
    # The objective sounds: a rising pair of notes for a new objective, a bright rising sweep for a
    # completed one and a falling sweep for a failed one.
    write(folder, 'gui/objective_new.fsb',
          bank([(RATE, 1, tone(660, 0.15, 0.5) + tone(880, 0.25, 0.5), 0, 0, False)]), '2D\nVol 1.0\n')
    write(folder, 'gui/objective_done.fsb', bank([(RATE, 1, chirp(500, 1500, 0.5, 0.5), 0, 0, False)]),
          '2D\nVol 1.0\n')
    write(folder, 'gui/objective_failed.fsb', bank([(RATE, 1, chirp(700, 200, 0.6, 0.5), 0, 0, False)]),
          '2D\nVol 1.0\n')
    write(folder, 'test/tone440.fsb', bank([(RATE, 1, tone(440, 1.0, 0.5), 0, 0, True)]), '2D\nVol 1.0\nLoop\n')
    sea = noise(2.0, 0.6, 0.05, 1)
    write(folder, 'environment/sea.fsb', bank([(RATE, 1, sea, 0, 0, True)]), 'Ambient\nVol 0.8\n')
    wind = noise(2.0, 0.5, 0.2, 2)
    write(folder, 'environment/wind.fsb', bank([(RATE, 1, wind, 0, 0, True)]), 'Ambient\nVol 0.6\n')
    write(folder, 'effects/chirp.fsb', bank([(RATE, 1, chirp(300, 2400, 0.5, 0.7), 0, 0, False)]),
          '3D\nVol 1.0\nMinDistance 10\nMaxDistance 2000\n')
    # A ship's horn warns of a collision once; the siren wails on while enemy planes are near.
    write(folder, 'effects/horn.fsb', bank([(RATE, 1, horn(3.0, 0.9), 0, 0, False)]),
          '3D\nVol 1.0\nMinDistance 50\nMaxDistance 6000\n')
    write(folder, 'effects/airraid.fsb', bank([(RATE, 1, siren(4.0, 0.8), 0, 0, True)]),
          '3D\nVol 1.0\nMinDistance 50\nMaxDistance 4000\nLoop\n')
    # The submarine's diving alarm, heard at the camera as the boat leaves the surface.
    write(folder, 'effects/dive_klaxon.fsb', bank([(RATE, 1, klaxon(2.4, 0.8), 0, 0, False)]),
          '3D\nVol 1.0\nMinDistance 50\nMaxDistance 3000\n')
    # The radio noise beside a reported message: a crackle whose colour tells who reports it (the
    # own side's planes, submarines, land units and ships, and the enemy's intercepted traffic).
    radios = [('fighter', 0.15, 11), ('sub', 0.5, 12), ('land', 0.3, 13), ('ship', 0.08, 14), ('enemy', 0.7, 15)]
    for name, smoothing, seed in radios:
        write(folder, 'messages/warning/warning_%s_radio.fsb' % name,
              bank([(RATE, 1, noise(1.2, 0.25, smoothing, seed), 0, 0, False)]), '2D\nVol 0.6\n')
    # The hint panel's two sounds: a soft double tick for a timed hint, a rising alarm for a hint
    # that pauses the game.
    write(folder, 'environment/environment_warning_hint.fsb',
          bank([(RATE, 1, tone(1200, 0.06, 0.35) + tone(1600, 0.08, 0.35), 0, 0, False)]), '2D\nVol 1.0\n')
    write(folder, 'environment/environment_warning_critical.fsb',
          bank([(RATE, 1, chirp(500, 1400, 0.35, 0.5) + chirp(500, 1400, 0.35, 0.5), 0, 0, False)]), '2D\nVol 1.0\n')
    # The warnings panel's looping alarms, one per warning: a fast high beep for a stalling plane
    # (the exit-zone warning shares it), a slow falling pair for a submarine short of air and a low
    # pulse for a ship in shallow water.
    def quiet(seconds):
        return tone(100, seconds, 0.0)

    write(folder, 'environment/environment_warning_stall.fsb',
          bank([(RATE, 1, tone(1500, 0.1, 0.4) + quiet(0.15), 0, 0, True)]), '2D\nVol 1.0\nLoop\n')
    write(folder, 'environment/environment_warning_oxigen.fsb',
          bank([(RATE, 1, tone(880, 0.2, 0.4) + tone(660, 0.3, 0.4) + quiet(0.5), 0, 0, True)]),
          '2D\nVol 1.0\nLoop\n')
    write(folder, 'environment/environment_warning_shallowwater.fsb',
          bank([(RATE, 1, tone(220, 0.35, 0.5) + quiet(0.35), 0, 0, True)]), '2D\nVol 1.0\nLoop\n')
    # Said to be there whenever the ship HUD exists; kept and never played.
    write(folder, 'environment/environment_unavailable.fsb',
          bank([(RATE, 1, chirp(900, 300, 0.2, 0.4), 0, 0, False)]), '2D\nVol 1.0\n')
    # The support manager's feedback: short rising and falling sweeps and clicks.
    for name, samples in [('sm_sp_to_unit', chirp(500, 900, 0.12, 0.4)), ('sm_change_weap', tone(1100, 0.06, 0.35)),
                          ('sm_unit_to_unit', tone(1500, 0.04, 0.3)), ('sm_launch_unit', chirp(400, 1400, 0.35, 0.5)),
                          ('sm_left_right', chirp(900, 700, 0.08, 0.35)), ('sm_open', chirp(300, 1000, 0.25, 0.45)),
                          ('sm_close', chirp(1000, 300, 0.25, 0.45))]:
        write(folder, 'environment/%s.fsb' % name, bank([(RATE, 1, samples, 0, 0, False)]), '2D\nVol 1.0\n')
    for seed, (name, text) in enumerate(voice_lines(os.path.dirname(folder))):
        for voice_folder, pitch in VOICE_FOLDERS:
            write(folder, '%s/%s.fsb' % (voice_folder, name), bank([(RATE, 1, voice(text, pitch, seed), 0, 0, False)]),
                  '2D\nVol 1.0\n')
    # The rewards screen's debriefing voice of each mission, in the English voice folder.
    for seed, (name, text) in enumerate(debriefing_voices(os.path.dirname(folder))):
        write(folder, 'messages/english/streamed_dialogs/%s' % name,
              bank([(RATE, 1, voice(text, 115.0, 100 + seed), 0, 0, False)]), '2D\nVol 1.0\n')
    # Heard from every strike of a storm, a few hundred to 1,500 units away.
    write(folder, 'effects/thunder.fsb', bank([(RATE, 1, thunder(4.0, 0.9, 4), 0, 0, False)]),
          '3D\nVol 1.0\nMinDistance 100\nMaxDistance 5000\n')
    engine = noise(1.0, 0.5, 0.3, 3)
    write(folder, 'events/engine.fsb', bank([(RATE, 1, engine, 0, 0, True)]), '3D\nLoop\n')
    with open(os.path.join(folder, 'events/vehicles.fev'), 'w') as f:
        f.write('fev 1\n# the demo\'s event project\ngroup engines\n'
                '    event boat 3d\n        layer sound/events/engine.fsb\n'
                '        parameter rpm 0 3000\n        parameter Loop 0 1\n    end\nend\n')
    ship_loops = [('turbine', turbine(2.0, 0.8, 5)), ('propeller', propeller(2.0, 0.7, 6)),
                  ('bowwave', bow_wave(3.0, 0.7, 7)), ('motor', motor(2.0, 0.6, 8)), ('sonar', sonar(4.0, 0.6))]
    for name, samples in ship_loops:
        write(folder, 'ships/%s.fsb' % name, bank([(RATE, 1, samples, 0, 0, True)]), '3D\nLoop\n')
    with open(os.path.join(folder, 'ships/ships.fev'), 'w') as f:
        f.write(SHIP_EVENTS)
    plane_loops = [('engine', plane_engine(2.0, 0.7, 9)), ('wind', rushing_air(3.0, 0.6, 0.05, 10)),
                   ('fall', rushing_air(2.0, 0.6, 0.3, 11, 0.5)), ('dying', dying_engine(2.0, 0.7, 12))]
    for name, samples in plane_loops:
        write(folder, 'planes/%s.fsb' % name, bank([(RATE, 1, samples, 0, 0, True)]), '3D\nLoop\n')
    with open(os.path.join(folder, 'planes/planes.fev'), 'w') as f:
        f.write(PLANE_EVENTS)
    music(os.path.join(folder, 'music/patrol.wav'), 8.0)
    with open(os.path.join(folder, 'music/patrol.def'), 'w') as f:
        f.write('Channels\n    calm stereo\n    tense stereo\nend\nVolume 0.8\nLoop\n')
    with open(os.path.join(folder, 'streamed_dialogs.def'), 'w') as f:
        f.write('Channels\n    voice mono\nend\nVolume 1.0\n')


if __name__ == '__main__':
    main()
