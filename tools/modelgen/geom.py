"""Mesh building: parts per material, affine transforms, boxes, rounded boxes and parametric surfaces
(lathes, tubes, blobs) with normals taken from the surface itself."""

import math


def v_add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def v_sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def v_scale(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def v_dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def v_cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def v_len(a):
    return math.sqrt(v_dot(a, a))


def v_norm(a):
    n = v_len(a)
    return (a[0] / n, a[1] / n, a[2] / n) if n > 1e-30 else (0.0, 1.0, 0.0)


def lerp(a, b, t):
    return a + (b - a) * t


# ---- transforms: 3x4 row-major [m00 m01 m02 tx; ...] -------------------------

IDENTITY = ((1, 0, 0, 0), (0, 1, 0, 0), (0, 0, 1, 0))


def compose(a, b):
    """a after b."""
    out = []
    for r in range(3):
        row = [sum(a[r][k] * b[k][c] for k in range(3)) for c in range(3)]
        row.append(sum(a[r][k] * b[k][3] for k in range(3)) + a[r][3])
        out.append(tuple(row))
    return tuple(out)


def translate(x, y, z):
    return ((1, 0, 0, x), (0, 1, 0, y), (0, 0, 1, z))


def scale(x, y=None, z=None):
    y = x if y is None else y
    z = x if z is None else z
    return ((x, 0, 0, 0), (0, y, 0, 0), (0, 0, z, 0))


def rot_x(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return ((1, 0, 0, 0), (0, c, -s, 0), (0, s, c, 0))


def rot_y(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return ((c, 0, s, 0), (0, 1, 0, 0), (-s, 0, c, 0))


def rot_z(deg):
    c, s = math.cos(math.radians(deg)), math.sin(math.radians(deg))
    return ((c, -s, 0, 0), (s, c, 0, 0), (0, 0, 1, 0))


def chain(*xfs):
    """chain(T, R, S) applies S first, then R, then T."""
    out = IDENTITY
    for x in xfs:
        out = compose(out, x)
    return out


def apply_point(m, p):
    return tuple(m[r][0] * p[0] + m[r][1] * p[1] + m[r][2] * p[2] + m[r][3] for r in range(3))


def _normal_matrix(m):
    a = [[m[r][c] for c in range(3)] for r in range(3)]
    det = (a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]))
    # cofactor matrix = det * inverse transpose; the scale does not matter for directions
    cof = [[a[1][1] * a[2][2] - a[1][2] * a[2][1], a[1][2] * a[2][0] - a[1][0] * a[2][2],
            a[1][0] * a[2][1] - a[1][1] * a[2][0]],
           [a[0][2] * a[2][1] - a[0][1] * a[2][2], a[0][0] * a[2][2] - a[0][2] * a[2][0],
            a[0][1] * a[2][0] - a[0][0] * a[2][1]],
           [a[0][1] * a[1][2] - a[0][2] * a[1][1], a[0][2] * a[1][0] - a[0][0] * a[1][2],
            a[0][0] * a[1][1] - a[0][1] * a[1][0]]]
    return cof, det


class Part:
    """Triangles of one material."""

    def __init__(self, digits=3):
        self.pos, self.nrm, self.uv, self.idx = [], [], [], []
        self.digits = digits

    def count(self):
        return len(self.pos) // 3

    def add(self, verts, tris, xf=IDENTITY):
        """verts: [(p, n, uv)], tris: index triples into verts, counter-clockwise from outside."""
        base = self.count()
        cof, det = _normal_matrix(xf)
        for p, n, uv in verts:
            q = apply_point(xf, p)
            m = v_norm(tuple(cof[r][0] * n[0] + cof[r][1] * n[1] + cof[r][2] * n[2] for r in range(3)))
            if det < 0:  # the cofactors carry the determinant's sign
                m = v_scale(m, -1)
            # coarse steps repeat more, so the files pack smaller; a millimetre and a degree are not seen
            self.pos += [round(q[0], self.digits), round(q[1], self.digits), round(q[2], self.digits)]
            self.nrm += [round(m[0], 2), round(m[1], 2), round(m[2], 2)]
            self.uv += [round(uv[0], 3), round(uv[1], 3)]
        for a, b, c in tris:
            if det < 0:  # a mirroring transform turns the winding inside out
                b, c = c, b
            self.idx += [base + a, base + b, base + c]


class Mesh:
    def __init__(self, digits=3):
        self.parts = {}
        self.digits = digits

    def part(self, material):
        if material not in self.parts:
            self.parts[material] = Part(self.digits)
        return self.parts[material]

    def vertex_count(self):
        return sum(p.count() for p in self.parts.values())


# ---- shapes ------------------------------------------------------------------

# Texture tiles per metre: one painted tile (64 to 128 px) covers half a metre.
TEXELS = 2.0

_FACES = [  # normal, u axis, v axis
    ((1, 0, 0), (0, 0, -1), (0, 1, 0)), ((-1, 0, 0), (0, 0, 1), (0, 1, 0)),
    ((0, 1, 0), (1, 0, 0), (0, 0, -1)), ((0, -1, 0), (1, 0, 0), (0, 0, 1)),
    ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (-1, 0, 0), (0, 1, 0)),
]


