#!/usr/bin/env python3
"""Generates the two driving scenes from the level table (tools/levels/levels.json).

    tools/levels/make_levels.py            write the scenes and their entries in the scene list
    tools/levels/make_levels.py --check    exit 1 if the checked-in scenes differ from the table
    tools/levels/make_levels.py --list     print the levels, one "name scene stops" per line

Levels whose name contains "FunMap" go to the free-roam scene, every other level to the scene
of the numbered levels. In each scene:
    World             the ground (a static mesh the wheels stand on), always there
    Levels            LevelSelector; one inactive child per level, named as the level, and one
                      child per shared place, tagged "mekan" and named by its levels ("1,2,3")
      <level>
        StartPoint    StartPointScript, where the bus is spawned
        Stops/StopN   BusStopScript; its Area child (BusStopAreaScript, trigger, painted area,
                      BusStopMarker, Cube) is turned so that the bus stands along its X axis;
                      a stop with a shelter has its kerb, pavement and sign (street_parts.py)
        Obstacles     forbidden (OnCollideLostGame); Props: solid, allowed
        Lane          the walls of the dead-end lane of a stop reached in reverse (solid, allowed)
        Hills         the hill under each stop on a slope (a ground mesh with its ramps drawn)
        Camera        Camera, VehicleCamera, AudioListener, LensDirtEffect; child "arrow"
        HUD           lives, time and pearl displays, the horn, the pause button and panel
        Result        the result canvas: Win and Lose panels with their buttons, the lose
                      panel's LoseReason children
    Flow              LevelLoader (the buttons' restart, next level, main menu, pause, continue
                      video) and its loading screen
      <place>         roads and buildings
    Gift              the gift panel and its GiftManager (rewards_parts.py); the result panels'
                      video offers (Win/VideoBonus, Lose/VideoContinue) come from there too
"""
import copy
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import features  # noqa: E402
import footprint  # noqa: E402
import layout  # noqa: E402
import scenekit as sk  # noqa: E402
import street_parts  # noqa: E402
import menu_parts  # noqa: E402
import hud_parts  # noqa: E402
import rewards_parts  # noqa: E402

ROOT = sk.repo_root()
TABLE = os.path.join(ROOT, 'tools', 'levels', 'levels.json')
SCENES = os.path.join(ROOT, 'assets', 'scenes')
INDEX = os.path.join(SCENES, 'index.json')

LEVEL_KEYS = {'name', 'place', 'gain', 'time', 'life', 'free', 'timeGain', 'start', 'stops', 'obstacles', 'props', 'title'}
PLACE_KEYS = {'origin', 'title', 'roads', 'rows', 'buildings', 'props', 'roundabouts'}
STOP_KEYS = {'at', 'heading', 'via', 'tolerance', 'angle', 'maxSpeed', 'areaFriction', 'tolaranceAreaFriction', 'length',
             'width', 'shelter', 'reverse', 'slope'}
BOX_KEYS = {'at', 'size', 'yaw', 'colour', 'kind'}
GROUND_HALF = 1150         # m, half the side of the ground square
GROUND_CELLS = 4           # cells along each side of the ground mesh
AREA_HEIGHT = 4.0          # m, height of a stop's trigger volume


class TableError(Exception):
    pass


def fail(where, what):
    raise TableError('%s: %s: %s' % (os.path.relpath(TABLE), where, what))


def is_free_roam(name):
    return 'FunMap' in name


def check_keys(where, d, allowed):
    extra = set(d) - allowed
    if extra:
        fail(where, 'unknown key(s) %s (known: %s)' % (', '.join(sorted(extra)), ', '.join(sorted(allowed))))


def point(where, p):
    if not (isinstance(p, list) and len(p) == 2 and all(isinstance(v, (int, float)) for v in p)):
        fail(where, 'expected [x, z], got %r' % (p,))
    return p


