"""The theory test's pictures, drawn from our own shapes: every picture is a list of flat
rectangles (and a few texts) in the unit square, x to the right and y up, later shapes on top.
Round and slanted edges are stacks of thin strips, as the UI draws axis-aligned rectangles only.

A shape is a dict: {'name', 'rect': (x0, y0, x1, y1), 'colour'} or, for a text,
{'name', 'rect', 'colour', 'text', 'size'} (size in canvas units). The menu tool turns each into a
UI object under the question's "Picture".
"""
import math

SKY = '#cfe3f0'
GRASS = '#5f9e4f'
ROAD = '#555b61'
POLE = '#8a9099'
WHITE = '#ffffff'
RED = '#d62718'
BLUE = '#1f5fbf'
BUS = '#f2b800'
GLASS = '#1d2b38'


def rect(name, x0, y0, x1, y1, colour):
    return {'name': name, 'rect': (x0, y0, x1, y1), 'colour': colour}


def label(name, x0, y0, x1, y1, value, size, colour):
    return {'name': name, 'rect': (x0, y0, x1, y1), 'colour': colour, 'text': value, 'size': size}


def strips(name, lo, hi, n, span, colour, vertical=False):
    """n strips from lo to hi, horizontal (stacked in y) unless `vertical` (side by side in x);
    span(middle) gives the strip's extent across: (left, right), or (bottom, top) when vertical."""
    out = []
    step = (hi - lo) / n
    for k in range(n):
        a, b = span(lo + (k + 0.5) * step)
        s0, s1 = lo + k * step, lo + (k + 1) * step
        if b > a:
            out.append(rect('%s%d' % (name, k), *((s0, a, s1, b) if vertical else (a, s0, b, s1)), colour))
    return out


def strips_for(size):
    """Enough strips that a round edge reads as round at the picture's size."""
    return max(5, int(round(size * 48)))


def disc(name, cx, cy, r, colour):
    def span(y):
        d = math.sqrt(max(0.0, r * r - (y - cy) ** 2))
        return cx - d, cx + d
    return strips(name, cy - r, cy + r, strips_for(r), span, colour)


def octagon(name, cx, cy, r, colour):
    """A regular octagon with flat top and bottom; r is half its height."""
    a = r * math.tan(math.pi / 8)

    def span(y):
        d = r if abs(y - cy) <= a else r - (abs(y - cy) - a)
        return cx - d, cx + d
    return strips(name, cy - r, cy + r, strips_for(r), span, colour)


def triangle_down(name, cx, top, width, colour):
    """An equilateral triangle standing on its point, its flat side at `top`."""
    h = width * math.sqrt(3) / 2

    def span(y):
        d = (y - (top - h)) / h * width / 2
        return cx - d, cx + d
    return strips(name, top - h, top, strips_for(h), span, colour)


def triangle_up(name, cx, bottom, width, height, colour):
    def span(y):
        d = (bottom + height - y) / height * width / 2
        return cx - d, cx + d
    return strips(name, bottom, bottom + height, strips_for(height), span, colour)


def triangle_right(name, x0, cy, length, height, colour):
    """An arrowhead pointing right: its flat side at x0, its point at x0 + length."""
    def span(x):
        d = (x0 + length - x) / length * height / 2
        return cy - d, cy + d
    return strips(name, x0, x0 + length, strips_for(length), span, colour, vertical=True)


def pole_sign(face):
    """A sign on a grey post against the sky."""
    return [rect('Sky', 0, 0, 1, 1, SKY), rect('Post', 0.47, 0, 0.53, 0.5, POLE)] + face


def car_up(name, x0, y0, x1, y1, colour):
    """A vehicle seen from above driving up the picture: its windscreen at the top."""
    return [rect(name, x0, y0, x1, y1, colour), rect(name + 'Screen', x0 + 0.01, y1 - 0.035, x1 - 0.01, y1 - 0.01, GLASS)]


def car_down(name, x0, y0, x1, y1, colour):
    return [rect(name, x0, y0, x1, y1, colour), rect(name + 'Screen', x0 + 0.01, y0 + 0.01, x1 - 0.01, y0 + 0.035, GLASS)]


def car_left(name, x0, y0, x1, y1, colour):
    return [rect(name, x0, y0, x1, y1, colour), rect(name + 'Screen', x0 + 0.01, y0 + 0.01, x0 + 0.035, y1 - 0.01, GLASS)]


def car_right(name, x0, y0, x1, y1, colour):
    return [rect(name, x0, y0, x1, y1, colour), rect(name + 'Screen', x1 - 0.035, y0 + 0.01, x1 - 0.01, y1 - 0.01, GLASS)]