def box(part, size, center=(0, 0, 0), xf=IDENTITY, uv_scale=TEXELS, faces=None):
    """An axis box with flat faces; uv in metres times uv_scale so textures keep one density."""
    h = (size[0] / 2, size[1] / 2, size[2] / 2)
    for i, (n, u, v) in enumerate(_FACES):
        if faces is not None and i not in faces:
            continue
        verts = []
        for su, sv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            p = tuple(center[k] + (n[k] + su * u[k] + sv * v[k]) * h[k] for k in range(3))
            du = sum(abs(u[k]) * h[k] for k in range(3))
            dv = sum(abs(v[k]) * h[k] for k in range(3))
            verts.append((p, n, (su * du * uv_scale + 0.5, -sv * dv * uv_scale + 0.5)))
        part.add(verts, [(0, 1, 2), (0, 2, 3)], xf)


def surface(part, f, nu, nv, xf=IDENTITY, wrap_u=False, uv=None, outward=None, flip=False):
    """A grid surface p = f(u, v), u and v in [0, 1]. Normals come from the surface's derivatives;
    each quad's winding follows them. outward(p, n) may be given to orient them, else the grid's
    centre is taken as inside."""
    eps = 1e-4
    pts = [[f(i / nu, j / nv) for i in range(nu + 1)] for j in range(nv + 1)]
    if outward is None:
        cnt = [0.0, 0.0, 0.0]
        for row in pts:
            for p in row:
                cnt = [cnt[k] + p[k] for k in range(3)]
        total = (nu + 1) * (nv + 1)
        cnt = tuple(c / total for c in cnt)
    normals = []
    sign_votes = 0.0
    for j in range(nv + 1):
        row = []
        for i in range(nu + 1):
            u, v = i / nu, j / nv
            vv = min(max(v, eps * 20), 1 - eps * 20)  # poles have no u derivative: step off them
            uu = u if wrap_u else min(max(u, eps * 20), 1 - eps * 20)
            du = v_sub(f(uu + eps, vv), f(uu - eps, vv))
            dv = v_sub(f(uu, vv + eps), f(uu, vv - eps))
            n = v_norm(v_cross(du, dv))
            row.append(n)
            p = pts[j][i]
            if outward is None:
                sign_votes += v_dot(n, v_sub(p, cnt))
        normals.append(row)
    flip_all = (sign_votes < 0) if outward is None else False
    if flip:
        flip_all = not flip_all
    verts, tris = [], []
    for j in range(nv + 1):
        for i in range(nu + 1):
            n = normals[j][i]
            if flip_all:
                n = v_scale(n, -1)
            if outward is not None:
                n = outward(pts[j][i], n)
            t = uv(i / nu, j / nv) if uv else (i / nu, j / nv)
            verts.append((pts[j][i], n, t))
    w = nu + 1
    for j in range(nv):
        for i in range(nu):
            a, b, c, d = j * w + i, j * w + i + 1, (j + 1) * w + i + 1, (j + 1) * w + i
            pa, pb, pc = verts[a][0], verts[b][0], verts[c][0]
            geo = v_cross(v_sub(pb, pa), v_sub(pc, pa))
            if v_len(geo) < 1e-20:
                geo = v_cross(v_sub(pc, pa), v_sub(verts[d][0], pa))
            navg = v_add(v_add(verts[a][1], verts[b][1]), v_add(verts[c][1], verts[d][1]))
            if v_dot(geo, navg) >= 0:
                tris += [(a, b, c), (a, c, d)]
            else:
                tris += [(a, c, b), (a, d, c)]
    part.add(verts, tris, xf)


