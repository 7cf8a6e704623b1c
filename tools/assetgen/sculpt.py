"""Shapes sculpted as distance functions and turned into meshes for POV-Ray.

A face is easiest to model as one smooth surface: parts (ellipsoids, capsules) blended
into each other and hollows carved out of them, as a signed distance function.  POV-Ray
can trace such a function as an isosurface, but a face of forty parts takes it an hour;
the same function sampled on a grid here (numpy) and joined into a mesh by surface nets
renders in seconds, with its normals taken from the function itself.

A sculpture is a Python file beside its scene, tools/pov/<folder>/<name>.py, defining

    BOUNDS = ((x0, y0, z0), (x1, y1, z1))   # millimetres, what the surface stays inside
    STEP = 0.7                              # the grid, millimetres
    def sdf(x, y, z, s): ...                # numpy arrays in mm; s: the row's capitalised settings

and the row names it: `render scene=h02hizumukoe/face sculpt=head`.  Before the scene is
traced, the mesh is written as `<name>_mesh.inc`, declaring `Sculpt_<name>` (a mesh2 in
metres), into a folder on POV-Ray's include path for that render only.  A sculpture may
also define `declares(s)`, a dict of names to numbers or tuples (vectors), declared after
the mesh, so the scene places what goes with the shape (eyes, teeth) where the shape has
room for them.  The helpers below are what a sculpture is made of; faces.py is a whole
head made of them.
"""

import os
import tempfile
import types

import numpy as np

from . import render


def smin(a, b, k):
    """Union that flows: where two parts meet within k mm they blend."""
    h = np.maximum(k - np.abs(a - b), 0)
    return np.minimum(a, b) - h * h / (4 * k)


def smax(a, b, k):
    """Intersection (or, with -b, a hollow carved) with a rounded edge k mm wide."""
    h = np.maximum(k - np.abs(a - b), 0)
    return np.maximum(a, b) + h * h / (4 * k)


def ell(x, y, z, c, r):
    """An ellipsoid centred at c with radii r (a distance that is exact on a sphere)."""
    q = np.sqrt(((x - c[0]) / r[0]) ** 2 + ((y - c[1]) / r[1]) ** 2 + ((z - c[2]) / r[2]) ** 2)
    return (q - 1) * min(r)


def cap(x, y, z, a, b, r):
    """A capsule: the segment a-b thickened to radius r."""
    a, b = np.asarray(a, float), np.asarray(b, float)
    d = b - a
    h = np.clip(((x - a[0]) * d[0] + (y - a[1]) * d[1] + (z - a[2]) * d[2]) / d.dot(d), 0, 1)
    return np.sqrt((x - a[0] - d[0] * h) ** 2 + (y - a[1] - d[1] * h) ** 2 + (z - a[2] - d[2] * h) ** 2) - r


def sample(sdf, lo, hi, step, s):
    """The function on a grid from lo to hi (mm), evaluated a slab at a time."""
    axes = [np.arange(lo[i], hi[i] + step, step) for i in range(3)]
    y, z = np.meshgrid(axes[1], axes[2], indexing="ij")
    f = np.empty((len(axes[0]), len(axes[1]), len(axes[2])), dtype=np.float32)
    for i, x in enumerate(axes[0]):
        f[i] = sdf(np.full_like(y, x), y, z, s)
    return f, np.array([a[0] for a in axes])


# The corners of a cell and its twelve edges, as pairs of corners.
CORNERS = np.array([(i, j, k) for k in (0, 1) for j in (0, 1) for i in (0, 1)])
EDGES = [(0, 1), (2, 3), (4, 5), (6, 7), (0, 2), (1, 3), (4, 6), (5, 7), (0, 4), (1, 5), (2, 6), (3, 7)]


