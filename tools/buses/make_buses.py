#!/usr/bin/env python3
"""Generates the bus templates from the bus table (tools/buses/buses.json).

    tools/buses/make_buses.py            write assets/resources/buses/*.json and the index entries
    tools/buses/make_buses.py --check    exit 1 if the checked-in files differ from the table

A template (prefab) per bus, named as the catalogue names it:
    <name>            tag Player, Rigidbody, VehicleController (off until the mission hands the
                      bus to the player), MaterialLoader (the paints and textures of the garage)
      Colliders       tag Player: the body's solid box; the stop areas measure from this object,
                      which sits at the bus's centre
      Body, Roof, Windows, Bumper, Stripe, Door1..n   the look (MeshFilter + MeshRenderer);
                      Body and the doors take the paint
      Wheels/...      the wheel look
      Engine          the engine's hum (a looped AudioSource whose pitch EngineSound moves with
                      the revs); Door1 also carries the doors' hiss, played as they open and close
      Sensor          the parking sensor: a trigger box around the body, SensorScript with three
                      bands (Near, Mid, Far: each an AudioSource with its beep), and
                      SensorConnectorForMotiq which finds the body collider under "Colliders"
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'levels'))
import scenekit as sk  # noqa: E402

ROOT = sk.repo_root()
TABLE = os.path.join(ROOT, 'tools', 'buses', 'buses.json')
OUT_DIR = os.path.join(ROOT, 'assets', 'resources', 'buses')
INDEX = os.path.join(ROOT, 'assets', 'resources', 'index.json')

GROUND_CLEARANCE = 0.4    # m from the ground to the bottom of the body
WHEEL_RADIUS = 0.5        # m
WHEEL_WIDTH = 0.35        # m
WHEEL_TOP = 0.73          # m, top of the suspension: the springs settle the origin onto the ground
TRACK_INSET = 0.225       # m from the body's side to the wheel's centre line


def file_name(name):
    return name.replace(' ', '-') + '.json'


def read_table():
    t = sk.load_json(TABLE)
    if t is None:
        raise SystemExit('%s: missing' % TABLE)
    cols = t['columns']
    buses = []
    for i, row in enumerate(t['buses']):
        if len(row) != len(cols):
            raise SystemExit('%s: bus %d has %d values, the columns are %d' % (TABLE, i, len(row), len(cols)))
        buses.append(dict(zip(cols, row)))
    names = [b['name'] for b in buses]
    if len(set(names)) != len(names):
        raise SystemExit('%s: bus names repeat' % TABLE)
    return t, buses


WHEELS = (('FrontLeft', True, -1), ('FrontRight', True, 1), ('RearLeft', False, -1), ('RearRight', False, 1))


def wheel_layout(b):
    """Axle positions along the body (local z): the front axle a little behind the driver, the
    rear axle set in from the back by a good quarter of the length, as on city buses."""
    half = b['length'] / 2.0
    front = half - b['length'] * 0.217
    rear = -half + b['length'] * 0.275
    x = b['width'] / 2.0 - TRACK_INSET
    return front, rear, x


def vehicle_controller(b):
    """Fields of the vehicle kit's controller for this bus: front wheels steer, rear wheels drive
    and hold the handbrake; each wheel moves its mesh under Wheels/."""
    front, rear, x = wheel_layout(b)
    wheels = []
    for name, is_front, side in WHEELS:
        wheels.append({'position': sk.vec(side * x, WHEEL_TOP, front if is_front else rear), 'radius': WHEEL_RADIUS,
                       'steer': is_front, 'drive': not is_front, 'handbrake': not is_front,
                       'visual': '%s/Wheels/%s' % (b['name'], name)})
    return {
        'mass': b['mass'],
        'size': sk.vec(b['width'], b['height'], b['length']),
        'centerOfMass': sk.vec(0, round(b['height'] * 0.35, 2), 0),
        'groundClearance': GROUND_CLEARANCE,
        'wheels': wheels,
        'engineForce': b['engine'],
        'reverseForce': round(b['engine'] * 0.6),
        'topSpeed': b['top'],
        'brakeForce': b['brakes'],
        'steeringAngle': b['steer'],
    }


def body_parts(b, paint, trim):
    L, W, H = b['length'], b['width'], b['height']
    body_h = H - GROUND_CLEARANCE - 0.35
    body_y = GROUND_CLEARANCE + body_h / 2.0
    parts = [
        sk.obj('Body', sk.shape('Box', (W, body_h, L), paint, 'paint'), position=(0, body_y, 0)),
        sk.obj('Roof', sk.shape('Box', (W - 0.2, 0.35, L - 0.6), trim, 'roof'), position=(0, H - 0.175, 0)),
        sk.obj('Windows', glass_band((W + 0.04, 0.9, L - 1.2)), position=(0, body_y + body_h * 0.2, 0.1)),
        sk.obj('RearWindow', sk.shape('Box', (W - 0.4, 0.8, 0.06), '#26343f', 'glass'),
               position=(0, body_y + body_h * 0.2, -L / 2.0 - 0.02)),
        sk.obj('Windscreen', sk.shape('Box', (W - 0.3, body_h * 0.55, 0.06), '#26343f', 'glass'),
               position=(0, body_y + body_h * 0.12, L / 2.0 + 0.02)),
        sk.obj('Stripe', sk.shape('Box', (W + 0.03, 0.25, L - 0.4), trim, 'trim'), position=(0, body_y - body_h * 0.25, 0)),
        sk.obj('Bumper', sk.shape('Box', (W, 0.35, 0.2), '#202020', 'rubber'), position=(0, GROUND_CLEARANCE + 0.2, L / 2.0 + 0.1)),
        sk.obj('RearBumper', sk.shape('Box', (W, 0.35, 0.2), '#202020', 'rubber'),
               position=(0, GROUND_CLEARANCE + 0.2, -L / 2.0 - 0.1)),
    ]
    parts += lights(b, body_y - body_h * 0.32)
    # Doors on the right side (the kerb side), the first by the driver.
    doors = []
    door_w = 1.1
    n = b['doors']
    for i in range(n):
        z = L / 2.0 - 1.0 - i * (L - 2.5) / max(1, n - 1) if n > 1 else L / 2.0 - 1.0
        doors.append(sk.obj('Door%d' % (i + 1), sk.shape('Box', (0.06, body_h - 0.2, door_w), paint, 'paint'),
                            position=(W / 2.0 + 0.03, body_y, z)))
    return parts, doors


def glass_band(size):
    """The side windows: panes between pillars (the game's "bus_windows" texture, a pane every 1.4 m)."""
    mf = {'shape': 'Box', 'size': sk.vec(*size)}
    mr = {'materials': [sk.material('glass', '#ffffff', 'bus_windows')]}
    return [sk.comp('MeshFilter', mf), sk.comp('MeshRenderer', mr)]


def lights(b, y):
    """Headlights and indicators at the front, tail lights at the back, at height `y`."""
    L, W = b['length'], b['width']
    out = []
    for side, tag in ((1, 'Right'), (-1, 'Left')):
        x = side * (W / 2.0 - 0.3)
        out.append(sk.obj('Headlight' + tag, sk.shape('Box', (0.45, 0.22, 0.06), '#fff6d8', 'headlight'),
                          position=(x, y, L / 2.0 + 0.02)))
        out.append(sk.obj('Indicator' + tag, sk.shape('Box', (0.14, 0.12, 0.06), '#ff9a1a', 'indicator'),
                          position=(side * (W / 2.0 - 0.08), y, L / 2.0 + 0.02)))
        out.append(sk.obj('TailLight' + tag, sk.shape('Box', (0.3, 0.35, 0.06), '#c81414', 'tail light'),
                          position=(x, y + 0.1, -L / 2.0 - 0.02)))
    return out


def wheels_look(b):
    """One object per wheel, placed by the controller each frame; the tyre inside lies on the axle,
    its hub (spokes on both faces, a little proud of the tyre) turns with it."""
    front, rear, x = wheel_layout(b)
    out = []
    for name, is_front, side in WHEELS:
        tyre = sk.obj('Tyre', sk.shape('Cylinder', (2 * WHEEL_RADIUS, WHEEL_WIDTH, 2 * WHEEL_RADIUS), '#151515', 'tyre'),
                      rotation=(0, 0, 90))
        hub = sk.obj('Hub', [sk.comp('MeshFilter', {'shape': 'Cylinder',
                                                     'size': sk.vec(1.9 * WHEEL_RADIUS, WHEEL_WIDTH + 0.02, 1.9 * WHEEL_RADIUS)}),
                             sk.comp('MeshRenderer', {'materials': [sk.material('hub', '#ffffff', 'wheel_hub')]})],
                     rotation=(0, 0, 90))
        out.append(sk.obj(name, children=[tyre, hub], position=(side * x, WHEEL_RADIUS, front if is_front else rear)))
    return sk.obj('Wheels', children=out)


def engine_sound():
    """The hum, started by EngineSound once the mission starts the engine."""
    return sk.obj('Engine', [sk.comp('AudioSource', {'clip': 'engine', 'loop': True, 'volume': 0.3}),
                             sk.comp('EngineSound', {})], position=(0, 1.0, 0))


def door_sound(doors):
    """The first door carries the sound the doors make when they move."""
    if doors:
        doors[0]['components'].append(sk.comp('AudioSource', {'clip': 'door', 'volume': 0.7}))


def sensor(b, cfg, root):
    reach = cfg['reach']
    L, W, H = b['length'], b['width'], b['height']
    bands = []
    levels = []
    for band in cfg['bands']:
        bands.append(sk.obj(band['name'], [sk.comp('AudioSource', {'clip': band['clip'], 'loop': True})]))
        levels.append({'AS': '%s/Sensor/%s' % (root, band['name']), 'rate': band['rate']})
    return sk.obj('Sensor', [
        sk.comp('BoxCollider', {'isTrigger': True, 'size': sk.vec(W + 2 * reach, H - GROUND_CLEARANCE, L + 2 * reach),
                                'center': sk.vec(0, GROUND_CLEARANCE + (H - GROUND_CLEARANCE) / 2.0, 0)}),
        sk.comp('SensorScript', {'levels': levels, 'maxdistance': cfg['maxdistance']}),
        sk.comp('SensorConnectorForMotiq', {'motiq': root}),
    ], bands)


def paint_list(table, b):
    palette = [c for c in table['colours'] if c.lower() != b['paint'].lower()]
    colours = [sk.material('%s paint 0' % b['name'], b['paint'])]
    colours += [sk.material('%s paint %d' % (b['name'], i + 1), c) for i, c in enumerate(palette)]
    # A tint of "paint" or "trim" is the bus's own colour: every bus wears its liveries its own way.
    own = {'paint': b['paint'], 'trim': b['trim']}
    textures = [sk.material('%s %s' % (b['name'], t), own.get(tint, tint), 'bus_%s' % t) for t, tint in table['textures']]
    return colours, textures


def template(table, b):
    name = b['name']
    L, W, H = b['length'], b['width'], b['height']
    parts, doors = body_parts(b, b['paint'], b['trim'])
    colliders = sk.obj('Colliders', [
        sk.comp('BoxCollider', {'size': sk.vec(W, H - GROUND_CLEARANCE, L),
                                'center': sk.vec(0, GROUND_CLEARANCE + (H - GROUND_CLEARANCE) / 2.0, 0)}),
    ], tag='Player')
    vc = vehicle_controller(b)
    # The controller is switched on by whoever hands the bus to the player (the mission), so a
    # template shown in the garage stands still.
    components = [
        sk.comp('Rigidbody', {'mass': vc['mass'], 'angularDrag': 0.5, 'centerOfMass': vc['centerOfMass']}),
        sk.comp('VehicleController', vc, on=False),
    ]
    colours, textures = paint_list(table, b)
    components.append(sk.comp('MaterialLoader', {
        'busBody': name + '/Body',
        'busDoors': ['%s/%s' % (name, d['name']) for d in doors],
        'textures': textures,
        'colors': colours,
    }))
    if b['name'] in table.get('special', []):  # earned elsewhere, not sold in the garage
        components.append(sk.comp('CarIsSpecial', {}))
    door_sound(doors)
    children = [colliders] + parts + doors + [wheels_look(b), engine_sound(), sensor(b, table['sensor'], name)]
    return {'object': sk.obj(name, components, children, tag='Player')}


def merged_index(buses):
    index = sk.load_json(INDEX) or {}
    out = {'comment': index.get('comment', 'Resources by name (bus templates): name -> file (relative to this folder).')}
    resources = dict(index.get('resources', {}))
    for b in buses:
        resources[b['name']] = 'buses/' + file_name(b['name'])
    out.update({k: v for k, v in index.items() if k not in ('comment', 'resources')})
    out['resources'] = resources
    return out


def main(argv):
    check = '--check' in argv
    table, buses = read_table()
    outputs = {os.path.join(OUT_DIR, file_name(b['name'])): sk.dumps(template(table, b)) for b in buses}
    outputs[INDEX] = sk.dumps(merged_index(buses))
    return sk.emit(outputs, check, stale_dirs=[OUT_DIR])


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