def lathe(part, profile, segs=16, xf=IDENTITY, uv_u=None, crease=50.0):
    """Turns a profile [(radius, y)] about the y axis. Walking the profile from bottom to top keeps
    the outside on the right; corners sharper than crease degrees stay sharp."""
    n = len(profile) - 1
    seg_n = []
    lengths = [0.0]
    for k in range(n):
        dr = profile[k + 1][0] - profile[k][0]
        dy = profile[k + 1][1] - profile[k][1]
        ln = math.hypot(dr, dy) or 1e-9
        seg_n.append((dy / ln, -dr / ln))
        lengths.append(lengths[-1] + ln)
    # in metres like the boxes: round the widest circle, and along the profile
    if uv_u is None:
        uv_u = max(1.0, round(2 * math.pi * max(r for r, _ in profile) * TEXELS))
    cos_crease = math.cos(math.radians(crease))

    def end_normal(k, at):  # normal of segment k at its end "at" (0 start, 1 end)
        own = seg_n[k]
        other = k - 1 if at == 0 else k + 1
        if 0 <= other < n:
            o = seg_n[other]
            if own[0] * o[0] + own[1] * o[1] > cos_crease:
                s = (own[0] + o[0], own[1] + o[1])
                ln = math.hypot(*s) or 1
                return (s[0] / ln, s[1] / ln)
        return own

    for k in range(n):
        verts, tris = [], []
        for end in (0, 1):
            r, y = profile[k + end]
            nr, ny = end_normal(k, end)
            for i in range(segs + 1):
                a = 2 * math.pi * i / segs
                c, s = math.cos(a), -math.sin(a)
                verts.append(((r * c, y, r * s), (nr * c, ny, nr * s), (uv_u * i / segs, lengths[k + end] * TEXELS)))
        w = segs + 1
        for i in range(segs):
            tris += [(i, i + 1, i + w + 1), (i, i + w + 1, i + w)]
        part.add(verts, tris, xf)


def disc(part, radius, y, segs=16, up=True, xf=IDENTITY):
    verts = [((0, y, 0), (0, 1 if up else -1, 0), (0.5, 0.5))]
    for i in range(segs + 1):
        a = 2 * math.pi * i / segs
        verts.append(((radius * math.cos(a), y, -radius * math.sin(a)), (0, 1 if up else -1, 0),
                      (0.5 + 0.5 * math.cos(a), 0.5 - 0.5 * math.sin(a))))
    tris = []
    for i in range(segs):
        tris.append((0, i + 1, i + 2) if up else (0, i + 2, i + 1))
    part.add(verts, tris, xf)


def cylinder(part, radius, height, segs=12, xf=IDENTITY, caps=True, y0=0.0):
    lathe(part, [(radius, y0), (radius, y0 + height)], segs, xf)
    if caps:
        disc(part, radius, y0 + height, segs, True, xf)
        disc(part, radius, y0, segs, False, xf)


