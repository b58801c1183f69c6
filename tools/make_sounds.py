#!/usr/bin/env python3
"""Synthesizes Zibbit's sound effects and music loop into resources/sounds/; `--check` verifies the written files."""

import math
import os
import random
import struct
import sys
import wave

RATE = 22050
FULL_SCALE = 32767
EFFECT_PEAK_DB = -3.0
MUSIC_PEAK_DB = -6.0  # leaves headroom for effects played on top
PEAK_TOLERANCE_DB = 0.3
LOOP_JOIN_LIMIT = 0.03  # of full scale: a bigger jump at the loop point is heard as a click
EDGE_LIMIT = 0.01  # of full scale: one-shots must start and end in silence
DC_LIMIT = 0.005  # of full scale
MAX_MUSIC_BYTES = 1_500_000
SEED = 7311

OUT_DIR = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "sounds"))
TWO_PI = 2.0 * math.pi

TABLE_SIZE = 8192
TABLE_MASK = TABLE_SIZE - 1

BEAT = RATE // 2  # 120 BPM; a whole number of samples so every bar and the loop are exact
BEATS_PER_BAR = 4
PENTATONIC = (0, 2, 4, 7, 9)
NOTE_SEMITONES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


# ---------------------------------------------------------------- building blocks

def samples(seconds):
    return int(round(seconds * RATE))


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def note_midi(name):
    """'C5' -> 72."""
    return 12 * (int(name[-1]) + 1) + NOTE_SEMITONES[name[0]]


def envelope(n, attack, release, tau=None):
    """Gain per sample: raised-cosine attack from 0, optional exponential decay, raised-cosine release to exactly 0."""
    a = max(1, samples(attack))
    r = max(1, samples(release))
    decay = math.exp(-1.0 / (tau * RATE)) if tau else 1.0
    out = [0.0] * n
    g = 1.0
    for i in range(n):
        v = g
        if i < a:
            v *= 0.5 - 0.5 * math.cos(math.pi * i / a)
        tail = n - 1 - i
        if tail < r:
            v *= 0.5 - 0.5 * math.cos(math.pi * tail / r)
        out[i] = v
        g *= decay
    return out


def glide(n, f0, f1, shape=1.0):
    """Exponential pitch sweep f0 -> f1; shape < 1 rushes up early, > 1 lingers low."""
    ratio = f1 / f0
    last = max(1, n - 1)
    return [f0 * ratio ** ((i / last) ** shape) for i in range(n)]


def wobble(freqs, rate, depth):
    """Vibrato that fades out over the sound, like a spring settling."""
    n = len(freqs)
    return [f * (1.0 + depth * (1.0 - i / n) * math.sin(TWO_PI * rate * i / RATE)) for i, f in enumerate(freqs)]


def tone(freqs, partials=((1, 1.0),)):
    """Phase-continuous oscillator following freqs; partials are (integer harmonic, amplitude)."""
    out = [0.0] * len(freqs)
    ph = 0.0
    for i, f in enumerate(freqs):
        out[i] = sum(a * math.sin(TWO_PI * k * ph) for k, a in partials)
        ph += f / RATE
        ph -= int(ph)
    return out


def make_table(harmonics):
    """One cycle of a band-limited wave from (harmonic, amplitude) pairs."""
    return [sum(a * math.sin(TWO_PI * k * i / TABLE_SIZE) for k, a in harmonics) for i in range(TABLE_SIZE)]


def table_tone(table, freq, n):
    step = freq * TABLE_SIZE / RATE
    ph = 0.0
    out = [0.0] * n
    for i in range(n):
        out[i] = table[int(ph) & TABLE_MASK]
        ph += step
    return out