def dashes(name, horizontal, at, start, end, length=0.06, gap=0.05, skip=None):
    """White lane dashes along a line, leaving out the stretch `skip` = (from, to)."""
    out = []
    p, k = start, 0
    while p + length <= end:
        if not (skip and p + length > skip[0] and p < skip[1]):
            if horizontal:
                out.append(rect('%s%d' % (name, k), p, at - 0.008, p + length, at + 0.008, WHITE))
            else:
                out.append(rect('%s%d' % (name, k), at - 0.008, p, at + 0.008, p + length, WHITE))
            k += 1
        p += length + gap
    return out


def crossroads():
    """Two roads crossing, seen from above, with their centre lines."""
    return ([rect('Grass', 0, 0, 1, 1, GRASS), rect('NorthSouth', 0.36, 0, 0.64, 1, ROAD), rect('EastWest', 0, 0.36, 1, 0.64, ROAD)]
            + dashes('LineNS', False, 0.5, 0.0, 1.0, skip=(0.34, 0.66)) + dashes('LineEW', True, 0.5, 0.0, 1.0, skip=(0.34, 0.66)))


# ---- the pictures ----------------------------------------------------------------------------

def junction_right():
    """Our bus comes up from the south; a car comes from the east, that is from the bus's right."""
    return (crossroads()
            + car_up('Bus', 0.53, 0.03, 0.62, 0.31, BUS)
            + car_left('Car', 0.73, 0.53, 0.88, 0.61, RED)
            + [rect('BusArrow', 0.565, 0.325, 0.585, 0.345, WHITE)] + triangle_up('BusArrowHead', 0.575, 0.345, 0.05, 0.035, WHITE)
            + [rect('CarArrow', 0.685, 0.56, 0.715, 0.58, WHITE)])


def roundabout():
    """Seen from above: a car on the ring, our bus waiting at the give-way line of the south entry."""
    return ([rect('Grass', 0, 0, 1, 1, GRASS), rect('NorthSouth', 0.38, 0, 0.62, 1, ROAD), rect('EastWest', 0, 0.38, 1, 0.62, ROAD)]
            + disc('Ring', 0.5, 0.5, 0.34, ROAD) + disc('Island', 0.5, 0.5, 0.16, '#7cc46a')
            + [rect('GiveWay%d' % i, 0.505 + i * 0.03, 0.155, 0.525 + i * 0.03, 0.17, WHITE) for i in range(4)]
            + car_up('Bus', 0.52, 0.0, 0.61, 0.14, BUS)
            + car_down('Car', 0.215, 0.42, 0.285, 0.56, BLUE))


def give_way():
    return pole_sign(triangle_down('Border', 0.5, 0.93, 0.82, RED) + triangle_down('Face', 0.5, 0.86, 0.58, WHITE))


def crossing():
    """Seen from above: a person on the zebra crossing; our bus comes from the left."""
    stripes = [rect('Stripe%d' % i, 0.56 + i * 0.06, 0.25, 0.59 + i * 0.06, 0.75, WHITE) for i in range(5)]
    return ([rect('Pavement', 0, 0, 1, 1, '#b9bdc1'), rect('Road', 0, 0.25, 1, 0.75, ROAD)]
            + dashes('Line', True, 0.5, 0.0, 0.5) + stripes
            + [rect('StopLine', 0.50, 0.26, 0.52, 0.49, WHITE)]
            + car_right('Bus', 0.04, 0.29, 0.44, 0.46, BUS)
            + disc('Body', 0.68, 0.42, 0.05, '#e67e22') + disc('Head', 0.68, 0.42, 0.028, '#3b2a1a'))


def stop_sign():
    return pole_sign(octagon('Rim', 0.5, 0.62, 0.37, WHITE) + octagon('Face', 0.5, 0.62, 0.33, RED)
                     + [label('Word', 0.14, 0.52, 0.86, 0.72, 'STOP', 60, WHITE)])


def no_entry():
    return pole_sign(disc('Face', 0.5, 0.62, 0.36, RED) + [rect('Bar', 0.25, 0.575, 0.75, 0.665, WHITE)])


def speed_limit():
    return pole_sign(disc('Ring', 0.5, 0.62, 0.37, RED) + disc('Face', 0.5, 0.62, 0.29, WHITE)
                     + [label('Limit', 0.2, 0.5, 0.8, 0.74, '50', 84, '#111111')])


def no_parking():
    cx, cy, d = 0.5, 0.62, 0.2
    slash = []
    for i in range(15):
        t = i / 14
        x, y = cx - d + 2 * d * t, cy + d - 2 * d * t
        slash.append(rect('Slash%d' % i, x - 0.04, y - 0.04, x + 0.04, y + 0.04, RED))
    return pole_sign(disc('Ring', cx, cy, 0.37, RED) + disc('Face', cx, cy, 0.29, BLUE) + slash)


