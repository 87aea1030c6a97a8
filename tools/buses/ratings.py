"""The garage's performance bars of every bus, worked out from its row of the bus table, so the
bars tell the buses apart by what they really do on the road:

    speed     the top speed (`top`)
    acc       the driving force per kilogram (`engine` / `mass`): how hard it pulls away
    handling  the turning circle: wheelbase over the sine of the largest steering angle, the
              tighter the better

Each is scaled over the table, the weakest bus at FLOOR and the strongest at 1, so that every bus
shows some bar and the order of the bars is the order of the figures.
"""
import math

import make_buses

FLOOR = 0.2  # the bar of the weakest bus in a column


def turning_radius(b):
    """Metres, at the front axle, for the bus's wheelbase and steering lock."""
    front, rear, _ = make_buses.wheel_layout(b)
    return (front - rear) / math.sin(math.radians(b['steer']))


def figures(b):
    """The raw figures behind the bars: higher is better in each."""
    return {'speed': float(b['top']), 'acc': b['engine'] / float(b['mass']), 'handling': -turning_radius(b)}


def scaled(values):
    lo, hi = min(values), max(values)
    if hi - lo < 1e-9:
        return [1.0 for _ in values]
    return [FLOOR + (1 - FLOOR) * (v - lo) / (hi - lo) for v in values]


def bars(buses):
    """{bus name: {'speed', 'acc', 'handling': 0..1, 'topKmh': int}} for the rows of the table."""
    raw = [figures(b) for b in buses]
    out = {b['name']: {'topKmh': int(round(b['top'] * 3.6))} for b in buses}
    for key in ('speed', 'acc', 'handling'):
        for b, v in zip(buses, scaled([r[key] for r in raw])):
            out[b['name']][key] = round(v, 3)
    return out


def table():
    """The bus table as make_buses reads it: (table, rows as dicts)."""
    return make_buses.read_table()
