#!/usr/bin/python3
"""Synthesizes the game's sounds into assets/Audio/*.wav (16-bit PCM).

Effects are 44.1 kHz mono; the two music loops are 22.05 kHz mono to keep them small and loop
seamlessly (note tails that run past the end are folded back onto the start).
Everything is computed from fixed seeds, so a rebuild gives the same bytes.

  tools/sound/make_sounds.py           build every clip
  tools/sound/make_sounds.py --check   verify the clips: present, format, length, no clipping,
                                       not silent, no clicks at the ends, music loops cleanly
"""

import argparse
import os
import struct
import sys
import wave

import numpy as np

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(REPO, "assets", "Audio")
SR = 44100
SR_MUSIC = 22050
PEAK = 0.89  # normalised peak, below the 0.9 ceiling the check enforces
COIN_STEPS = [0, 2, 4, 7, 9, 12, 14, 16]  # pentatonic climb of successive coin groups


# ---------------------------------------------------------------------------------------------
# Basics


def t_axis(seconds, sr=SR):
    return np.arange(int(round(seconds * sr))) / sr


def midi_hz(m):
    return 440.0 * 2 ** ((m - 69) / 12)


def place(buf, x, start, sr=SR):
    i = int(round(start * sr))
    n = min(len(x), len(buf) - i)
    if n > 0:
        buf[i : i + n] += x[:n]
    return buf


def fade(x, fade_in=0.002, fade_out=0.01, sr=SR):
    x = x.copy()
    a, b = int(fade_in * sr), int(fade_out * sr)
    if a:
        x[:a] *= np.linspace(0, 1, a) ** 2
    if b:
        x[-b:] *= np.linspace(1, 0, b) ** 2
    return x


def normalise(x, peak=PEAK):
    m = np.max(np.abs(x))
    return x * (peak / m) if m > 0 else x


def onepole_lowpass(x, cutoff, sr=SR):
    a = np.exp(-2 * np.pi * cutoff / sr)
    y = np.empty_like(x)
    acc = 0.0
    for i, v in enumerate(x):  # short clips only
        acc = (1 - a) * v + a * acc
        y[i] = acc
    return y


def highpass(x, cutoff, sr=SR):
    return x - onepole_lowpass(x, cutoff, sr)


def band(x, lo, hi, sr=SR):
    return onepole_lowpass(highpass(x, lo, sr), hi, sr)