def one_way():
    return pole_sign([rect('Rim', 0.08, 0.48, 0.92, 0.82, WHITE), rect('Face', 0.1, 0.5, 0.9, 0.8, BLUE),
                      rect('Shaft', 0.18, 0.615, 0.6, 0.685, WHITE)] + triangle_right('Head', 0.6, 0.65, 0.22, 0.22, WHITE))


def bus_stop_sign():
    """A blue plate with a white bus on it."""
    windows = [rect('Window%d' % i, 0.3 + i * 0.085, 0.68, 0.36 + i * 0.085, 0.75, BLUE) for i in range(4)]
    return pole_sign([rect('Rim', 0.17, 0.42, 0.83, 0.95, WHITE), rect('Plate', 0.2, 0.45, 0.8, 0.92, BLUE),
                      rect('BusBody', 0.27, 0.58, 0.73, 0.78, WHITE)] + windows
                     + [rect('Windscreen', 0.65, 0.62, 0.71, 0.75, BLUE)]
                     + disc('WheelBack', 0.37, 0.58, 0.045, '#111111') + disc('WheelFront', 0.63, 0.58, 0.045, '#111111'))


def bus_at_stop():
    """Seen from above: the bus stands in the bay close to the kerb and parallel to it."""
    return ([rect('Road', 0, 0, 1, 0.62, ROAD), rect('Kerb', 0, 0.62, 1, 0.645, '#e2e4e6'), rect('Pavement', 0, 0.645, 1, 1, '#b9bdc1')]
            + dashes('Line', True, 0.2, 0.0, 1.0)
            + [rect('BayBottom', 0.1, 0.4, 0.9, 0.415, WHITE), rect('BayLeft', 0.1, 0.4, 0.115, 0.62, WHITE),
               rect('BayRight', 0.885, 0.4, 0.9, 0.62, WHITE)]
            + car_right('Bus', 0.17, 0.445, 0.83, 0.6, BUS)
            + [rect('Roof%d' % i, 0.24 + i * 0.14, 0.49, 0.32 + i * 0.14, 0.555, '#d49f00') for i in range(4)]
            + [rect('Shelter', 0.38, 0.74, 0.7, 0.88, '#34495e'), rect('ShelterGlass', 0.4, 0.76, 0.68, 0.86, '#7fa7c9')]
            + disc('Waiting1', 0.28, 0.73, 0.03, '#c0392b') + disc('Waiting2', 0.78, 0.76, 0.03, '#2e86c1'))


def traffic_light(lit):
    dim = {'red': '#4a1410', 'amber': '#4a3b10', 'green': '#123a1c'}
    bright = {'red': '#ff2a1a', 'amber': '#ffb300', 'green': '#2ee860'}
    out = [rect('Sky', 0, 0, 1, 1, SKY), rect('Post', 0.46, 0, 0.54, 0.3, POLE), rect('Housing', 0.33, 0.28, 0.67, 0.96, '#22262a')]
    for name, y in (('red', 0.83), ('amber', 0.62), ('green', 0.41)):
        out += disc(name.capitalize(), 0.5, y, 0.1, bright[name] if name == lit else dim[name])
    return out


def light_red():
    return traffic_light('red')


def light_amber():
    return traffic_light('amber')


def night_headlights():
    """At night on a straight road: a car comes the other way with its headlights dipped low."""
    def road(y):
        d = 0.5 - 0.44 * y / 0.55
        return 0.5 - d, 0.5 + d

    def beam(y):
        d = 0.02 + (0.33 - y) * 0.45
        return 0.37 - d, 0.37 + d
    stars = [rect('Star%d' % i, x, y, x + 0.012, y + 0.012, '#e8e8ff') for i, (x, y) in
             enumerate([(0.1, 0.9), (0.22, 0.78), (0.35, 0.93), (0.6, 0.86), (0.9, 0.7), (0.7, 0.95)])]
    return ([rect('Night', 0, 0, 1, 1, '#0b1530')] + stars + disc('Moon', 0.83, 0.84, 0.06, '#f0f0d8')
            + strips('Road', 0, 0.55, 22, road, '#2b2f36')
            + [rect('Line%d' % i, 0.5 - w, y, 0.5 + w, y + h, WHITE) for i, (y, h, w) in
               enumerate([(0.02, 0.08, 0.008), (0.2, 0.06, 0.006), (0.34, 0.04, 0.004), (0.45, 0.03, 0.003)])]
            + strips('Beam', 0.05, 0.32, 12, beam, '#fff4c044')
            + [rect('Car', 0.27, 0.3, 0.47, 0.42, '#15181c')]
            + disc('LampLeft', 0.305, 0.335, 0.025, '#fff4c0') + disc('LampRight', 0.435, 0.335, 0.025, '#fff4c0'))


PICTURES = {f.__name__: f for f in (junction_right, roundabout, give_way, crossing, stop_sign, no_entry, speed_limit,
                                    no_parking, one_way, bus_stop_sign, bus_at_stop, light_red, light_amber, night_headlights)}