def ellipsoid(part, radii, center=(0, 0, 0), segs=12, rings=8, xf=IDENTITY, deform=None):
    def f(u, v):
        a = u * 2 * math.pi
        b = (v - 0.5) * math.pi
        p = (radii[0] * math.cos(b) * math.cos(a), radii[1] * math.sin(b), -radii[2] * math.cos(b) * math.sin(a))
        if deform:
            p = deform(p, u, v)
        return (p[0] + center[0], p[1] + center[1], p[2] + center[2])

    surface(part, f, segs, rings, xf, wrap_u=True)


def _frames(path):
    tangents = []
    for i in range(len(path)):
        a = path[max(i - 1, 0)]
        b = path[min(i + 1, len(path) - 1)]
        tangents.append(v_norm(v_sub(b, a)))
    t0 = tangents[0]
    ref = (0, 1, 0) if abs(t0[1]) < 0.9 else (1, 0, 0)
    n = v_norm(v_cross(t0, ref))
    frames = []
    for t in tangents:
        n = v_norm(v_sub(n, v_scale(t, v_dot(n, t))))  # carry the frame along without twisting
        frames.append((n, v_cross(t, n)))
    return frames


def tube(part, path, radius, segs=8, xf=IDENTITY, caps=True):
    """A tube along a polyline; radius is a number or a function of the path fraction."""
    frames = _frames(path)
    m = len(path) - 1
    rad = radius if callable(radius) else (lambda t: radius)

    def f(u, v):
        k = min(int(v * m), m - 1)
        t = v * m - k
        c = tuple(lerp(path[k][i], path[k + 1][i], t) for i in range(3))
        n1, b1 = frames[k] if t < 0.5 else frames[k + 1]
        a = u * 2 * math.pi
        r = rad(v)
        return tuple(c[i] + r * (math.cos(a) * n1[i] + math.sin(a) * b1[i]) for i in range(3))

    # one ring per path point
    verts, tris = [], []
    for j in range(m + 1):
        n1, b1 = frames[j]
        r = rad(j / m)
        for i in range(segs + 1):
            a = 2 * math.pi * i / segs
            d = tuple(math.cos(a) * n1[k] + math.sin(a) * b1[k] for k in range(3))
            verts.append((v_add(path[j], v_scale(d, r)), d, (i / segs, j / m)))
    w = segs + 1
    for j in range(m):
        for i in range(segs):
            a, b, c, d = j * w + i, j * w + i + 1, (j + 1) * w + i + 1, (j + 1) * w + i
            geo = v_cross(v_sub(verts[b][0], verts[a][0]), v_sub(verts[c][0], verts[a][0]))
            if v_dot(geo, verts[a][1]) >= 0:
                tris += [(a, b, c), (a, c, d)]
            else:
                tris += [(a, c, b), (a, d, c)]
    part.add(verts, tris, xf)
    if caps:
        for j, sgn in ((0, -1), (m, 1)):
            tdir = v_norm(v_sub(path[min(j + 1, m)], path[max(j - 1, 0)]))
            nrm = v_scale(tdir, sgn)
            n1, b1 = frames[j]
            r = rad(j / m)
            cv = [(path[j], nrm, (0.5, 0.5))]
            for i in range(segs + 1):
                a = 2 * math.pi * i / segs
                d = tuple(math.cos(a) * n1[k] + math.sin(a) * b1[k] for k in range(3))
                cv.append((v_add(path[j], v_scale(d, r)), nrm, (0.5 + 0.5 * math.cos(a), 0.5 + 0.5 * math.sin(a))))
            ct = []
            for i in range(segs):
                geo = v_cross(v_sub(cv[i + 1][0], cv[0][0]), v_sub(cv[i + 2][0], cv[0][0]))
                ct.append((0, i + 1, i + 2) if v_dot(geo, nrm) >= 0 else (0, i + 2, i + 1))
            part.add(cv, ct, xf)