def read_table(raw=None):
    """The checked and resolved level table (of `raw`, a table as loaded, when given)."""
    t = copy.deepcopy(raw) if raw is not None else sk.load_json(TABLE)
    if t is None:
        raise TableError('%s: missing' % TABLE)
    names = set()
    for i, lv in enumerate(t['levels']):
        where = 'level %d (%s)' % (i, lv.get('name', '?'))
        check_keys(where, lv, LEVEL_KEYS)
        name = lv.get('name')
        if not isinstance(name, str) or not re.fullmatch(r'([1-9][0-9]?|FunMap[1-9][0-9]?)', name):
            fail(where, 'a level name is "1" .. "70" or "FunMap1" .. "FunMap20"')
        if name in names:
            fail(where, 'level listed twice')
        names.add(name)
        for p in layout.place_names(lv):
            if p not in t['places']:
                fail(where, 'place %r is not in "places"' % p)
        if bool(lv.get('free')) != is_free_roam(name):
            fail(where, '"free" must be set exactly for the FunMap levels')
        stops = lv.get('stops') or []
        if len(stops) < (2 if lv.get('free') else 1):
            fail(where, 'needs at least %d stops' % (2 if lv.get('free') else 1))
        for j, s in enumerate(stops):
            check_keys('%s stop %d' % (where, j + 1), s, STOP_KEYS)
            point('%s stop %d "at"' % (where, j + 1), s.get('at'))
            for k, v in enumerate(s.get('via', [])):
                if not (isinstance(v, list) and len(v) == 3 and all(isinstance(x, (int, float)) for x in v)):
                    fail('%s stop %d via %d' % (where, j + 1, k + 1), 'expected [x, z, heading], got %r' % (v,))
        point(where + ' start', lv['start']['at'])
        for kind in ('obstacles', 'props'):
            for j, b in enumerate(lv.get(kind, [])):
                check_box(t, '%s %s %d' % (where, kind, j + 1), b)
    for name, place in t['places'].items():
        check_keys('place %s' % name, place, PLACE_KEYS)
        for j, b in enumerate(place.get('props', [])):
            check_box(t, 'place %s props %d' % (name, j + 1), b)
        for j, p in enumerate(place.get('roundabouts', [])):
            point('place %s roundabouts %d' % (name, j + 1), p)
    t = layout.resolved(t)
    for i, lv in enumerate(t['levels']):
        for j in range(len(lv['stops'])):
            try:
                if lv['stops'][j].get('reverse'):
                    features.lane(t, lv, j)
                if 'slope' in lv['stops'][j]:
                    features.hill(t, lv, j)
            except features.FeatureError as e:
                fail('level %d (%s) stop %d' % (i, lv['name'], j + 1), str(e))
    return t


def check_box(t, where, b):
    check_keys(where, b, BOX_KEYS)
    point(where + ' "at"', b.get('at'))
    if 'kind' in b and b['kind'] not in t.get('propKinds', {}):
        fail(where, 'kind %r is not in "propKinds"' % b['kind'])
    if 'size' not in layout.box_of(t.get('propKinds', {}), b):
        fail(where, 'needs a "size" or a "kind"')


def stop_settings(t, s):
    d = dict(t['defaults']['stop'])
    d.update(s)
    return d


# ---- level content ----------------------------------------------------------------------------

def box(name, b, components_before=(), solid=True, material=None):
    sx, sy, sz = b['size']
    comps = list(components_before)
    if solid:
        comps.append(sk.comp('BoxCollider', {'size': sk.vec(sx, sy, sz), 'center': sk.vec(0, sy / 2.0, 0)}))
    comps += sk.shape('Box', (sx, sy, sz), b.get('colour', '#999999'), material, center=(0, sy / 2.0, 0))
    return sk.obj(name, comps, position=(b['at'][0], 0, b['at'][1]), rotation=(0, b.get('yaw', 0), 0))