def osc(kind, freq, t, duty=0.25, sr=SR, max_harm=40):
    """Band-limited oscillators by additive synthesis (no aliasing at 22 kHz).
    `freq` may be a number or an array (for vibrato and sweeps)."""
    f = np.broadcast_to(np.asarray(freq, float), t.shape)
    phase = 2 * np.pi * np.cumsum(f) / sr
    nyq = sr / 2
    fmax = float(np.max(f))
    if kind == "sine":
        return np.sin(phase)
    out = np.zeros_like(t)
    for k in range(1, max_harm + 1):
        if k * fmax >= nyq * 0.95:
            break
        if kind == "tri":
            if k % 2:
                out += ((-1) ** ((k - 1) // 2)) * np.sin(k * phase) / (k * k)
        elif kind == "square":
            if k % 2:
                out += np.sin(k * phase) / k
        elif kind == "pulse":
            out += np.sin(np.pi * k * duty) * np.cos(k * phase) / k
        elif kind == "saw":
            out += np.sin(k * phase) / k
    return out / (np.max(np.abs(out)) or 1)


def env_exp(t, decay):
    return np.exp(-t / decay)


def env_adsr(n, sr, a, d, s, r, hold):
    """Attack, decay to sustain level s, hold until `hold` seconds, release r."""
    t = np.arange(n) / sr
    e = np.where(t < a, t / max(a, 1e-6), s + (1 - s) * np.exp(-(t - a) / max(d, 1e-6)))
    rel = np.clip((t - hold) / max(r, 1e-6), 0, 1)
    return e * (1 - rel) ** 2


def noise(n, seed):
    return np.random.default_rng(seed).uniform(-1, 1, n)


# ---------------------------------------------------------------------------------------------
# Effects


def bell(freq, seconds, decay, partials=((1, 1, 1), (2.76, 0.45, 0.5), (5.4, 0.22, 0.28), (8.93, 0.1, 0.16))):
    t = t_axis(seconds)
    x = np.zeros_like(t)
    for ratio, amp, dk in partials:
        f = freq * ratio
        if f < SR / 2 * 0.9:
            x += amp * np.sin(2 * np.pi * f * t) * env_exp(t, decay * dk)
    return fade(x, 0.0005, min(0.05, seconds / 4))


def coin(index):
    f = midi_hz(91 + COIN_STEPS[index])  # G6 upward
    buf = np.zeros(int(0.5 * SR))
    place(buf, bell(f, 0.45, 0.16), 0.0)
    place(buf, 0.8 * bell(f * 1.335, 0.42, 0.2), 0.055)
    tick = highpass(noise(int(0.004 * SR), 100 + index), 3000) * 0.5
    place(buf, tick, 0.0)
    place(buf, tick * 0.6, 0.055)
    return fade(normalise(buf), 0.001, 0.05)


def click():
    t = t_axis(0.07)
    x = 0.7 * np.sin(2 * np.pi * 2100 * t) * env_exp(t, 0.008)
    x += 0.6 * np.sin(2 * np.pi * 620 * t) * env_exp(t, 0.016)
    return fade(normalise(x, 0.7), 0.0005, 0.02)


def hover():
    t = t_axis(0.05)
    x = np.sin(2 * np.pi * 1500 * t) * env_exp(t, 0.009)
    return fade(normalise(x, 0.45), 0.0005, 0.015)


def error():
    buf = np.zeros(int(0.42 * SR))
    for i, (m, start) in enumerate(((57, 0.0), (53, 0.16))):
        t = t_axis(0.2)
        f = midi_hz(m) * (1 + 0.004 * np.sin(2 * np.pi * 30 * t))
        x = osc("square", f, t) * 0.6 + osc("saw", f * 1.005, t) * 0.3
        x *= env_adsr(len(t), SR, 0.004, 0.08, 0.6, 0.05, 0.14)
        place(buf, x, start)
    return fade(normalise(onepole_lowpass(buf, 3500), 0.8), 0.001, 0.03)


def win():
    buf = np.zeros(int(2.2 * SR))
    notes = [(72, 0.0), (76, 0.12), (79, 0.24), (84, 0.36)]
    for m, start in notes:
        t = t_axis(0.3)
        x = 0.5 * osc("pulse", midi_hz(m), t, duty=0.25) + 0.5 * osc("tri", midi_hz(m), t)
        place(buf, x * env_adsr(len(t), SR, 0.005, 0.1, 0.5, 0.08, 0.16), start)
    t = t_axis(1.7)
    vib = 1 + 0.006 * np.sin(2 * np.pi * 5.5 * t) * np.clip(t / 0.3, 0, 1)
    chord = np.zeros_like(t)
    for m in (84, 88, 91):
        chord += 0.4 * osc("pulse", midi_hz(m) * vib, t, duty=0.3) + 0.4 * osc("tri", midi_hz(m) * vib, t)
    place(buf, chord * env_adsr(len(t), SR, 0.01, 0.4, 0.55, 0.5, 1.1), 0.48)
    for i, m in enumerate((96, 100, 103, 108)):
        place(buf, 0.25 * bell(midi_hz(m), 0.6, 0.25), 0.55 + 0.09 * i)
    return fade(normalise(onepole_lowpass(buf, 7000)), 0.001, 0.1)


def lose():
    buf = np.zeros(int(2.3 * SR))
    for i, m in enumerate((67, 66, 65)):
        t = t_axis(0.36)
        f = midi_hz(m) * (1 - 0.02 * (t / 0.36))
        x = 0.6 * osc("tri", f, t) + 0.35 * osc("square", f, t)
        place(buf, x * env_adsr(len(t), SR, 0.01, 0.1, 0.7, 0.06, 0.28), 0.38 * i)
    t = t_axis(1.2)
    f = midi_hz(64) * (1 - 0.035 * np.clip(t / 1.0, 0, 1)) * (1 + 0.012 * np.sin(2 * np.pi * 6 * t))
    x = 0.6 * osc("tri", f, t) + 0.35 * osc("square", f, t)
    place(buf, x * env_adsr(len(t), SR, 0.01, 0.3, 0.75, 0.4, 0.75), 1.14)
    return fade(normalise(onepole_lowpass(buf, 2500)), 0.002, 0.1)


def pay():
    buf = np.zeros(int(0.9 * SR))
    drawer = band(noise(int(0.06 * SR), 7), 300, 2500) * env_exp(t_axis(0.06), 0.015)
    place(buf, drawer * 0.8, 0.0)
    place(buf, 0.9 * bell(midi_hz(100), 0.8, 0.35), 0.06)
    place(buf, 0.7 * bell(midi_hz(103), 0.75, 0.35), 0.1)
    rng = np.random.default_rng(11)
    for k in range(6):
        f = midi_hz(91 + rng.integers(0, 10))
        place(buf, 0.25 * bell(f, 0.25, 0.08), 0.16 + 0.045 * k + rng.uniform(0, 0.02))
    return fade(normalise(buf), 0.001, 0.08)


def close():
    t = t_axis(0.14)
    f = 380 + 700 * (1 - np.exp(-t / 0.03))
    x = osc("sine", f, t) * env_exp(t, 0.035)
    return fade(normalise(x, 0.75), 0.001, 0.03)


def spin():
    """The reels running: a ratchet of ticks that slows down towards the end."""
    buf = np.zeros(int(1.0 * SR))
    times, tt, gap = [], 0.0, 0.035
    while tt < 0.9:
        times.append(tt)
        tt += gap
        gap *= 1.035
    tick_t = t_axis(0.02)
    for i, s in enumerate(times):
        x = np.sin(2 * np.pi * (1300 + 200 * (i % 2)) * tick_t) * env_exp(tick_t, 0.004)
        x += 0.4 * highpass(noise(len(tick_t), 300 + i), 2000) * env_exp(tick_t, 0.003)
        place(buf, x * (0.6 + 0.4 * (i % 3 == 0)), s)
    return fade(normalise(buf, 0.6), 0.001, 0.05)


def stop():
    t = t_axis(0.16)
    f = 160 * np.exp(-t / 0.05) + 70
    x = osc("sine", f, t) * env_exp(t, 0.045)
    x += 0.3 * band(noise(len(t), 5), 800, 4000) * env_exp(t, 0.006)
    return fade(normalise(x, 0.8), 0.0005, 0.03)


def eat():
    buf = np.zeros(int(0.32 * SR))
    for i, s in enumerate((0.0, 0.13)):
        t = t_axis(0.1)
        n = band(noise(len(t), 40 + i), 350, 1800)
        body = osc("sine", 180 * (1 - 0.3 * t / 0.1), t)
        x = (0.8 * n + 0.5 * body) * env_adsr(len(t), SR, 0.004, 0.03, 0.4, 0.03, 0.05)
        place(buf, x, s)
    return fade(normalise(buf, 0.8), 0.001, 0.03)


def reroll():
    buf = np.zeros(int(0.55 * SR))
    rng = np.random.default_rng(21)
    tick_t = t_axis(0.025)
    s = 0.0
    for i in range(9):
        f = 900 + rng.uniform(0, 900)
        x = np.sin(2 * np.pi * f * tick_t) * env_exp(tick_t, 0.006)
        x += 0.5 * band(noise(len(tick_t), 60 + i), 1500, 6000) * env_exp(tick_t, 0.004)
        place(buf, x * (1 - i / 14), s)
        s += 0.03 + rng.uniform(0, 0.035)
    t = t_axis(0.5)
    whoosh = band(noise(len(t), 99), 400, 2500) * np.sin(np.pi * np.clip(t / 0.5, 0, 1)) * 0.35
    place(buf, whoosh, 0.0)
    return fade(normalise(buf, 0.8), 0.002, 0.05)


def remove():
    t = t_axis(0.45)
    n = noise(len(t), 77)
    x = np.zeros_like(t)
    # a noise puff whose brightness falls away, over a sinking tone
    seg = len(t) // 6
    for k in range(6):
        part = band(n[k * seg : (k + 1) * seg + 1], 200, 5000 - 700 * k)
        x[k * seg : k * seg + len(part)] += part[: len(x) - k * seg]
    x *= env_adsr(len(t), SR, 0.01, 0.12, 0.3, 0.2, 0.2)
    tone = osc("sine", 700 * np.exp(-t / 0.15) + 120, t) * env_exp(t, 0.12) * 0.6
    return fade(normalise(x + tone, 0.8), 0.002, 0.05)


def task():
    buf = np.zeros(int(1.1 * SR))
    for i, m in enumerate((79, 84, 88)):
        place(buf, bell(midi_hz(m), 0.9, 0.35), 0.1 * i)
        t = t_axis(0.2)
        place(buf, 0.25 * osc("tri", midi_hz(m - 12), t) * env_adsr(len(t), SR, 0.005, 0.05, 0.5, 0.05, 0.12), 0.1 * i)
    return fade(normalise(buf), 0.001, 0.1)


# ---------------------------------------------------------------------------------------------
# Music

class Song:
    def __init__(self, bpm, bars, sr=SR_MUSIC):
        self.sr, self.bpm, self.bars = sr, bpm, bars
        self.beat = 60.0 / bpm
        self.length = bars * 4 * self.beat
        self.tail = 2.0
        self.buf = np.zeros(int(round((self.length + self.tail) * sr)))

    def add(self, start_beat, x):
        place(self.buf, x, start_beat * self.beat, self.sr)

    def loop(self):
        """Folds what rings past the end onto the beginning: the loop point is seamless."""
        n = int(round(self.length * self.sr))
        out = self.buf[:n].copy()
        tail = self.buf[n:]
        out[: len(tail)] += tail
        return out


def note(kind, midi, beats, song, vel=1.0, duty=0.25, vibrato=0.0, a=0.005, d=0.12, s=0.6, r=0.08):
    sec = beats * song.beat
    t = t_axis(sec + r + 0.02, song.sr)
    f = midi_hz(midi)
    if vibrato:
        f = f * (1 + vibrato * np.sin(2 * np.pi * 5.2 * t) * np.clip((t - 0.12) / 0.2, 0, 1))
    if kind == "bell":
        x = 0.8 * np.sin(2 * np.pi * midi_hz(midi) * t) + 0.2 * np.sin(2 * np.pi * 2 * midi_hz(midi) * t)
        x *= env_exp(t, 0.35 + 0.1 * beats)
        x *= np.clip((sec + r - t) / r, 0, 1) ** 2 * np.clip(t / 0.003, 0, 1)
    else:
        x = osc(kind, f, t, duty=duty, sr=song.sr, max_harm=24)
        x *= env_adsr(len(t), song.sr, a, d, s, r, sec)
    return vel * x


def drum(kind, song, vel=1.0, seed=0):
    sr = song.sr
    if kind == "kick":
        t = t_axis(0.22, sr)
        f = 45 + 90 * np.exp(-t / 0.035)
        return vel * np.sin(2 * np.pi * np.cumsum(f) / sr) * env_exp(t, 0.09)
    if kind == "snare":
        t = t_axis(0.18, sr)
        n = highpass(noise(len(t), seed), 1200, sr)
        return vel * (0.7 * n * env_exp(t, 0.05) + 0.4 * np.sin(2 * np.pi * 190 * t) * env_exp(t, 0.04))
    t = t_axis(0.05, sr)  # hat
    return vel * highpass(noise(len(t), seed), 5000, sr) * env_exp(t, 0.012)


def chord_tones(root, minor):
    return [root, root + (3 if minor else 4), root + 7]


NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def parse_bar(text):
    """"E5:1 G5:.5 Bb4:1 r:1" -> [(beat, beats, midi or None)]."""
    out, pos = [], 0.0
    for tok in text.split():
        name, dur = tok.split(":")
        dur = float(dur)
        midi = None
        if name != "r":
            pc = NOTE_INDEX[name[0]]
            rest = name[1:]
            if rest.startswith("b"):
                pc, rest = pc - 1, rest[1:]
            elif rest.startswith("#"):
                pc, rest = pc + 1, rest[1:]
            midi = 12 * (int(rest) + 1) + pc
        out.append((pos, dur, midi))
        pos += dur
    if abs(pos - 4) > 1e-6:
        raise ValueError(f"bar {text!r} holds {pos} beats")
    return out


def compose(song, sections, lead, style):
    """Lays the tracks down: `sections` is a list of (chords, melody bars), four beats a bar."""
    bar = 0
    for chords, melody in sections:
        for ch, text in zip(chords, melody):
            b0 = bar * 4
            for pos, dur, m in parse_bar(text):
                if m is not None:
                    song.add(b0 + pos, note(lead, m, dur * 0.92, song, **style["lead"]))
            style["accomp"](song, b0, ch)
            bar += 1
    assert bar == song.bars, (bar, song.bars)


def bass_root(ch):
    return 36 + ch[0] % 12  # C2 .. B2 whatever the chord's voicing


def main_accomp(song, b0, ch):
    root = bass_root(ch)
    for k in range(8):  # chiptune "oom-pah" bass in eighths
        m = root + (12 if k % 2 else 0)
        song.add(b0 + k * 0.5, note("tri", m, 0.42, song, vel=0.55, a=0.003, d=0.1, s=0.5, r=0.03))
    arp = [ch[0], ch[1], ch[2], ch[1]]
    for k in range(16):
        m = arp[k % 4]
        song.add(b0 + k * 0.25, note("pulse", m, 0.2, song, vel=0.11, duty=0.125, a=0.002, d=0.05, s=0.3, r=0.02))
    for k in range(4):
        if k % 2 == 0:
            song.add(b0 + k, drum("kick", song, 0.42))
        else:
            song.add(b0 + k, drum("snare", song, 0.28, seed=b0 * 4 + k))
    for k in range(8):
        song.add(b0 + k * 0.5, drum("hat", song, 0.12 if k % 2 else 0.07, seed=1000 + b0 * 8 + k))


def menu_accomp(song, b0, ch):
    root = bass_root(ch)
    song.add(b0, note("tri", root, 1.9, song, vel=0.5, a=0.01, d=0.4, s=0.6, r=0.1))
    song.add(b0 + 2, note("tri", root + 7, 1.9, song, vel=0.42, a=0.01, d=0.4, s=0.6, r=0.1))
    for k in range(8):
        m = [ch[0], ch[1], ch[2], ch[1]][k % 4]
        song.add(b0 + k * 0.5, note("bell", m, 0.5, song, vel=0.16))
    for m in ch:  # soft pad
        song.add(b0, note("tri", m - 12, 3.9, song, vel=0.07, a=0.4, d=1.0, s=0.8, r=0.3))


def music_main():
    C, D, E, F, G, A = 60, 62, 64, 65, 67, 69
    I, vi, IV, V = chord_tones(C, False), chord_tones(A - 12, True), chord_tones(F - 12, False), chord_tones(G - 12, False)
    iii = chord_tones(E - 12, True)
    a = ["E5:1 G5:.5 A5:.5 G5:1 E5:1", "C5:1 E5:.5 D5:.5 C5:1 A4:1",
         "A4:.5 C5:.5 D5:.5 C5:.5 A4:1 C5:1", "D5:1.5 E5:.5 D5:1 G4:1"]
    a2 = a[:3] + ["D5:.5 E5:.5 G5:.5 A5:.5 G5:2"]
    b = ["A5:1.5 G5:.5 E5:1 C5:1", "D5:1.5 E5:.5 G5:1 D5:1",
         "E5:1 G5:.5 E5:.5 D5:1 E5:1", "C5:1 D5:.5 E5:.5 A4:2"]
    b2 = b[:3] + ["C5:.5 D5:.5 E5:.5 G5:.5 A5:2"]
    c = ["C6:1 A5:1 G5:.5 A5:.5 C6:1", "D6:1 C6:.5 A5:.5 G5:2",
         "E5:.5 G5:.5 A5:.5 G5:.5 E5:1 C5:1", "D5:1 E5:.5 D5:.5 G4:1 r:1"]
    song = Song(bpm=120, bars=20)
    style = {"lead": {"duty": 0.25, "vibrato": 0.004, "vel": 0.42, "d": 0.15, "s": 0.55, "r": 0.06},
             "accomp": main_accomp}
    A_ = [I, vi, IV, V]
    B_ = [IV, V, iii, vi]
    C_ = [IV, V, I, V]
    compose(song, [(A_, a), (A_, a2), (B_, b), (B_, b2), (C_, c)], lead="pulse", style=style)
    return finish_music(song)


def music_menu():
    F, G, A, Bb, C, D = 65, 67, 69, 70, 72, 74
    I, vi, IV, V = chord_tones(F - 12, False), chord_tones(D - 12, True), chord_tones(Bb - 12, False), chord_tones(C - 12, False)
    iii = chord_tones(A - 12, True)
    a = ["A5:1.5 G5:.5 F5:1 C5:1", "D5:1 F5:1 A5:1.5 G5:.5",
         "F5:2 D5:1 F5:1", "G5:1.5 A5:.5 G5:1 C5:1"]
    a2 = a[:3] + ["G5:1 A5:.5 G5:.5 C6:2"]
    a3 = a[:3] + ["G5:1 F5:1 C5:2"]
    b = ["D6:1.5 C6:.5 A5:1 F5:1", "G5:1.5 A5:.5 C6:1 G5:1",
         "A5:1 C6:.5 A5:.5 G5:1 F5:1", "D5:2 F5:1 A5:1"]
    song = Song(bpm=84, bars=16)
    style = {"lead": {"duty": 0.5, "vibrato": 0.005, "vel": 0.4, "a": 0.02, "d": 0.3, "s": 0.6, "r": 0.15},
             "accomp": menu_accomp}
    A_ = [I, vi, IV, V]
    B_ = [IV, V, iii, vi]
    compose(song, [(A_, a), (A_, a2), (B_, b), (A_, a3)], lead="tri", style=style)
    return finish_music(song)


def finish_music(song):
    x = song.loop()
    x = onepole_lowpass_fast(x, 6000, song.sr)
    return normalise(x, 0.85)


def onepole_lowpass_fast(x, cutoff, sr):
    """A gentle FIR smoothing (long buffers; the sample loop would be slow). Circular, so the
    loop point stays seamless."""
    k = max(1, int(sr / cutoff / 2))
    kernel = np.hanning(2 * k + 3)[1:-1]
    kernel /= kernel.sum()
    n = len(x)
    pad = np.concatenate([x[-len(kernel):], x, x[: len(kernel)]])
    y = np.convolve(pad, kernel, mode="same")
    return y[len(kernel) : len(kernel) + n]


# ---------------------------------------------------------------------------------------------
# Catalogue, writing and checking

EFFECTS = {
    **{f"coin_{i}": (lambda i=i: coin(i)) for i in range(8)},
    "click": click,
    "hover": hover,
    "error": error,
    "win": win,
    "lose": lose,
    "pay": pay,
    "close": close,
    "spin": spin,
    "stop": stop,
    "eat": eat,
    "reroll": reroll,
    "remove": remove,
    "task": task,
}
MUSIC = {"music_menu": music_menu, "music_main": music_main}


def write_wav(path, x, sr):
    data = np.clip(np.round(x * 32767), -32767, 32767).astype("<i2").tobytes()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(data)


def read_wav(path):
    with wave.open(path, "rb") as w:
        ch, width, sr, n = w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes()
        raw = w.readframes(n)
    if width != 2:
        return None, sr, ch, width
    x = np.frombuffer(raw, "<i2").astype(float) / 32768.0
    if ch == 2:
        x = x.reshape(-1, 2).mean(axis=1)
    return x, sr, ch, width


def build(only=None):
    os.makedirs(OUT, exist_ok=True)
    for name, fn in {**EFFECTS, **MUSIC}.items():
        if only and name not in only:
            continue
        sr = SR_MUSIC if name in MUSIC else SR
        x = fn()
        write_wav(os.path.join(OUT, name + ".wav"), x, sr)
        print(f"{name}.wav  {len(x) / sr:.2f} s")


def check():
    problems = []
    total = 0
    for name in list(EFFECTS) + list(MUSIC):
        path = os.path.join(OUT, name + ".wav")
        if not os.path.isfile(path):
            problems.append(f"{name}.wav missing")
            continue
        total += os.path.getsize(path)
        try:
            x, sr, ch, width = read_wav(path)
        except (wave.Error, EOFError, struct.error) as e:
            problems.append(f"{name}.wav unreadable: {e}")
            continue
        if x is None or ch not in (1, 2) or sr not in (SR, SR_MUSIC):
            problems.append(f"{name}.wav: {ch} channels, {8 * width} bit, {sr} Hz")
            continue
        dur = len(x) / sr
        music = name in MUSIC
        lo, hi = (30, 60) if music else (0.03, 4)
        if not lo <= dur <= hi:
            problems.append(f"{name}.wav lasts {dur:.2f} s, expected {lo}-{hi}")
        peak = float(np.max(np.abs(x))) if len(x) else 0
        rms = float(np.sqrt(np.mean(x * x))) if len(x) else 0
        if peak > 0.9:
            problems.append(f"{name}.wav peaks at {peak:.3f} (> 0.9)")
        if rms < (0.05 if music else 0.01):
            problems.append(f"{name}.wav nearly silent (RMS {rms:.4f})")
        if music:
            # the loop point: the jump from the last sample to the first must look like any
            # ordinary step of the track
            jump = abs(x[-1] - x[0])
            steps = np.abs(np.diff(x))
            if jump > max(0.05, 4 * float(np.percentile(steps, 99.9))):
                problems.append(f"{name}.wav jumps {jump:.3f} at the loop point")
        elif abs(x[0]) > 0.02 or abs(x[-1]) > 0.02:
            problems.append(f"{name}.wav starts or ends away from zero (click)")
    if total > 8 * 1024 * 1024:
        problems.append(f"audio totals {total / 1048576:.1f} MB")
    for p in problems:
        print("make_sounds --check: " + p)
    if not problems:
        print(f"make_sounds --check: ok ({len(EFFECTS) + len(MUSIC)} clips, {total / 1048576:.1f} MB)")
    return 1 if problems else 0


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true", help="verify the written clips")
    ap.add_argument("--only", nargs="*", help="build only these clip names")
    args = ap.parse_args()
    if args.check:
        return check()
    build(args.only)
    return check()


if __name__ == "__main__":
    sys.exit(main())