def rounded_box(part, size, radius, center=(0, 0, 0), xf=IDENTITY, uv_scale=TEXELS):
    """A box with rounded edges: a subdivided cube pushed onto the inner box's offset surface."""
    h = (size[0] / 2, size[1] / 2, size[2] / 2)
    r = min(radius, h[0], h[1], h[2])
    inner = tuple(max(x - r, 0.0) for x in h)
    for n, u, v in _FACES:
        su = [a for a in range(3) if u[a]][0]
        sv = [a for a in range(3) if v[a]][0]
        ticks_u = [-1, -(inner[su] + r * 0.5) / h[su], -inner[su] / h[su], inner[su] / h[su],
                   (inner[su] + r * 0.5) / h[su], 1]
        ticks_v = [-1, -(inner[sv] + r * 0.5) / h[sv], -inner[sv] / h[sv], inner[sv] / h[sv],
                   (inner[sv] + r * 0.5) / h[sv], 1]
        verts = []
        for tv in ticks_v:
            for tu in ticks_u:
                p = tuple((n[k] + tu * u[k] + tv * v[k]) * h[k] for k in range(3))
                c = tuple(max(-inner[k], min(inner[k], p[k])) for k in range(3))
                d = v_norm(v_sub(p, c))
                q = v_add(c, v_scale(d, r))
                verts.append((v_add(q, center), d, (tu * h[su] * uv_scale + 0.5, -tv * h[sv] * uv_scale + 0.5)))
        tris = []
        w = len(ticks_u)
        for j in range(len(ticks_v) - 1):
            for i in range(w - 1):
                a, b, c2, d = j * w + i, j * w + i + 1, (j + 1) * w + i + 1, (j + 1) * w + i
                tris += [(a, b, c2), (a, c2, d)]
        part.add(verts, tris, xf)


def quad(part, w, h, center=(0, 0, 0), normal_z=True, xf=IDENTITY, uv=((0, 1), (1, 1), (1, 0), (0, 0))):
    """A flat rectangle in the xy plane facing +z."""
    x, y = w / 2, h / 2
    pts = [(-x, -y, 0), (x, -y, 0), (x, y, 0), (-x, y, 0)]
    verts = [(v_add(p, center), (0, 0, 1), t) for p, t in zip(pts, uv)]
    part.add(verts, [(0, 1, 2), (0, 2, 3)], xf)


def extrude(part, outline, depth, xf=IDENTITY, uv_scale=TEXELS):
    """A convex or star-shaped outline [(x, y)] counter-clockwise, extruded along z from 0 to depth."""
    n = len(outline)
    cx = sum(p[0] for p in outline) / n
    cy = sum(p[1] for p in outline) / n
    for z, nz in ((depth, 1), (0, -1)):
        verts = [((cx, cy, z), (0, 0, nz), (cx * uv_scale + 0.5, cy * uv_scale + 0.5))]
        verts += [((x, y, z), (0, 0, nz), (x * uv_scale + 0.5, y * uv_scale + 0.5)) for x, y in outline]
        tris = [(0, i + 1, (i + 1) % n + 1) if nz > 0 else (0, (i + 1) % n + 1, i + 1) for i in range(n)]
        part.add(verts, tris, xf)
    for i in range(n):
        a, b = outline[i], outline[(i + 1) % n]
        edge = (b[0] - a[0], b[1] - a[1])
        nn = v_norm((edge[1], -edge[0], 0))
        ln = math.hypot(*edge)
        verts = [((a[0], a[1], 0), nn, (0, 0)), ((b[0], b[1], 0), nn, (ln * uv_scale, 0)),
                 ((b[0], b[1], depth), nn, (ln * uv_scale, depth * uv_scale)),
                 ((a[0], a[1], depth), nn, (0, depth * uv_scale))]
        part.add(verts, [(0, 1, 2), (0, 2, 3)], xf)