def stop_object(t, index, s, hill=None):
    """A stop; on a slope (`hill` from features.hill) raised to the ramp and tilted with it, so
    that its area and its trigger lie on the ramp."""
    st = stop_settings(t, s)
    length, width = st['length'], st['width']
    area_fields = {
        'tolarance': sk.vec(*st['tolerance']),
        'maxSpeed': st['maxSpeed'],
        'areaFriction': st['areaFriction'],
        'tolaranceAreaFriction': st['tolaranceAreaFriction'],
        'angleDifferenceTolarance': st['angle'],
        'showOnEnter': True,
        'debug': False,
        'entercolor': sk.colour('#2ecc40'),
        'exitcolor': sk.colour('#ff4136'),
        'markerEffectHeight': 0.4,
        'markerEffectSpeed': 0.8,
    }
    # The area's yaw is the stop's heading minus 90 degrees: the bus stands along its X axis and
    # the kerb is on its -Z side.
    area = sk.obj('Area', [
        sk.comp('BusStopAreaScript', area_fields),
        sk.comp('BoxCollider', {'isTrigger': True, 'size': sk.vec(length, AREA_HEIGHT, width),
                                'center': sk.vec(0, AREA_HEIGHT / 2.0, 0)}),
    ] + sk.shape('Plane', (length, 0, width), '#f5d04280', 'stop area', center=(0, 0.03, 0)), [
        sk.obj('BusStopMarker', sk.shape('Wedge', (1.2, 1.2, 1.2), '#ffdc00', 'marker'), position=(0, 5, 0),
               rotation=(90, 0, 0), active=False),
        sk.obj('Cube', sk.shape('Box', (0.6, 0.6, 0.6), '#ff4136', 'cube'), position=(length / 2.0 - 0.5, 0.3, -(width / 2.0 + 0.6))),
    ] + hud_parts.bay_marks(length, width), rotation=(0, -90, 0))
    children = [area]
    if s.get('via'):
        # The driving line from the stop before: points the autopilot passes, in order (world
        # poses; the game itself does not use them).
        sx, sz, sh = s['at'][0], s['at'][1], s['heading']
        points = []
        for k, (x, z, h) in enumerate(s['via']):
            lx, lz = world_to_local((sx, sz), sh, (x, z))
            points.append(sk.obj('Point%d' % (k + 1), position=(lx, 0, lz), rotation=(0, h - sh, 0)))
        children.append(sk.obj('Route', children=points))
    if st['shelter']:
        children += street_parts.kerbside(length, width)
        children.append(sk.obj('Shelter', [sk.comp('BoxCollider', {'size': sk.vec(1.2, 2.6, 4), 'center': sk.vec(0, 1.3, 0)})]
                               + sk.shape('Box', (1.2, 2.6, 4), '#7fdbff', 'shelter', center=(0, 1.3, 0)),
                               position=(width / 2.0 + 1.5, 0, 0)))
    y, pitch = (hill['height'], -math.degrees(math.atan(hill['grade']))) if hill else (0, 0)
    return sk.obj('Stop%d' % (index + 1), [sk.comp('BusStopScript')], children,
                  position=(s['at'][0], y, s['at'][1]), rotation=(pitch, s['heading'], 0))


def world_to_local(origin, heading, p):
    """(x, z) of world point `p` in the frame of an object at `origin` turned by `heading`."""
    fx, fz = sk.yaw_dir(heading)
    dx, dz = p[0] - origin[0], p[1] - origin[1]
    # local +X is the right (fz, -fx), local +Z the forward (fx, fz)
    return dx * fz - dz * fx, dx * fx + dz * fz


def rect(anchor_min, anchor_max, offset_min, offset_max):
    return sk.comp('RectTransform', {'anchorMin': sk.vec(*anchor_min), 'anchorMax': sk.vec(*anchor_max),
                                     'offsetMin': sk.vec(*offset_min), 'offsetMax': sk.vec(*offset_max)})


def text(value, size=28, colour='#ffffff', align='MiddleCenter'):
    return sk.comp('Text', {'text': value, 'fontSize': size, 'color': sk.colour(colour), 'alignment': align})


FLOW = 'Flow'
LOADER = {'target': FLOW, 'component': 'LevelLoader'}


def call(method, arg=None):
    """An action calling the scene's LevelLoader."""
    a = dict(LOADER, method=method)
    if arg is not None:
        a['arg'] = arg
    return a


def show(path, on=True):
    return {'target': path, 'activate': on}


def button(name, label, anchor_min, anchor_max, actions, colour='#2c3e50', offsets=((0, 0), (0, 0))):
    return sk.obj(name, [rect(anchor_min, anchor_max, *offsets), sk.comp('Image', {'color': sk.colour(colour)}),
                         sk.comp('Button', {'onClick': actions})],
                  [sk.obj('Label', [rect((0, 0), (1, 1), (0, 0), (0, 0)), text(label, 26)])])


