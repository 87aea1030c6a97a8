#!/usr/bin/env python3
"""The difficulty curve of the numbered levels, checked against the level table.

    tools/levels/curve.py     exit 1 and name every level that breaks the curve

The curve (also written in the table's comment):
  - stops per level grow from 2-3 (levels 1-12) to 3-4 (13-25), 4-5 (26-45) and 5-6 (46-70);
  - from level 6 on, a level's tolerances and angles are never looser than the level before;
  - every level from 8 on has a time limit, every level from 12 on has lives, never more than
    the level before; no forbidden obstacles before level 18 but for a first taste in the
    harbour (level 4), and from 18 on at least one level in every two has some;
  - the gold reward never falls from one numbered level to the next;
  - no stop reached in reverse before level 30, no stop on a slope before level 34, and from
    level 60 on at least one level in every three combines both.
A stop must also be reachable without touching anything solid: no prop, obstacle, building or
shelter of the level may stand inside a stop's painted area.

Whether a time limit leaves the autopilot a 30 % margin is checked where the autopilot drives
(tests/levels, the per-level test).
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import footprint  # noqa: E402

STOP_BANDS = [(1, 12, 2, 3), (13, 25, 3, 4), (26, 45, 4, 5), (46, 70, 5, 6)]
TIGHTEN_FROM = 6
TIME_FROM = 8
LIVES_FROM = 12
OBSTACLES_FROM = 18
OBSTACLES_INTRO = {4}         # levels before OBSTACLES_FROM that introduce them
REVERSE_FROM = 30
SLOPE_FROM = 34
COMBINED_FROM = 60            # from here on every three levels hold one that combines both
COMBINED_EVERY = 3
SHELTER = (1.2, 4.0)          # m, footprint of a shelter (across, along the stop)
SHELTER_OFFSET = 1.5          # m, gap between the area's side and the shelter's centre


def _stop(t, s):
    d = dict(t['defaults']['stop'])
    d.update(s)
    return d


def solids_of(t, lv):
    """Everything solid while `lv` is played: its props and obstacles, the buildings and props of
    its places, and the shelters of its stops (name, corners)."""
    import features
    import layout
    import make_levels
    out = []
    for kind in ('props', 'obstacles'):
        for i, b in enumerate(lv.get(kind, [])):
            out.append(('%s %d' % (kind[:-1], i + 1), footprint.box(b)))
    try:
        walls = features.features(t, lv)[0]
    except features.FeatureError:
        walls = []  # the level tool refuses such a table and says why
    for i, b in enumerate(walls):
        out.append(('lane wall %d' % (i + 1), footprint.box(b)))
    for p in layout.place_names(lv):
        place = t['places'][p]
        for i, b in enumerate(make_levels.building_rows(place)):
            out.append(('building %d of %s' % (i + 1, p), footprint.box(b)))
        for i, b in enumerate(place.get('props', [])):
            out.append(('prop %d of %s' % (i + 1, p), footprint.box(b)))
    for j, s in enumerate(lv['stops']):
        st = _stop(t, s)
        if st['shelter']:
            # The shelter stands to the right of a bus facing the stop's heading.
            r = math.radians(s['heading'])
            off = st['width'] / 2.0 + SHELTER_OFFSET
            cx, cz = s['at'][0] + math.cos(r) * off, s['at'][1] - math.sin(r) * off
            out.append(('shelter of stop %d' % (j + 1), footprint.corners(cx, cz, SHELTER[0] / 2.0, SHELTER[1] / 2.0, s['heading'])))
    return out


def problems(t):
    """Every break of the curve in a resolved table, as texts naming the level."""
    out = []
    numbered = {lv['name']: lv for lv in t['levels'] if 'FunMap' not in lv['name']}
    prev = None
    combined = {}
    for n in range(1, 71):
        lv = numbered.get(str(n))
        if lv is None:
            out.append('level %d: missing' % n)
            prev = None
            continue
        where = 'level %d' % n
        k = len(lv['stops'])
        for lo, hi, kmin, kmax in STOP_BANDS:
            if lo <= n <= hi and not kmin <= k <= kmax:
                out.append('%s: %d stops, the curve wants %d to %d here' % (where, k, kmin, kmax))
        stops = [_stop(t, s) for s in lv['stops']]
        tol = max(max(s['tolerance']) for s in stops)
        angle = max(s['angle'] for s in stops)
        if n >= TIME_FROM and not lv.get('time'):
            out.append('%s: no time limit (every level from %d on has one)' % (where, TIME_FROM))
        if n >= LIVES_FROM and not lv.get('life'):
            out.append('%s: no lives (every level from %d on has them)' % (where, LIVES_FROM))
        if n < OBSTACLES_FROM and n not in OBSTACLES_INTRO and lv.get('obstacles'):
            out.append('%s: forbidden obstacles before level %d' % (where, OBSTACLES_FROM))
        if n > OBSTACLES_FROM and prev and not lv.get('obstacles') and not prev.get('obstacles'):
            out.append('%s: neither it nor the level before has forbidden obstacles' % where)
        if prev is not None:
            gain = lv.get('gain', t['defaults']['gain'])
            if gain < prev.get('gain', t['defaults']['gain']):
                out.append('%s: pays less gold than level %d' % (where, n - 1))
            if n > TIGHTEN_FROM:
                pstops = [_stop(t, s) for s in prev['stops']]
                if tol > max(max(s['tolerance']) for s in pstops) + 1e-9:
                    out.append('%s: looser tolerance than level %d' % (where, n - 1))
                if angle > max(s['angle'] for s in pstops) + 1e-9:
                    out.append('%s: looser angle than level %d' % (where, n - 1))
            if n > LIVES_FROM and lv.get('life', 0) > prev.get('life', 0) > 0:
                out.append('%s: more lives than level %d' % (where, n - 1))
        reverse = any(s.get('reverse') for s in lv['stops'])
        slope = any('slope' in s for s in lv['stops'])
        if reverse and n < REVERSE_FROM:
            out.append('%s: a stop reached in reverse before level %d' % (where, REVERSE_FROM))
        if slope and n < SLOPE_FROM:
            out.append('%s: a stop on a slope before level %d' % (where, SLOPE_FROM))
        combined[n] = reverse and slope
        first = n - COMBINED_EVERY + 1
        if first >= COMBINED_FROM and not any(combined.get(k) for k in range(first, n + 1)):
            out.append('%s: none of levels %d-%d combines a stop reached in reverse with one on a slope' % (where, first, n))
        prev = lv
    for lv in t['levels']:
        solids = solids_of(t, lv)
        for j, s in enumerate(lv['stops']):
            st = _stop(t, s)
            area = footprint.corners(s['at'][0], s['at'][1], st['width'] / 2.0, st['length'] / 2.0, s['heading'])
            for name, corners in solids:
                if footprint.overlap(area, corners):
                    out.append('level %s stop %d: %s stands in the stop area' % (lv['name'], j + 1, name))
    return out


def main():
    import make_levels
    try:
        t = make_levels.read_table()
    except make_levels.TableError as e:
        print(e, file=sys.stderr)
        return 2
    found = problems(t)
    for p in found:
        print('%s: %s' % (os.path.relpath(make_levels.TABLE), p), file=sys.stderr)
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
