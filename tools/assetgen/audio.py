"""Sound buffers: mono float arrays at 44.1 kHz, and sox to make and filter them.

Everything that places, shapes and mixes sound works on numpy arrays; sox
makes noises and tones and does filtering, pitch and reverb.  sox runs with
-R so its noise and dither repeat from run to run.
"""

import subprocess
import tempfile
import wave

import numpy as np

RATE = 44100


def n_of(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return np.zeros(n_of(seconds))


def pad(buf, seconds):
    """The buffer followed by that much silence."""
    return np.concatenate([buf, silence(seconds)])


def peak_of(buf):
    return float(np.max(np.abs(buf))) if len(buf) else 0.0


def _raw(out):
    return np.frombuffer(out[: len(out) // 4 * 4], dtype="<f4").astype(np.float64)


def sox_raw(inp, args):
    """Run sox on a raw float buffer (or on nothing) and return its raw float output."""
    cmd = ["sox", "-R", "-V1"]
    data = None
    if inp is None:
        cmd += ["-n"]
    else:
        cmd += ["-t", "f32", "-r", str(RATE), "-c", "1", "-"]
        data = np.asarray(inp, dtype="<f4").tobytes()
    cmd += ["-t", "f32", "-r", str(RATE), "-c", "1", "-"] + [str(a) for a in args]
    out = subprocess.run(cmd, input=data, capture_output=True, check=True).stdout
    return _raw(out)


def gen(seconds, *synth, fx=()):
    """sox synth: gen(0.1, "pinknoise", fx=["lowpass", 800])."""
    return sox_raw(None, ["synth", "%.4f" % seconds] + list(synth) + list(fx))


def fx(buf, *effects):
    # sox may clip floats above 1: scale down first and back up after.
    peak = max(1e-9, peak_of(buf))
    return sox_raw(np.asarray(buf) / peak * 0.25, list(effects)) * peak * 4


def read_file(path, *effects):
    """Decode any file sox reads to a mono buffer at our rate, through optional effects."""
    cmd = ["sox", "-R", "-V1", path, "-t", "f32", "-c", "1", "-r", str(RATE), "-"] + [str(e) for e in effects]
    return _raw(subprocess.run(cmd, capture_output=True, check=True).stdout)


def decay(buf, tau, attack=0.002):
    """Exponential decay with a short linear attack, in place."""
    n = len(buf)
    a = min(n, max(1, n_of(attack)))
    g = np.empty(n)
    g[:a] = np.arange(a) / a
    g[a:] = np.exp(-np.arange(1, n - a + 1) / (tau * RATE))
    buf *= g
    return buf


def envelope(buf, attack, release):
    """Linear fade in and out at the ends, in place."""
    n = len(buf)
    a, r = min(n, max(1, n_of(attack))), min(n, max(1, n_of(release)))
    buf[:a] *= np.arange(a) / a
    buf[n - r:] *= np.arange(r)[::-1] / r
    return buf


def scale(buf, g):
    buf *= g
    return buf


def add(dst, src, at, gain=1.0):
    """Mix src into dst starting at 'at' seconds; whatever runs past either end is dropped."""
    o = n_of(at)
    s = max(0, -o)
    n = min(len(src), len(dst) - o)
    if n > s:
        dst[o + s:o + n] += np.asarray(src[s:n]) * gain
    return dst


def fit(buf, seconds, release=0.03):
    """Cut or pad to exactly the given length, easing the end so it never clicks."""
    n = n_of(seconds)
    buf = buf[:n].copy() if len(buf) >= n else pad(buf, (n - len(buf)) / RATE)
    envelope(buf, 0.0005, release)
    return buf


def wrap(buf, seconds):
    """Fold everything past the loop length back onto its start (for events)."""
    n = n_of(seconds)
    out = np.zeros(n)
    for k in range(0, len(buf), n):
        part = buf[k:k + n]
        out[:len(part)] += part
    return out


def crossfade_loop(buf, seconds, xfade):
    """Make a continuous bed loop: blend its overrun into its start (equal power)."""
    n, x = n_of(seconds), n_of(xfade)
    assert len(buf) >= n + x
    out = buf[:n].copy()
    t = np.arange(x) / x
    out[:x] = buf[:x] * np.sin(t * np.pi / 2) + buf[n:n + x] * np.cos(t * np.pi / 2)
    return out


def convolve(buf, response):
    """buf through an impulse response (a body's ringing), by FFT; as long as buf."""
    n = len(buf) + len(response)
    size = 1 << (n - 1).bit_length()
    return np.fft.irfft(np.fft.rfft(buf, size) * np.fft.rfft(response, size), size)[:len(buf)]


def wobble(rnd, seconds, rate, depth):
    """A smooth random curve around 1: depth is the relative swing, rate its changes per second."""
    n = n_of(seconds)
    k = max(2, int(seconds * rate) + 2)
    pts = np.array([rnd.uniform(-1, 1) for _ in range(k)])
    x = np.linspace(0, k - 1, n)
    return 1 + depth * np.interp(x, np.arange(k), pts)


def normalise(buf, peak_db):
    return scale(buf, 10 ** (peak_db / 20) / max(1e-9, peak_of(buf)))


def room(buf, size, tail=1.0, wet=60):
    """Reverb that keeps the dry sound; pads first so the tail is not cut."""
    return fx(pad(buf, tail), "reverb", wet, 50, size)


def follow(buf, smooth=0.01):
    """The loudness contour of a sound: rectified and smoothed over 'smooth' seconds."""
    k = max(1, n_of(smooth))
    return np.convolve(np.abs(buf), np.ones(k) / k, mode="same")


def onsets(buf, rise_db=12.0, hold=0.06, floor_db=-40.0):
    """Times where the sound jumps: the 2 ms loudness rises by rise_db over the 20 ms before.

    Used to count the hits of a made sound, so its page can say how many are heard.  The
    highs carry the attacks; a ringing body underneath does not hide them there."""
    buf = fx(buf, "highpass", 1500)
    fast, slow = follow(buf, 0.002), follow(buf, 0.02)
    ref = max(1e-9, float(np.max(fast)))
    lag = n_of(0.012)
    times, last = [], -1e9
    for i in np.nonzero(fast > ref * 10 ** (floor_db / 20))[0]:
        before = slow[i - lag] if i >= lag else 0.0
        if fast[i] > max(before, 1e-9) * 10 ** (rise_db / 20) and i - last > n_of(hold):
            times.append(i / RATE)
            last = i
    return times


def write_wav(path, buf):
    pcm = np.clip(np.round(np.asarray(buf) * 32767), -32767, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def scratch():
    """A temporary folder for the intermediate files of one sound."""
    return tempfile.TemporaryDirectory(prefix="kaiki-snd-")


def run(cmd, **kw):
    return subprocess.run([str(c) for c in cmd], check=True, capture_output=True, **kw)


__all__ = [n for n in dir() if not n.startswith("_") and n not in ("subprocess", "tempfile", "wave")]