def pause_panel(base):
    panel = base + '/HUD/PausePanel'
    # A canvas of its own draws the panel over the HUD's controls.
    return sk.obj('PausePanel', [rect((0.3, 0.25), (0.7, 0.75), (0, 0), (0, 0)), sk.comp('Canvas', {'sortOrder': 5}),
                                 sk.comp('Image', {'color': sk.colour('#000000c0')})], [
        hud_parts.modal_cover((0.3, 0.25), (0.7, 0.75)),
        sk.obj('Title', [rect((0, 0.75), (1, 1), (0, 0), (0, 0)), text('Paused', 40)]),
        button('Resume', 'Resume', (0.15, 0.52), (0.85, 0.7), [call('Resume'), show(panel, False)]),
        button('Restart', 'Restart', (0.15, 0.3), (0.85, 0.48), [call('Restart')]),
        button('Menu', 'Main menu', (0.15, 0.08), (0.85, 0.26), [call('GoToMainMenu')]),
    ], active=False)


def hud(base, lv):
    return sk.obj('HUD', [sk.comp('Canvas', {'sortOrder': 0})] + hud_parts.hud_components(base), [
        sk.obj('Lifes', [rect((0, 1), (0, 1), (72, -70), (272, -20)), text('0/0', align='MiddleLeft')],
               [hud_parts.icon('lives', '#ff6f59')] + hud_parts.value_label('Crashes', 'MiddleLeft'), active=bool(lv.get('life'))),
        sk.obj('Time', [rect((0.5, 1), (0.5, 1), (-100, -70), (100, -20)), text(hud_parts.time_text(lv), 32),
                        sk.comp('TimeIndicator', {'text': base + '/HUD/Time'})],
               [hud_parts.icon('time', '#ffffff', x=4)] + hud_parts.value_label('Time'), active=bool(lv.get('time'))),
        sk.obj('Pearl', [rect((1, 1), (1, 1), (-170, -70), (-20, -20)), text('00', align='MiddleLeft'),
                         sk.comp('PearlIndicator')], [hud_parts.icon('pearl', '#eaf6ff')] + hud_parts.value_label('Pearls', 'MiddleLeft')),
        sk.obj('Horn', [rect((1, 0.5), (1, 0.5), (-130, -60), (-20, 40)),
                        sk.comp('Image', {'sprite': 'horn', 'color': sk.colour('#202020c0')}),
                        sk.comp('AudioSource', {'clip': 'horn', 'loop': True}), sk.comp('Korna')],
               [sk.obj('Label', [rect((0, 0), (1, 1), (0, 0), (0, 0)), text('HORN', 26)])]),
        button('Pause', 'II', (0, 1), (0, 1), [call('Pause'), show(base + '/HUD/PausePanel')], offsets=((20, -175), (100, -105))),
        pause_panel(base),
    ] + menu_parts.controls_hint(base, lv['name']) + hud_parts.hud_parts(base, lv))


def panel(name, title, children, colour):
    return sk.obj(name, [rect((0.2, 0.2), (0.8, 0.8), (0, 0), (0, 0)), sk.comp('Image', {'color': sk.colour(colour)})],
                  [sk.obj('Title', [rect((0, 0.7), (1, 1), (0, 0), (0, 0)), text(title, 40)])] + children, active=False)


def lose_reason(name, reason, message):
    return sk.obj(name, [rect((0, 0.3), (1, 0.55), (0, 0), (0, 0)), sk.comp('LoseReason', {'reason': reason})],
                  [sk.obj('Message', [rect((0, 0), (1, 1), (0, 0), (0, 0)), text(message, 30)], active=False)])


def result(base, lv):
    free = bool(lv.get('free'))
    win, lose = base + '/Result/Win', base + '/Result/Lose'
    return sk.obj('Result', [sk.comp('Canvas', {'sortOrder': 10})], [
        hud_parts.modal_cover(colour='#000000a0'),
        panel('Win', 'Level complete', hud_parts.result_numbers(win, True) + [
            button('Next', 'Next level', (0.04, 0.05), (0.36, 0.25), [call('NextLevel')]),
            button('Restart', 'Again', (0.38, 0.05), (0.62, 0.25), [call('Restart')]),
            button('Menu', 'Main menu', (0.64, 0.05), (0.96, 0.25), [call('GoToMainMenu')]),
        ] + rewards_parts.win_offer(base), '#1e3d59ff'),
        panel('Lose', 'Level failed', (hud_parts.result_numbers(lose, False) + [hud_parts.gain_label('Gold earned on this map')]
                                       if free else []) + [
            lose_reason('Crash', 'lose', 'Crashed too often or hit a forbidden object'),
            lose_reason('TimesUp', 'timesup', 'Time is up'),
            button('Continue', 'Video: lives back to full', (0.04, 0.05), (0.36, 0.25),
                   [call('ResumeGameVideo', base + '/Result/Lose')], '#27ae60'),
            button('Restart', 'Again', (0.38, 0.05), (0.62, 0.25), [call('Restart')]),
            button('Menu', 'Main menu', (0.64, 0.05), (0.96, 0.25), [call('GoToMainMenu')]),
        ] + rewards_parts.lose_offer(base, lv.get('time', 0) > 0) + menu_parts.pearl_offers(base), '#591e1eff'),  # the pearl notice last: over the offers
    ], active=False)