def surface_nets(f):
    """Vertices (in grid units) and triangles of the surface f = 0: one vertex in each cell
    the surface passes through, at the mean of its edges' crossings, and two triangles
    for each grid edge it crosses, joining the four cells round that edge."""
    inside = f < 0
    n = np.array(f.shape) - 1
    corner = [inside[i:i + n[0], j:j + n[1], k:k + n[2]] for i, j, k in CORNERS]
    some = np.zeros(tuple(n), bool)
    every = np.ones(tuple(n), bool)
    for c in corner:
        some |= c
        every &= c
    cells = np.nonzero(some & ~every)
    index = np.full(tuple(n), -1, np.int64)
    index[cells] = np.arange(len(cells[0]))
    values = [f[cells[0] + i, cells[1] + j, cells[2] + k].astype(np.float64) for i, j, k in CORNERS]
    total, count = np.zeros((len(cells[0]), 3)), np.zeros(len(cells[0]))
    for a, b in EDGES:
        fa, fb = values[a], values[b]
        cross = (fa < 0) != (fb < 0)
        t = np.where(cross, fa / np.where(cross, fa - fb, 1), 0)
        total += cross[:, None] * (CORNERS[a] + t[:, None] * (CORNERS[b] - CORNERS[a]))
        count += cross
    verts = np.stack(cells, axis=1) + total / count[:, None]
    tris = []
    for axis in range(3):
        # grid edges along this axis that the surface crosses, away from the border
        u, v = [a for a in range(3) if a != axis]
        lo = [slice(0, f.shape[a] - 1) if a == axis else slice(1, f.shape[a] - 1) for a in range(3)]
        hi = [slice(1, f.shape[a]) if a == axis else slice(1, f.shape[a] - 1) for a in range(3)]
        crossed = inside[tuple(lo)] != inside[tuple(hi)]
        e = np.nonzero(crossed)
        p = [e[a] + (1 if a != axis else 0) for a in range(3)]
        flip = inside[tuple(lo)][e]
        quad = []
        for du, dv in ((-1, -1), (0, -1), (0, 0), (-1, 0)):
            q = list(p)
            q[u], q[v] = p[u] + du, p[v] + dv
            quad.append(index[tuple(q)])
        quad = np.stack(quad, axis=1)
        quad[flip] = quad[flip][:, ::-1]
        tris += [quad[:, [0, 1, 2]], quad[:, [0, 2, 3]]]
    return verts, np.concatenate(tris)


def normals(sdf, pts, s, h=0.05):
    """Unit normals of the surface at pts (mm), from the function's gradient."""
    g = np.stack([sdf(*(pts + d).T, s) - sdf(*(pts - d).T, s) for d in np.eye(3) * h], axis=1)
    return g / np.maximum(np.linalg.norm(g, axis=1), 1e-12)[:, None]


def write_mesh(path, name, verts, norms, tris):
    """A mesh2 in metres, declared as name; fixed decimals so the file is the same every time."""
    with open(path, "w") as out:
        out.write("#declare %s = mesh2 {\n  vertex_vectors { %d,\n" % (name, len(verts)))
        out.write(",\n".join("<%.5f,%.5f,%.5f>" % tuple(v) for v in verts / 1000))
        out.write("\n  }\n  normal_vectors { %d,\n" % len(norms))
        out.write(",\n".join("<%.4f,%.4f,%.4f>" % tuple(v) for v in norms))
        out.write("\n  }\n  face_indices { %d,\n" % len(tris))
        out.write(",\n".join("<%d,%d,%d>" % tuple(t) for t in tris))
        out.write("\n  }\n}\n")


def load(scene, name):
    path = os.path.join(render.POV_ROOT, os.path.dirname(scene), name + ".py")
    if not os.path.exists(path):
        raise ValueError("no sculpture %s" % os.path.relpath(path, render.POV_ROOT))
    # compiled here, not imported, so no byte-code cache is left beside the scene
    module = types.ModuleType("sculpture_" + name)
    with open(path, encoding="utf-8") as f:
        exec(compile(f.read(), path, "exec"), module.__dict__)
    return module


def make(scene, names, settings):
    """Write the meshes of the named sculptures of a scene into a new folder; its path."""
    folder = tempfile.mkdtemp(prefix="kaiki-sculpt-")
    s = {k: float(v) for k, v in settings.items()}
    for name in names:
        m = load(scene, name)
        lo, hi = (np.array(b, float) for b in m.BOUNDS)
        f, origin = sample(m.sdf, lo, hi, m.STEP, s)
        verts, tris = surface_nets(f)
        verts = origin + verts * m.STEP
        path = os.path.join(folder, name + "_mesh.inc")
        write_mesh(path, "Sculpt_" + name, verts, normals(m.sdf, verts, s), tris)
        if hasattr(m, "declares"):
            write_declares(path, m.declares(s))
    return folder


def write_declares(path, values):
    """What a sculpture tells its scene (where its eyes are, how wide its mouth is), as
    declarations after its mesh: a number, a vector given as a tuple, or an array of
    vectors given as a list of tuples."""
    with open(path, "a") as out:
        for k in sorted(values):
            v = values[k]
            if isinstance(v, list):  # an array of vectors (the points of hair strands)
                text = "array[%d] {\n%s\n}" % (len(v), ",\n".join(vector(c) for c in v))
            else:
                text = vector(v) if isinstance(v, tuple) else "%.6f" % float(v)
            out.write("#declare %s = %s;\n" % (k, text))


def vector(v):
    return "<%s>" % ", ".join("%.6f" % float(c) for c in v)
