#!/usr/bin/env python3
"""The lanes of stops reached in reverse and the hills of stops on a slope: a table that asks for
one the tool cannot build is refused with the level, the stop and what is wrong; the lane's walls
close the lane round both bays; a stop on a slope stands on its ramp, tilted with it."""
import copy
import math
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import features  # noqa: E402
import make_levels  # noqa: E402


def level(t, name):
    return next(lv for lv in t['levels'] if lv['name'] == name)


def first_reverse(name):
    lv = level(make_levels.read_table(), name)
    return next(j for j, s in enumerate(lv['stops']) if s.get('reverse'))


def first_slope(name):
    lv = level(make_levels.read_table(), name)
    return next(j for j, s in enumerate(lv['stops']) if 'slope' in s)


def turned_lane(t):
    lv = level(t, '30')
    lv['stops'][first_reverse('30') - 1]['heading'] = 0


def lane_with_shelter(t):
    level(t, '30')['stops'][first_reverse('30')]['shelter'] = True


def lane_end_behind(t):
    lv = level(t, '30')
    j = first_reverse('30')
    lv['stops'][j - 1]['at'] = [lv['stops'][j]['at'][0] - 30, lv['stops'][j]['at'][1]]


def steep(t):
    level(t, '34')['stops'][first_slope('34')]['slope'] = 30


def slope_with_via(t):
    level(t, '34')['stops'][first_slope('34')]['via'] = [[3, 200, 0]]


def stop_on_hill(t):
    lv = level(t, '34')
    j = first_slope('34')
    s = lv['stops'][j + 1]
    s['at'] = [s['at'][0], lv['stops'][j]['at'][1] + 30]


CASES = [
    (turned_lane, 'must face the same way'),
    (lane_with_shelter, 'no room for a shelter'),
    (lane_end_behind, 'straight ahead of it'),
    (steep, 'a grade in per cent'),
    (slope_with_via, 'takes no "via"'),
    (stop_on_hill, 'stands on its hill'),
]


class FeaturesTest(unittest.TestCase):
    def test_a_feature_that_cannot_be_built_is_refused(self):
        raw = make_levels.sk.load_json(make_levels.TABLE)
        for breaking, expected in CASES:
            with self.subTest(breaking.__name__):
                t = copy.deepcopy(raw)
                breaking(t)
                with self.assertRaises(make_levels.TableError) as e:
                    make_levels.read_table(t)
                self.assertIn(expected, str(e.exception))
                self.assertRegex(str(e.exception), r'levels\.json: level \d+ \(\d+\) stop \d+: ')

    def test_the_lane_closes_round_both_bays(self):
        t = make_levels.read_table()
        lv = level(t, '30')
        j = first_reverse('30')
        walls = features.lane(t, lv, j)
        here, far = lv['stops'][j], lv['stops'][j - 1]
        left, right, end = walls
        # heading 90: the lane runs along +X, its walls to either side in Z
        self.assertGreater(min(abs(left['at'][1] - here['at'][1]), abs(right['at'][1] - here['at'][1])), 2.25 + 1.0)
        self.assertGreater(end['at'][0], far['at'][0] + 8)
        self.assertLess(left['at'][0] - left['size'][2] / 2.0, here['at'][0] - 8 - 3)

    def test_a_stop_on_a_slope_stands_on_its_ramp(self):
        t = make_levels.read_table()
        lv = level(t, '34')
        j = first_slope('34')
        content = make_levels.level_content(t, lv, 'Levels/34')
        stop = next(c for c in content['children'] if c['name'] == 'Stops')['children'][j]
        h = features.hill(t, lv, j)
        grade = lv['stops'][j]['slope'] / 100.0
        self.assertAlmostEqual(stop['position'][1], grade * (features.EASING / 2 + features.RAMP_BEFORE), places=3)
        self.assertAlmostEqual(stop['rotation'][0], -math.degrees(math.atan(grade)), places=3)
        hill = next(c for c in content['children'] if c['name'] == 'Hills')['children'][0]
        mesh = next(c for c in hill['components'] if c['type'] == 'MeshCollider')['fields']
        tops = [v[1] for v in mesh['vertices']]
        self.assertAlmostEqual(max(tops), max(y for _, y in h['profile']), places=3)
        # the bay lies on the full grade: the profile rises by the grade all along it
        self.assertTrue(any(a <= -8 and b >= 8 and abs((yb - ya) / (b - a) - grade) < 1e-9
                            for (a, ya), (b, yb) in zip(h['profile'], h['profile'][1:])))
        self.assertEqual(min(tops), 0)


if __name__ == '__main__':
    unittest.main()