def camera(base, lv):
    x, z = lv['start']['at']
    h = lv['start']['heading']
    cx, cz = sk.local_to_world((x, z), h, 0, -14)
    return sk.obj('Camera', [
        sk.comp('Camera', {'fieldOfView': 60, 'farClipPlane': 1500}),
        sk.comp('AudioListener'),
        sk.comp('LensDirtEffect', on=False),
        sk.comp('VehicleCamera', on=False),
    ] + hud_parts.camera_components(base), [
        sk.obj('arrow', children=hud_parts.arrow_shape(), position=(0, -0.9, 4), active=False),
    ], position=(cx, 6, cz), rotation=(15, h, 0))


def lane_object(walls):
    """The walls of a reversing lane and its paved floor."""
    out = [box('Wall%d' % (i + 1), b) for i, b in enumerate(walls)]
    for k in range(0, len(walls), 3):
        left, right, end = walls[k:k + 3]
        cx, cz = (left['at'][0] + right['at'][0]) / 2.0, (left['at'][1] + right['at'][1]) / 2.0
        out.append(sk.obj('Floor%d' % (k // 3 + 1), sk.shape('Plane', (end['size'][0], 0, left['size'][2]), '#b0aca4', 'pavement'),
                          position=(cx, 0.025, cz), rotation=(0, left['yaw'], 0)))
    return sk.obj('Lane', children=out)


def hill_object(name, s, hill):
    """A hill across the road under a stop: a ground mesh (what the wheels stand on; the autopilot's
    probe takes it for ground, not for an obstacle), each stretch of its profile drawn as a wedge
    on a box."""
    w = hill['width'] / 2.0
    profile = hill['profile']
    vertices, triangles = [], []
    for along, y in profile:
        vertices += [sk.vec(-w, y, along), sk.vec(w, y, along)]
    for k in range(len(profile) - 1):
        a = 2 * k
        triangles += [a, a + 2, a + 1, a + 1, a + 2, a + 3]  # faces up
    parts = []
    for k, ((s0, y0), (s1, y1)) in enumerate(zip(profile, profile[1:])):
        low, high, mid = min(y0, y1), max(y0, y1), (s0 + s1) / 2.0
        look = lambda kind, size, centre: sk.shape(kind, size, '#3a3a3a', 'asphalt', center=centre)
        shapes = look('Box', (2 * w, low, s1 - s0), (0, low / 2.0, 0)) if low > 1e-6 else []
        if high - low > 1e-6:
            # A wedge rises towards its +Z: turned round where the profile falls.
            shapes += look('Wedge', (2 * w, high - low, s1 - s0), (0, (low + high) / 2.0, 0))
        parts.append(sk.obj('Part%d' % (k + 1), shapes, position=(0, 0, mid), rotation=(0, 0 if y1 >= y0 else 180, 0)))
    return sk.obj(name, [sk.comp('MeshCollider', {'vertices': vertices, 'triangles': triangles})], parts,
                  position=(s['at'][0], 0, s['at'][1]), rotation=(0, s['heading'], 0))


def level_content(t, lv, base):
    walls, hills = features.features(t, lv)
    on_hill = dict(hills)
    stops = [stop_object(t, i, s, on_hill.get(i)) for i, s in enumerate(lv['stops'])]
    stop_paths = ['%s/Stops/Stop%d' % (base, i + 1) for i in range(len(stops))]
    controller = {
        'SpawnBus': True,
        'time': lv.get('time', 0),
        'gain': lv.get('gain', t['defaults']['gain']),
        'isFreeMap': bool(lv.get('free')),
        'timeGain': lv.get('timeGain', 0),
        'life': lv.get('life', 0),
        'lifetext': base + '/HUD/Lifes',
        'camera': base + '/Camera',
        'canvas': base + '/Result',
        'busStops': stop_paths,
        'loseScreen': base + '/Result/Lose',
        'winScreen': base + '/Result/Win',
        'winScreenGainText': base + '/Result/Win/Gain',
        'newLevel': base + '/Result/Win/NewLevel',
    }
    if lv.get('free'):
        # A lost numbered level pays nothing, so its panel shows no gold; a free-roam map shows
        # what its stops paid.
        controller['loseScreenGainText'] = base + '/Result/Lose/Gain'
    x, z = lv['start']['at']
    children = [
        sk.obj('StartPoint', [sk.comp('StartPointScript', controller)]
               + sk.shape('Box', (2.5, 0.1, 10), '#ffffff', 'start mark', center=(0, 0.05, 0)),
               position=(x, 0, z), rotation=(0, lv['start']['heading'], 0)),
        sk.obj('Stops', children=stops),
    ]
    if lv.get('obstacles'):
        children.append(sk.obj('Obstacles', children=[box('Obstacle%d' % (i + 1), b, [sk.comp('OnCollideLostGame')])
                                                      for i, b in enumerate(lv['obstacles'])]))
    if lv.get('props'):
        children.append(sk.obj('Props', children=[box('Prop%d' % (i + 1), b) for i, b in enumerate(lv['props'])]))
    if walls:
        children.append(lane_object(walls))
    if hills:
        children.append(sk.obj('Hills', children=[hill_object('Hill%d' % (j + 1), lv['stops'][j], h) for j, h in hills]))
    children += [camera(base, lv), hud_parts.camera_rig(base, lv), hud(base, lv), result(base, lv)]
    return sk.obj(lv['name'], children=children, active=False)


# ---- places -----------------------------------------------------------------------------------

def road_pieces(road):
    out = []
    w = road['width']
    pts = road['points']
    for i in range(len(pts) - 1):
        (x0, z0), (x1, z1) = pts[i], pts[i + 1]
        dx, dz = x1 - x0, z1 - z0
        length = math.hypot(dx, dz)
        heading = math.degrees(math.atan2(dx, dz))
        out.append(sk.obj('Road', sk.shape('Plane', (w, 0, length + w), '#3a3a3a', 'asphalt'),
                          position=((x0 + x1) / 2.0, 0.02, (z0 + z1) / 2.0), rotation=(0, heading, 0)))
        out.append(sk.obj('Line', sk.shape('Plane', (0.15, 0, length), '#f0f0f0', 'paint line'),
                          position=((x0 + x1) / 2.0, 0.03, (z0 + z1) / 2.0), rotation=(0, heading, 0)))
    return out


def on_road(place, b):
    """Whether building `b` of a row would stand on one of the place's roads (a row is cut where a
    road crosses it: the junction stays open)."""
    foot = footprint.box(b)
    for r in place.get('roads', []):
        for (x0, z0), (x1, z1) in zip(r['points'], r['points'][1:]):
            heading = math.degrees(math.atan2(x1 - x0, z1 - z0))
            length = math.hypot(x1 - x0, z1 - z0)
            piece = footprint.corners((x0 + x1) / 2.0, (z0 + z1) / 2.0, r['width'] / 2.0, length / 2.0, heading)
            if footprint.overlap(foot, piece):
                return True
    return False


def building_rows(place):
    out = list(place.get('buildings', []))
    for row in place.get('rows', []):
        (x0, z0), (x1, z1) = row['from'], row['to']
        length = math.hypot(x1 - x0, z1 - z0)
        n = int(length // row['every']) + 1
        for i in range(n):
            f = (i * row['every']) / length if length else 0
            b = {'at': [x0 + (x1 - x0) * f, z0 + (z1 - z0) * f], 'size': row['size'], 'colour': row['colour']}
            if not on_road(place, b):
                out.append(b)
    return out


def place_object(name, place, levels):
    roads = []
    for r in place.get('roads', []):
        roads += road_pieces(r)
    buildings = [box('Building%d' % (i + 1), b, material='building') for i, b in enumerate(building_rows(place))]
    children = [sk.obj('Roads', children=roads), sk.obj('Buildings', children=buildings)]
    if place.get('props'):
        children.append(sk.obj('Props', children=[box('Prop%d' % (i + 1), b) for i, b in enumerate(place['props'])]))
    if place.get('roundabouts'):
        children.append(sk.obj('Roundabouts', children=[street_parts.roundabout('Roundabout%d' % (i + 1), p)
                                                        for i, p in enumerate(place['roundabouts'])]))
    return sk.obj(','.join(levels), children=children, tag='mekan', active=False)


def world():
    """The ground: a flat square of explicit triangles (not a strip, which the autopilot would take
    for a road to follow)."""
    n = GROUND_CELLS
    step = 2.0 * GROUND_HALF / n
    vertices = [sk.vec(-GROUND_HALF + i * step, 0, -GROUND_HALF + j * step) for j in range(n + 1) for i in range(n + 1)]
    triangles = []
    for j in range(n):
        for i in range(n):
            a = j * (n + 1) + i
            b, c, d = a + 1, a + n + 1, a + n + 2
            triangles += [a, c, b, b, c, d]  # faces up
    return sk.obj('World', children=[
        sk.obj('Ground', [sk.comp('MeshCollider', {'vertices': vertices, 'triangles': triangles})]
               + sk.shape('Plane', (2 * GROUND_HALF, 0, 2 * GROUND_HALF), '#5b8c3a', 'grass')),
    ])


def scene(t, levels, comment):
    root = 'Levels'
    children = [level_content(t, lv, '%s/%s' % (root, lv['name'])) for lv in levels]
    used = []
    for lv in levels:
        for p in layout.place_names(lv):
            if p not in used:
                used.append(p)
    for p in used:
        children.append(place_object(p, t['places'][p], [lv['name'] for lv in levels if p in layout.place_names(lv)]))
    return {'comment': comment, 'objects': [world(), sk.obj(root, [sk.comp('LevelSelector')], children), flow(),
                                             rewards_parts.gift_panel()]}


def flow():
    """The scene's level flow: the LevelLoader that the levels' buttons call, and its loading
    screen (restart, next level, main menu)."""
    screen = FLOW + '/LoadingScreen'
    return sk.obj(FLOW, [
        sk.comp('Canvas', {'sortOrder': 30}),
        sk.comp('LevelLoader', {'LoadingScreen': screen, 'percent': screen + '/Percent', 'loadingBar': screen + '/Bar'}),
        menu_parts.language(),
    ], [
        sk.obj('LoadingScreen', [rect((0, 0), (1, 1), (0, 0), (0, 0)), sk.comp('Image', {'color': sk.colour('#101820')})], [
            sk.obj('Title', [rect((0, 0.55), (1, 0.7), (0, 0), (0, 0)), text('Loading', 44)]),
        ] + menu_parts.loading_bar(), active=False),
    ])


def merged_index(t):
    index = sk.load_json(INDEX) or {'scenes': []}
    entries = list(index.get('scenes', []))
    for key in ('numbered', 'freeRoam'):
        want = t['scenes'][key]
        for e in entries:
            if e['name'] == want['name']:
                e['file'] = want['file']
                break
        else:
            entries.append({'name': want['name'], 'file': want['file']})
    out = dict(index)
    out['scenes'] = entries
    return out


def main(argv):
    try:
        t = read_table()
    except TableError as e:
        print(e, file=sys.stderr)
        return 2
    if '--list' in argv:
        for lv in t['levels']:
            key = 'freeRoam' if is_free_roam(lv['name']) else 'numbered'
            print('%s\t%s\t%d' % (lv['name'], t['scenes'][key]['name'], len(lv['stops'])))
        return 0
    numbered = [lv for lv in t['levels'] if not is_free_roam(lv['name'])]
    free = [lv for lv in t['levels'] if is_free_roam(lv['name'])]
    note = 'Generated by tools/levels/make_levels.py from tools/levels/levels.json: edit the table, not this file.'
    outputs = {
        os.path.join(SCENES, t['scenes']['numbered']['file']): sk.dumps(scene(t, numbered, note)),
        os.path.join(SCENES, t['scenes']['freeRoam']['file']): sk.dumps(scene(t, free, note)),
        INDEX: sk.dumps(merged_index(t)),
    }
    return sk.emit(outputs, '--check' in argv)


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
