#!/usr/bin/python3
"""Look at made sounds: length, peak, the onsets heard, the loop seam, and a spectrogram.

    /usr/bin/python3 tools/assetgen/listen.py assets/h01warauotoko/h01knockdoor.ogg [...]

For each file it prints its length, its peak in dBFS, the times of its
onsets (the hits a page may name), how big the jump is where it loops
(last sample to first, against the piece's own 99th-percentile step: well
under 1 is seamless), and writes FILE.png beside a copy in /tmp.
"""

import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from assetgen import audio, music  # noqa: E402


def main(paths):
    for path in paths:
        buf = audio.read_file(path)
        peak = audio.peak_of(buf)
        hits = audio.onsets(buf)
        png = os.path.join("/tmp", os.path.basename(path) + ".png")
        subprocess.run(["sox", path, "-n", "spectrogram", "-x", "900", "-y", "300", "-z", "90",
                        "-t", os.path.basename(path), "-o", png], check=True)
        print("%s: %.3f s, peak %.1f dBFS, %d onsets at %s, loop seam %.2f, spectrogram %s" % (
            path, len(buf) / audio.RATE, 20 * math.log10(max(peak, 1e-9)), len(hits),
            ",".join("%.2f" % t for t in hits), music.seam_jump(buf), png))


if __name__ == "__main__":
    main(sys.argv[1:] or sys.exit(__doc__))