def noise(n, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def lowpass(x, fc, circular=False):
    """One-pole lowpass; circular runs a warm-up lap so the output is periodic in len(x)."""
    a = 1.0 - math.exp(-TWO_PI * fc / RATE)
    y = 0.0
    if circular:
        for v in x:
            y += a * (v - y)
    out = [0.0] * len(x)
    for i, v in enumerate(x):
        y += a * (v - y)
        out[i] = y
    return out


def highpass(x, fc, circular=False):
    return [v - l for v, l in zip(x, lowpass(x, fc, circular))]


def bandpass(x, centres, q):
    """State-variable bandpass (trapezoidal, stable at any centre); centres is a per-sample list."""
    k = 1.0 / q
    ic1 = ic2 = 0.0
    out = [0.0] * len(x)
    for i, (v0, fc) in enumerate(zip(x, centres)):
        g = math.tan(math.pi * min(fc, 0.45 * RATE) / RATE)
        a1 = 1.0 / (1.0 + g * (g + k))
        a2 = g * a1
        v3 = v0 - ic2
        v1 = a1 * ic1 + a2 * v3
        v2 = ic2 + a2 * ic1 + g * a2 * v3
        ic1 = 2.0 * v1 - ic1
        ic2 = 2.0 * v2 - ic2
        out[i] = v1
    return out


def times(a, b):
    return [x * y for x, y in zip(a, b)]


def add_into(dst, src, gain=1.0, offset=0, wrap=False):
    """Mixes src into dst at offset; wrap folds anything past the end onto the start (loops)."""
    n = len(dst)
    for i, v in enumerate(src):
        j = offset + i
        if wrap:
            j %= n
        elif j >= n:
            break
        dst[j] += gain * v


def remove_dc_one_shot(x):
    """Subtracts the mean as a Hann-shaped offset, so silent ends stay silent."""
    n = len(x)
    window = [0.5 - 0.5 * math.cos(TWO_PI * i / (n - 1)) for i in range(n)]
    k = sum(x) / sum(window)
    return [v - k * w for v, w in zip(x, window)]


def remove_dc_loop(x):
    mean = sum(x) / len(x)
    return [v - mean for v in x]


def normalise(x, peak_db):
    target = 10.0 ** (peak_db / 20.0)
    peak = max(abs(v) for v in x)
    return [v * target / peak for v in x]


def finish_one_shot(x):
    return normalise(remove_dc_one_shot(x), EFFECT_PEAK_DB)


def write_wav(path, x):
    frames = struct.pack("<%dh" % len(x), *(int(round(v * FULL_SCALE)) for v in x))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


# ---------------------------------------------------------------- instruments

def marimba(freq, n, tau, rng, release=0.02):
    """Struck bar: partials at 1x, 4x and 10x (tuned marimba) dying faster the higher they are, plus mallet tick."""
    partials = [(1.0, 1.0, tau), (4.0, 0.30, tau / 4.0), (10.0, 0.08, tau / 12.0)]
    out = [0.0] * n
    for ratio, amp, t in partials:
        f = freq * ratio
        if f > 0.45 * RATE:
            continue  # would alias
        w = TWO_PI * f / RATE
        d = math.exp(-1.0 / (t * RATE))
        a = amp
        for i in range(n):
            out[i] += a * math.sin(w * i)
            a *= d
    tick = times(lowpass(noise(samples(0.006), rng), 3000.0), envelope(samples(0.006), 0.0005, 0.002, 0.0012))
    add_into(out, tick, 0.25)
    return times(out, envelope(n, 0.002, release))


SOFT_PULSE = make_table([(k, 2.0 / (k * math.pi) * math.sin(math.pi * k * 0.25) * math.exp(-(k - 1) / 3.0))
                         for k in range(1, 9)])  # 25 % duty chip pulse with its top harmonics tamed
TRIANGLE = make_table([(k, (-1) ** ((k - 1) // 2) / (k * k)) for k in range(1, 10, 2)])


# ---------------------------------------------------------------- effects

def make_click(n, rng):
    """Soft pop: a sine falling quickly from 1100 to 520 Hz with a tiny breath of noise."""
    body = times(tone(glide(n, 1100.0, 520.0, 0.4), ((1, 1.0), (2, 0.15))), envelope(n, 0.001, 0.012, 0.012))
    puff = times(lowpass(noise(n, rng), 2500.0), envelope(n, 0.0005, 0.01, 0.003))
    add_into(body, puff, 0.2)
    return finish_one_shot(body)


def spring_boing(n, f0, f1, vib_rate, vib_depth, whoosh_lo, whoosh_hi, whoosh_gain, rng):
    """A rising, wobbling tone (the spring) over a rising band of noise (the air)."""
    pitch = wobble(glide(n, f0, f1, 0.7), vib_rate, vib_depth)
    body = times(tone(pitch, ((1, 1.0), (2, 0.25), (3, 0.08))), envelope(n, 0.005, 0.05, n / RATE * 0.8))
    air = times(bandpass(noise(n, rng), glide(n, whoosh_lo, whoosh_hi), 2.5), envelope(n, 0.03, 0.06))
    add_into(body, air, whoosh_gain)
    return body


def make_jump1(n, rng):
    return finish_one_shot(spring_boing(n, 280.0, 900.0, 22.0, 0.06, 800.0, 3000.0, 0.6, rng))


def make_jump2(n, rng):
    """FM twang: a bright metallic start (high index) mellowing as the pitch climbs."""
    carrier = wobble(glide(n, 360.0, 1150.0, 0.6), 30.0, 0.04)
    out = [0.0] * n
    ph_c = ph_m = 0.0
    for i, f in enumerate(carrier):
        index = 2.5 * math.exp(-i / (0.05 * RATE)) + 0.3
        out[i] = math.sin(TWO_PI * ph_c + index * math.sin(TWO_PI * ph_m))
        ph_c = (ph_c + f / RATE) % 1.0
        ph_m = (ph_m + 2.0 * f / RATE) % 1.0
    out = times(out, envelope(n, 0.004, 0.05, 0.15))
    air = times(bandpass(noise(n, rng), glide(n, 1000.0, 3500.0), 3.0), envelope(n, 0.02, 0.05))
    add_into(out, air, 0.35)
    return finish_one_shot(out)


def make_jump3(n, rng):
    """Whoosh with two quick rising chirps, like a hop-hop."""
    out = times(bandpass(noise(n, rng), glide(n, 600.0, 4000.0), 2.0), envelope(n, 0.04, 0.08))
    out = [v * 0.9 for v in out]
    for start, length, f0, f1 in ((0.0, 0.12, 500.0, 1000.0), (0.10, 0.20, 700.0, 1500.0)):
        m = samples(length)
        chirp = times(tone(glide(m, f0, f1, 0.8), ((1, 1.0), (3, 0.11), (5, 0.04))), envelope(m, 0.004, 0.04, length))
        add_into(out, chirp, 1.0, samples(start))
    return finish_one_shot(out)


def make_jump_slow(n, rng):
    """The first jump, an octave lower, slower wobble and a longer whoosh, for slow motion."""
    return finish_one_shot(spring_boing(n, 140.0, 450.0, 9.0, 0.07, 400.0, 1500.0, 0.7, rng))


def make_head_fly(n, rng):
    """Cork pop, then a slide whistle rising away and fading with distance."""
    pop_n = samples(0.08)
    pop = times(tone(glide(pop_n, 900.0, 150.0, 0.3)), envelope(pop_n, 0.0005, 0.02, 0.015))
    snap = times(lowpass(noise(pop_n, rng), 3000.0), envelope(pop_n, 0.0005, 0.02, 0.005))
    add_into(pop, snap, 0.8)

    start = samples(0.06)
    m = n - start
    pitch = wobble(glide(m, 700.0, 2600.0, 1.3), 7.0, 0.02)
    fade = [min(1.0, (m - 1 - i) / samples(0.45)) ** 1.5 for i in range(m)]
    whistle = times(times(tone(pitch, ((1, 1.0), (2, 0.12))), envelope(m, 0.08, 0.02)), fade)
    breath = times(bandpass(noise(m, rng), pitch, 12.0), fade)
    add_into(whistle, breath, 0.5)

    out = [0.0] * n
    add_into(out, pop, 1.0)
    add_into(out, whistle, 0.7, start)
    return finish_one_shot(out)


def make_wrong(n, rng):
    """'Uh-oh': a minor third down on a soft buzzy reed; the second note droops a little."""
    buzz = [(k, math.exp(-(k - 1) / 3.0) / k) for k in range(1, 10, 2)] + [(2, 0.05)]
    out = [0.0] * n
    for start, length, f0, f1 in ((0.0, 0.15, 392.0, 392.0), (0.165, 0.185, 330.0, 318.0)):
        m = samples(length)
        note = tone(wobble(glide(m, f0, f1), 5.0, 0.012), buzz)
        add_into(out, times(note, envelope(m, 0.008, 0.04, 0.15)), 1.0, samples(start))  # dies away: soft, not nagging
    return finish_one_shot(out)


def make_correct(n, rng):
    """Right answer: a quick rising major third and fifth on the marimba, with a soft bell an octave up."""
    out = [0.0] * n
    for start, note in ((0.0, 76), (0.07, 79), (0.14, 84)):  # E5, G5, C6
        m = n - samples(start)
        bar = marimba(midi_hz(note), m, 0.16, rng, release=0.05)
        bell = times(tone([midi_hz(note + 12)] * m), envelope(m, 0.002, 0.05, 0.08))
        add_into(bar, bell, 0.18)
        add_into(out, bar, 0.8, samples(start))
    return finish_one_shot(out)


def make_digit(digit):
    """Digit 0..9 climbs C major pentatonic from C4 over two octaves."""
    def make(n, rng):
        note = 60 + 12 * (digit // 5) + PENTATONIC[digit % 5]
        return finish_one_shot(marimba(midi_hz(note), n, 0.09, rng, release=0.025))
    return make


def make_burn_loop(n, rng):
    """Sizzle + crackles + hum, all periodic in n so the loop has no seam; the seam is put on a quiet zero crossing."""
    t = [i / RATE for i in range(n)]
    loop_hz = RATE / n  # any multiple of this fits the loop exactly

    hiss = highpass(noise(n, rng), 1500.0, circular=True)
    hiss = lowpass(lowpass(hiss, 6000.0, circular=True), 6000.0, circular=True)  # two poles: fizz, not harsh hiss
    phases = [rng.uniform(0.0, TWO_PI) for _ in range(3)]
    flutter = [max(0.1, 0.55 + 0.25 * math.sin(TWO_PI * 3 * loop_hz * s + phases[0])
                   + 0.15 * math.sin(TWO_PI * 7 * loop_hz * s + phases[1])
                   + 0.1 * math.sin(TWO_PI * 13 * loop_hz * s + phases[2])) for s in t]
    sizzle = times(hiss, flutter)

    crackle = [0.0] * n
    for _ in range(28):
        m = samples(rng.uniform(0.002, 0.006))
        burst = times(noise(m, rng), envelope(m, 0.0002, 0.001, rng.uniform(0.0006, 0.0015)))
        add_into(crackle, burst, rng.uniform(0.3, 1.0), rng.randrange(n), wrap=True)
    crackle = lowpass(crackle, 5000.0, circular=True)

    hum_hz = round(60.0 / loop_hz) * loop_hz
    hum = [(math.sin(TWO_PI * hum_hz * s) + 0.5 * math.sin(TWO_PI * 2 * hum_hz * s)
            + 0.25 * math.sin(TWO_PI * 3 * hum_hz * s)) * (0.85 + 0.15 * math.sin(TWO_PI * 4 * loop_hz * s))
           for s in t]

    out = [0.0] * n
    add_into(out, sizzle, 0.9)
    add_into(out, crackle, 1.1)
    add_into(out, hum, 0.12)
    out = remove_dc_loop(out)
    seam = min(range(n), key=lambda i: abs(out[i] - out[i - 1]) + 0.5 * abs(out[i]))
    return normalise(out[seam:] + out[:seam], EFFECT_PEAK_DB)


# ---------------------------------------------------------------- music

CHORDS = "C Am F G C Am F G F G Em Am F G C G".split()
CHORD_NOTES = {  # bass root, chord voicing (MIDI)
    "C": (48, (60, 64, 67)),
    "Am": (45, (57, 60, 64)),
    "F": (41, (57, 60, 65)),
    "G": (43, (55, 59, 62)),
    "Em": (40, (55, 59, 64)),
}
MELODY = [  # one bar per entry, "note:beats"; r is a rest
    "E5:1 G5:1 C6:1.5 G5:.5",
    "A5:1 G5:.5 E5:.5 C5:2",
    "F5:1 A5:1 C6:1 A5:1",
    "G5:1.5 F5:.5 E5:1 D5:1",
    "E5:1 G5:1 C6:1.5 D6:.5",
    "E6:1 D6:.5 C6:.5 A5:2",
    "A5:.5 C6:.5 A5:.5 F5:.5 G5:1 A5:1",
    "G5:2 D5:1 r:1",
    "C6:1 A5:.5 G5:.5 F5:1 A5:1",
    "B5:1 G5:.5 B5:.5 D6:2",
    "E6:1 D6:.5 B5:.5 G5:1 E5:1",
    "A5:1.5 G5:.5 E5:1 C5:1",
    "F5:1 A5:1 C6:1 F5:1",
    "G5:1 B5:1 D6:1 B5:1",
    "C6:1.5 G5:.5 E5:1 G5:1",
    "D5:1 E5:.5 F5:.5 G5:1.5 D5:.5",  # the last D5 is a pickup that rings over the seam into bar 1
]
BASS_PATTERN = ((0.0, 0.9, 0), (1.5, 0.4, 0), (2.0, 0.9, 7), (3.0, 0.4, 12), (3.5, 0.4, 7))  # beat, length, interval


def melody_notes():
    """(beat, length in beats, MIDI) for every sounding melody note."""
    notes = []
    for bar, text in enumerate(MELODY):
        beat = bar * BEATS_PER_BAR
        for token in text.split():
            name, length = token.split(":")
            length = float(length)
            if name != "r":
                notes.append((beat, length, note_midi(name)))
            beat += length
        if beat != (bar + 1) * BEATS_PER_BAR:
            raise ValueError("melody bar %d does not fill 4 beats" % (bar + 1))
    return notes


class Mixer:
    """A circular mix buffer; notes are cached because the tune repeats them a lot."""

    def __init__(self, beats):
        self.buffer = [0.0] * (beats * BEAT)
        self.cache = {}

    def place(self, key, render, beat, gain):
        if key not in self.cache:
            self.cache[key] = render()
        add_into(self.buffer, self.cache[key], gain, int(round(beat * BEAT)), wrap=True)


def make_music_loop(n, rng):
    """16 bars of C major at 120 BPM: marimba tune, chip pulse off-beat chords, triangle bass, soft kick and hat."""
    beats = len(CHORDS) * BEATS_PER_BAR
    if beats * BEAT != n:
        raise ValueError("music bars do not fill the loop")
    mix = Mixer(beats)

    for beat, length, note in melody_notes():
        m = samples(length * BEAT / RATE + 0.08)
        mix.place(("mel", note, m), lambda: marimba(midi_hz(note), m, 0.3, rng, release=0.06), beat, 0.55)

    stab_n = samples(0.45 * BEAT / RATE)
    kick_n = samples(0.15)
    hat_n = samples(0.03)
    for bar, chord in enumerate(CHORDS):
        root, voicing = CHORD_NOTES[chord]
        first = bar * BEATS_PER_BAR
        for off in (1, 3):
            for note in voicing:
                mix.place(("stab", note), lambda: times(table_tone(SOFT_PULSE, midi_hz(note), stab_n),
                                                        envelope(stab_n, 0.004, 0.03, 0.15)), first + off, 0.13)
        for at, length, interval in BASS_PATTERN:
            m = samples(length * BEAT / RATE)
            note = root + interval
            mix.place(("bass", note, m), lambda: times(table_tone(TRIANGLE, midi_hz(note), m),
                                                       envelope(m, 0.005, 0.025, 0.6)), first + at, 0.4)
        for off in (0, 2):
            mix.place(("kick",), lambda: times(tone(glide(kick_n, 110.0, 45.0, 0.5)),
                                               envelope(kick_n, 0.001, 0.02, 0.05)), first + off, 0.35)
        for off in (0.5, 1.5, 2.5, 3.5):
            mix.place(("hat",), lambda: times(highpass(noise(hat_n, rng), 6000.0),
                                              envelope(hat_n, 0.0005, 0.01, 0.008)), first + off, 0.12)

    return normalise(remove_dc_loop(mix.buffer), MUSIC_PEAK_DB)


# ---------------------------------------------------------------- catalogue

LOOP_BEATS = len(CHORDS) * BEATS_PER_BAR
SOUNDS = [  # file, seconds, what the game uses it for, maker, loops
    ("click.wav", 0.06, "UI button click / pop", make_click, False),
    ("burn_loop.wav", 1.0, "laser burning the robot; played looped while it touches the laser", make_burn_loop, True),
    ("jump1.wav", 0.26, "robot jumps / swings to the next box (variant 1: boing)", make_jump1, False),
    ("jump2.wav", 0.22, "robot jumps / swings to the next box (variant 2: twang)", make_jump2, False),
    ("jump3.wav", 0.30, "robot jumps / swings to the next box (variant 3: whoosh hop)", make_jump3, False),
    ("jump_slow.wav", 0.62, "robot jump in slow motion", make_jump_slow, False),
    ("head_fly.wav", 1.2, "robot burnt up: its head pops off and whistles away", make_head_fly, False),
] + [
    ("digit%d.wav" % d, 0.12, "keypad digit %d (marimba, %s)" % (d, "C4 D4 E4 G4 A4 C5 D5 E5 G5 A5".split()[d]),
     make_digit(d), False) for d in range(10)
] + [
    ("wrong.wav", 0.35, "wrong answer: gentle two-note 'uh-oh'", make_wrong, False),
    ("music_loop.wav", LOOP_BEATS * BEAT / RATE, "background music, 16 bars at 120 BPM; played looped", make_music_loop,
     True),
    # New sounds go last: each file's random stream follows its place in this list.
    ("correct.wav", 0.45, "right answer: a short rising chime", make_correct, False),
]


def write_readme():
    lines = [
        "# Sounds",
        "",
        "Generated by `tools/make_sounds.py` (run it to rebuild, `--check` to verify). "
        "All files are 16-bit PCM mono WAV at %d Hz; effects peak at %g dBFS, the music at %g dBFS." % (
            RATE, EFFECT_PEAK_DB, MUSIC_PEAK_DB),
        "The loops (%s) join their last sample to their first without a click." % ", ".join(
            "`%s`" % name for name, _, _, _, loops in SOUNDS if loops),
        "",
        "| File | What it is for | Length |",
        "| --- | --- | --- |",
    ]
    for name, seconds, purpose, _, _ in SOUNDS:
        lines.append("| `%s` | %s | %.3g s |" % (name, purpose, seconds))
    with open(os.path.join(OUT_DIR, "README.md"), "w") as f:
        f.write("\n".join(lines) + "\n")


def generate():
    os.makedirs(OUT_DIR, exist_ok=True)
    for index, (name, seconds, _, maker, _) in enumerate(SOUNDS):
        n = samples(seconds)
        data = maker(n, random.Random(SEED + index))  # one stream per file: editing one sound leaves the rest
        if len(data) != n:
            raise ValueError("%s rendered %d samples, expected %d" % (name, len(data), n))
        write_wav(os.path.join(OUT_DIR, name), data)
    write_readme()


# ---------------------------------------------------------------- verification

def read_wav(path):
    with wave.open(path, "rb") as w:
        fmt = (w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getcomptype())
        frames = w.readframes(w.getnframes())
    return fmt, [v / FULL_SCALE for v in struct.unpack("<%dh" % (len(frames) // 2), frames)]


def check_one(name, seconds, loops):
    """Returns (problems, summary) for one file."""
    path = os.path.join(OUT_DIR, name)
    try:
        fmt, x = read_wav(path)
    except (OSError, EOFError, wave.Error, struct.error) as e:
        return ["unreadable: %s" % e], ""
    problems = []
    if fmt != (1, 2, RATE, "NONE"):
        problems.append("format %s, want mono 16-bit %d Hz PCM" % (fmt, RATE))
    if len(x) != samples(seconds):
        problems.append("%d frames, want %d" % (len(x), samples(seconds)))
    if not x:
        return problems + ["empty"], ""
    peak = max(abs(v) for v in x)
    peak_db = 20.0 * math.log10(peak) if peak > 0 else -999.0
    want_db = MUSIC_PEAK_DB if name == "music_loop.wav" else EFFECT_PEAK_DB
    if abs(peak_db - want_db) > PEAK_TOLERANCE_DB:
        problems.append("peak %.2f dBFS, want %g" % (peak_db, want_db))
    dc = sum(x) / len(x)
    if abs(dc) > DC_LIMIT:
        problems.append("DC offset %.4f" % dc)
    summary = "%6d frames %6.3f s  peak %6.2f dBFS  DC %+.5f" % (len(x), len(x) / RATE, peak_db, dc)
    if loops:
        join = abs(x[-1] - x[0])
        steps = sorted(abs(x[i] - x[i - 1]) for i in range(1, len(x)))
        summary += "  join |last-first| %.4f FS (median step %.4f, max step %.4f)" % (
            join, steps[len(steps) // 2], steps[-1])
        if join > LOOP_JOIN_LIMIT:
            problems.append("loop join %.4f of full scale" % join)
    else:
        edge = max(abs(x[0]), abs(x[-1]))
        summary += "  edges %.4f FS" % edge
        if edge > EDGE_LIMIT:
            problems.append("starts or ends at %.4f of full scale (click)" % edge)
    if name == "music_loop.wav" and os.path.getsize(path) > MAX_MUSIC_BYTES:
        problems.append("%d bytes, over %d" % (os.path.getsize(path), MAX_MUSIC_BYTES))
    return problems, summary


def check():
    failed = 0
    for name, seconds, _, _, loops in SOUNDS:
        problems, summary = check_one(name, seconds, loops)
        print("%-15s %s" % (name, summary))
        for p in problems:
            print("  FAIL: %s" % p)
        failed += bool(problems)
    print("%d passed, %d failed" % (len(SOUNDS) - failed, failed))
    return failed == 0


def main(argv):
    if "--check" not in argv:
        generate()
    return 0 if check() else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
