"""What a level builds round some of its stops, for make_levels.py and the curve check:

    lane(t, lv, j)     stop j is reached in reverse: the stop before it lies straight ahead of it
                       at the closed end of a walled lane too narrow to turn a bus in, so the bus
                       drives in to that stop and backs out into this one. The lane's walls as
                       boxes (solid, allowed: in a level with lives a scrape costs one).
    hill(t, lv, j)     stop j stands on a slope: a hill across the road (up-ramp, top, down-ramp,
                       eased at each change of grade) whose up-ramp carries the whole bay at
                       its grade in per cent. The profile along the stop's heading and the
                       height of the stop's centre.

Both take a resolved table (world metres) and raise FeatureError with what is wrong, which the
level tool reports with the level and the stop.
"""
import math

LANE_SIDE = 1.5      # m between a bay's side and the lane wall
LANE_TAIL = 4.0      # m of lane behind the reversed-into bay (room for the longest bus's tail)
LANE_HEAD = 1.0      # m between the far bay's end and the lane's end wall
WALL = 0.5           # m, thickness of a lane wall
WALL_HEIGHT = 2.5    # m
WALL_COLOUR = '#a59e92'

RAMP_BEFORE = 10.0   # m of full grade before the stop's centre (the bay's tail is 8 m back)
RAMP_AFTER = 10.0    # m of full grade beyond it
EASING = 5.0         # m at half the grade at each foot and crest, so that no bus scrapes its nose
                     # or tail where the grade changes (the longest has 2.9 m of body ahead of
                     # its front axle and 0.4 m of clearance)
HILL_TOP = 6.0       # m of level top
HILL_WIDTH = 20.0    # m across, centred on the stop
MAX_GRADE = 12.0     # per cent: steeper than this a loaded bus would not hold on its brakes


class FeatureError(Exception):
    pass


def _stop(t, s):
    d = dict(t['defaults']['stop'])
    d.update(s)
    return d


def _frame(heading):
    r = math.radians(heading)
    fx, fz = math.sin(r), math.cos(r)
    return (fx, fz), (fz, -fx)  # forward, right


def lane(t, lv, j):
    """The walls of the lane of stop j (a stop with "reverse"), as boxes at world positions."""
    stops = lv['stops']
    if j == 0:
        raise FeatureError('a stop reached in reverse needs the stop before it at the end of its lane')
    here, far = _stop(t, stops[j]), _stop(t, stops[j - 1])
    if here['shelter'] or far['shelter']:
        raise FeatureError('a lane has no room for a shelter: set "shelter": false on this stop and the one before')
    (fx, fz), (rx, rz) = _frame(here['heading'])
    if abs(((far['heading'] - here['heading'] + 180) % 360) - 180) > 1e-6:
        raise FeatureError('the stop before (the lane\'s end) must face the same way (heading %r, not %r)'
                           % (here['heading'], far['heading']))
    dx, dz = far['at'][0] - here['at'][0], far['at'][1] - here['at'][1]
    ahead, across = dx * fx + dz * fz, dx * rx + dz * rz
    if abs(across) > 1e-6 or ahead < (here['length'] + far['length']) / 2.0:
        raise FeatureError('the stop before must stand straight ahead of it, past its bay (%.1f m ahead, %.1f m across)'
                           % (ahead, across))
    start = -(here['length'] / 2.0 + LANE_TAIL)
    end = ahead + far['length'] / 2.0 + LANE_HEAD
    half = max(here['width'], far['width']) / 2.0 + LANE_SIDE + WALL / 2.0
    mid, length = (start + end) / 2.0, end - start
    x0, z0 = here['at']

    def at(a, f):
        return [x0 + rx * a + fx * f, z0 + rz * a + fz * f]

    yaw = here['heading']
    return [
        {'at': at(-half, mid), 'size': [WALL, WALL_HEIGHT, length], 'yaw': yaw, 'colour': WALL_COLOUR},
        {'at': at(half, mid), 'size': [WALL, WALL_HEIGHT, length], 'yaw': yaw, 'colour': WALL_COLOUR},
        {'at': at(0, end + WALL / 2.0), 'size': [2 * half + WALL, WALL_HEIGHT, WALL], 'yaw': yaw, 'colour': WALL_COLOUR},
    ]


def hill(t, lv, j):
    """The hill under stop j (a stop with "slope"): its profile [(metres along the heading from the
    stop's centre, height)], its grade as a fraction, and the height of the stop's centre."""
    s = lv['stops'][j]
    grade = s['slope']
    if not isinstance(grade, (int, float)) or not 0 < grade <= MAX_GRADE:
        raise FeatureError('"slope" is a grade in per cent, above 0 and at most %g, not %r' % (MAX_GRADE, grade))
    if s.get('via'):
        raise FeatureError('a stop on a slope takes no "via" (the points of its line would tilt with it)')
    st = _stop(t, s)
    if st['length'] / 2.0 > min(RAMP_BEFORE, RAMP_AFTER):
        raise FeatureError('its bay (%g m) is longer than the ramp it stands on' % st['length'])
    g = grade / 100.0
    ramp = RAMP_BEFORE + RAMP_AFTER
    profile = [(-RAMP_BEFORE - EASING, 0.0)]
    for length, rise in ((EASING, g / 2), (ramp, g), (EASING, g / 2), (HILL_TOP, 0), (EASING, -g / 2), (ramp, -g),
                         (EASING, -g / 2)):
        s0, y0 = profile[-1]
        profile.append((s0 + length, y0 + rise * length))
    profile[-1] = (profile[-1][0], 0.0)
    (fx, fz), (rx, rz) = _frame(s['heading'])
    for k, other in enumerate(lv['stops']):
        if k == j:
            continue
        dx, dz = other['at'][0] - s['at'][0], other['at'][1] - s['at'][1]
        along, across = dx * fx + dz * fz, dx * rx + dz * rz
        reach = _stop(t, other)['length'] / 2.0
        if abs(across) < HILL_WIDTH / 2.0 and profile[0][0] - reach < along < profile[-1][0] + reach:
            raise FeatureError('stop %d stands on its hill (%.1f m along, %.1f m across)' % (k + 1, along, across))
    for kind in ('props', 'obstacles'):
        for k, b in enumerate(lv.get(kind, [])):
            dx, dz = b['at'][0] - s['at'][0], b['at'][1] - s['at'][1]
            along, across = dx * fx + dz * fz, dx * rx + dz * rz
            if abs(across) < HILL_WIDTH / 2.0 + 1 and profile[0][0] - 3 < along < profile[-1][0] + 3:
                raise FeatureError('%s %d stands on its hill (%.1f m along, %.1f m across)' % (kind[:-1], k + 1, along, across))
    return {'profile': profile, 'grade': g, 'height': g * (EASING / 2 + RAMP_BEFORE), 'width': HILL_WIDTH}


def features(t, lv):
    """(lane walls, hills) of a level: every wall box, and (stop index, hill) for each slope."""
    walls, hills = [], []
    for j, s in enumerate(lv['stops']):
        if s.get('reverse'):
            walls += lane(t, lv, j)
        if 'slope' in s:
            hills.append((j, hill(t, lv, j)))
    return walls, hills
