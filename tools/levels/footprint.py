"""Footprints on the ground plane: rectangles as corner lists, and whether two of them overlap.
Shared by the curve check (nothing may stand in a stop area) and the level tool (a row of
buildings is cut where a road crosses it)."""
import math


def corners(cx, cz, half_w, half_l, heading):
    """Corners of a rectangle `half_w` wide to each side and `half_l` long ahead and behind."""
    r = math.radians(heading)
    fx, fz = math.sin(r), math.cos(r)
    rx, rz = fz, -fx
    return [(cx + rx * a + fx * b, cz + rz * a + fz * b) for a, b in
            ((-half_w, -half_l), (half_w, -half_l), (half_w, half_l), (-half_w, half_l))]


def overlap(p, q):
    """Separating-axis test of two convex polygons given as corner lists."""
    for poly in (p, q):
        for i in range(len(poly)):
            (x0, z0), (x1, z1) = poly[i], poly[(i + 1) % len(poly)]
            ax, az = z0 - z1, x1 - x0
            pa = [ax * x + az * z for x, z in p]
            qa = [ax * x + az * z for x, z in q]
            if max(pa) <= min(qa) or max(qa) <= min(pa):
                return False
    return True


def box(b):
    return corners(b['at'][0], b['at'][1], b['size'][0] / 2.0, b['size'][2] / 2.0, b.get('yaw', 0))
