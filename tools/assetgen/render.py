"""Scenes rendered by POV-Ray, headless, for the pictures that must show real things.

A scene is a .pov file under tools/pov/<folder>/, sharing the include files of
tools/pov/include/ (camera, lights, materials, figures).  Its settings come from
the table row as POV-Ray declarations (numbers only).  The render is a 16-bit PNG,
so that the finishing chain grades it without banding; one render thread and no
jittered samples make it the same on every run.
"""

import os
import shutil
import subprocess
import tempfile

POV_ROOT = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "pov")
INCLUDES = os.path.join(POV_ROOT, "include")

# Fixed render settings: adaptive anti-aliasing (method 2, depth 3) at threshold 0.1,
# one thread, no display, no console chatter but errors.
SETTINGS = ["+A0.1", "+AM2", "+R3", "-J", "+WT1", "-D", "-V", "+FN16", "-GS", "-GR"]


def check():
    if not shutil.which("povray"):
        return "povray"
    return None


def scene_path(name):
    path = os.path.join(POV_ROOT, name if name.endswith(".pov") else name + ".pov")
    if not os.path.exists(path):
        raise ValueError("no POV-Ray scene %s" % os.path.relpath(path, POV_ROOT))
    return path


# The passes of a scene that has a figure (see tools/pov/include/passes.inc).
ALL, FIGURE, SET, FRONT = 0, 1, 2, 3


def render(name, w, h, declares, pass_=ALL, includes=()):
    """Render scene name at w x h with the given declarations; returns the PNG's path.
    The figure pass keeps an alpha channel; the matte of what is in front of the
    figure is written linear, so its edges are true coverage.  The caller deletes
    the file."""
    path = scene_path(name)
    fd, out = tempfile.mkstemp(suffix=".png", prefix="kaiki-pov-")
    os.close(fd)
    args = ["povray", "+I" + path, "+O" + out, "+W%d" % w, "+H%d" % h,
            "+L" + INCLUDES, "+L" + os.path.dirname(path)] + ["+L" + d for d in includes] + SETTINGS
    if pass_ != ALL:
        declares = dict(declares, Pass=pass_)
    if pass_ == FIGURE:
        args.append("+UA")
    if pass_ == FRONT:
        args.append("File_Gamma=1.0")
    args += ["Declare=%s=%s" % (k, float(v)) for k, v in sorted(declares.items())]
    run = subprocess.run(args, capture_output=True, text=True, cwd=os.path.dirname(path))
    if run.returncode != 0 or not os.path.getsize(out):
        os.unlink(out)
        tail = "\n".join((run.stdout + run.stderr).strip().splitlines()[-12:])
        raise RuntimeError("POV-Ray failed on %s:\n%s" % (name, tail))
    return out
