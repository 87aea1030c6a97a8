#!/usr/bin/env python3
"""The curve check finds the faults it is there for: each case breaks the shipped table in one
way and names the level and the fault it must report; the shipped table itself passes."""
import copy
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import curve  # noqa: E402
import make_levels  # noqa: E402


def level(t, name):
    return next(lv for lv in t['levels'] if lv['name'] == name)


def drop_time(t):
    level(t, '30').pop('time')


def too_many_stops(t):
    lv = level(t, '10')
    lv['stops'] = lv['stops'] + [dict(lv['stops'][-1])] * 2


def looser(t):
    for s in level(t, '40')['stops']:
        s['tolerance'] = [1.5, 1.5]


def early_obstacle(t):
    level(t, '9')['obstacles'] = [{'at': [-20, 0], 'size': [1, 1, 1]}]


def car_in_bay(t):
    s = level(t, '20')['stops'][1]
    level(t, '20').setdefault('props', []).append({'at': [s['at'][0], s['at'][1] + 5], 'size': [2.2, 1.5, 4.5]})


def less_gold(t):
    level(t, '50')['gain'] = 10


def more_lives(t):
    level(t, '65')['life'] = 5


def early_reverse(t):
    lv = level(t, '20')
    lv['stops'][-1]['reverse'] = True


def early_slope(t):
    level(t, '25')['stops'][1]['slope'] = 6


def nothing_combined(t):
    for n in range(60, 71):
        for s in level(t, str(n))['stops']:
            s.pop('slope', None)


CASES = [
    (drop_time, 'level 30: no time limit'),
    (too_many_stops, 'level 10: 5 stops'),
    (looser, 'level 40: looser tolerance than level 39'),
    (early_obstacle, 'level 9: forbidden obstacles before level 18'),
    (car_in_bay, 'level 20 stop 2: prop'),
    (less_gold, 'level 50: pays less gold than level 49'),
    (more_lives, 'level 65: more lives than level 64'),
    (early_reverse, 'level 20: a stop reached in reverse before level 30'),
    (early_slope, 'level 25: a stop on a slope before level 34'),
    (nothing_combined, 'level 62: none of levels 60-62 combines'),
]


class CurveTest(unittest.TestCase):
    def test_the_shipped_table_follows_the_curve(self):
        self.assertEqual(curve.problems(make_levels.read_table()), [])

    def test_each_fault_is_named(self):
        base = make_levels.read_table()
        for breaking, expected in CASES:
            with self.subTest(breaking.__name__):
                t = copy.deepcopy(base)
                breaking(t)
                found = curve.problems(t)
                self.assertTrue(any(p.startswith(expected) for p in found), '%s not in %s' % (expected, found))


if __name__ == '__main__':
    unittest.main()
