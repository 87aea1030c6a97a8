"""The parts of a driving level that a player reads and touches, for make_levels.py:

    hud_parts(base, lv)      HUD children: labels under the lives, time and pearls, the stop,
                             gold, speed and gear readouts (DriveHud; the last two on a dark
                             plate, over the road's lines), the parking guide's readout
                             and its "stop done" banner (ParkingGuide, with the chime), the
                             on-screen controls (TouchControls) and the camera button
    hud_components(base)     components of the HUD object itself (PauseControl)
    time_text(lv)            what the time display holds before its first refresh
    value_label(words)       the word under a HUD display (a child, so it hides with the display)
    gain_label(words)        what a result panel's gold number is
    result_numbers(panel)    a result panel's gold ("+100 gold") and, on the win panel, the
                             level the win opened ("Level 2 unlocked"): the controller's number
                             texts, kept undrawn, and the lines that say them (ResultLine)
    modal_cover(min, max)    the whole screen, dimmed, under a panel (as a child of a panel
                             spanning min..max of the screen, or of the result canvas): it takes
                             every tap that misses the panel, so the controls below take none
    bay_marks(length, width) the stop's bay on the ground: a centre line and a bus-sized outline
    camera_parts(base, lv)   the camera's extra components (CameraSwitch, ArrowAboveBus), the arrow
                             as a shaft and a head, and the orbit rig (Camera_movement)

Canvas units are those of the HUD's 1280 x 720 reference; anchors put each part in a corner so
that it stays at the thumbs on every screen shape.
"""
import scenekit as sk

BUS_LENGTH = 12.0    # m, the outline drawn in a bay (the catalogue's longest bus is about this)
BUS_WIDTH = 2.55     # m
LINE = 0.15          # m, width of painted lines
OK = '#2ecc40'
NO_TILT_SECONDS = 6  # s the "no tilt sensor" notice stays up (once per run of the game)
OFF = '#ff6f59'


def _rect(anchor_min, anchor_max, offset_min, offset_max):
    return sk.comp('RectTransform', {'anchorMin': sk.vec(*anchor_min), 'anchorMax': sk.vec(*anchor_max),
                                     'offsetMin': sk.vec(*offset_min), 'offsetMax': sk.vec(*offset_max)})


def _text(value, size=28, colour='#ffffff', align='MiddleCenter'):
    return sk.comp('Text', {'text': value, 'fontSize': size, 'color': sk.colour(colour), 'alignment': align})


def _label(name, value, anchor, offset_min, offset_max, size=18, align='MiddleCenter', colour='#ffffffcc'):
    return sk.obj(name, [_rect(anchor, anchor, offset_min, offset_max), _text(value, size, colour, align)])


def _fill(value='', size=26, colour='#ffffff', align='MiddleCenter'):
    return [_rect((0, 0), (1, 1), (0, 0), (0, 0)), _text(value, size, colour, align)]


ICON = 44          # canvas units, side of a HUD icon


def icon(sprite, colour='#ffffff', x=None, size=ICON):
    """A HUD display's icon (a generated shape, platform/render/icons.h): a child square beside
    the display's number, `x` canvas units from the display's left edge (default: just outside it,
    on the left)."""
    x = -size - 8 if x is None else x
    return sk.obj('Icon', [_rect((0, 0.5), (0, 0.5), (x, -size / 2.0), (x + size, size / 2.0)),
                           sk.comp('Image', {'sprite': sprite, 'color': sk.colour(colour), 'raycastTarget': False})])


def value_label(words, align='MiddleCenter'):
    """Children of a HUD display: the word under it, shown and hidden with it."""
    return [sk.obj('Label', [_rect((0, 0), (1, 0), (0, -24), (0, 0)), _text(words, 18, '#ffffffcc', align)])]


def gain_label(words):
    """The line under a result panel's title that says what its gold number is."""
    return sk.obj('GainLabel', [_rect((0, 0.72), (1, 0.79), (0, 0), (0, 0)), _text(words, 22, '#ffffffcc')])


def _number_lines(panel, name, size, colour, anchor_min, anchor_max, wording):
    holder = sk.obj(name, [_rect(anchor_min, anchor_max, (0, 0), (0, 0)), _text('', size, colour)], active=False)
    line = sk.obj(name + 'Line', [_rect(anchor_min, anchor_max, (0, 0), (0, 0)), _text(wording, size, colour),
                                  sk.comp('ResultLine', {'value': panel + '/' + name})])
    return [holder, line]


def result_numbers(panel, win):
    """The numbers of the result panel at `panel`: "Gain" (the gold) and, on a win, "NewLevel" (the
    level it opened), each with the line a player reads."""
    out = _number_lines(panel, 'Gain', 36, '#ffdc00', (0, 0.56), (1, 0.7), '+{0} gold')
    if win:
        out += _number_lines(panel, 'NewLevel', 30, '#ffffff', (0, 0.4), (1, 0.54), 'Level {0} unlocked')
    return out


def modal_cover(panel_min=(0, 0), panel_max=(1, 1), colour='#00000066'):
    """The whole screen, dimmed, for the first child of an object spanning `panel_min`..`panel_max`
    of the screen: it takes the taps that miss the panel's own buttons."""
    (x0, y0), (x1, y1) = panel_min, panel_max
    w, h = x1 - x0, y1 - y0
    return sk.obj('Cover', [_rect((-x0 / w, -y0 / h), (1 + (1 - x1) / w, 1 + (1 - y1) / h), (0, 0), (0, 0)),
                            sk.comp('Image', {'color': sk.colour(colour)})])


def time_text(lv):
    """The limit itself ("2:30"), so that the display never flashes 0:00 before it counts down;
    empty in a level without a limit (whose display starts hidden)."""
    t = int(lv.get('time', 0))
    return '%d:%02d' % (t // 60, t % 60) if t else ''


def _readout_row(base, i, label, name):
    top = -20 - i * 44
    return [
        sk.obj(name + 'Label', [_rect((0, 1), (0.5, 1), (16, top - 40), (0, top)), _text(label, 24, '#ffffffcc', 'MiddleLeft')]),
        sk.obj(name, [_rect((0.5, 1), (1, 1), (0, top - 40), (-16, top)), _text('', 26, OFF, 'MiddleRight')]),
    ]


def _guide(base):
    hud = base + '/HUD'
    # On the left, clear of the bus in every view (the top-down view has it in the middle).
    readout = sk.obj('Readout', [_rect((0, 1), (0, 1), (20, -420), (400, -220)),
                                 sk.comp('Image', {'color': sk.colour('#000000a0'), 'raycastTarget': False})],
                     _readout_row(base, 0, 'Along', 'Along') + _readout_row(base, 1, 'Across', 'Across')
                     + _readout_row(base, 2, 'Angle', 'Angle') + _readout_row(base, 3, 'Speed', 'Speed'), active=False)
    banner = sk.obj('StopDone', [_rect((0.5, 0.5), (0.5, 0.5), (-260, 130), (260, 240)),
                                 sk.comp('Image', {'color': sk.colour('#1e8449e0'), 'raycastTarget': False})], [
        sk.obj('Label', [_rect((0, 0.45), (1, 1), (0, 0), (0, 0)), _text('Stop done', 36)]),
        sk.obj('Count', [_rect((0, 0), (1, 0.5), (0, 0), (0, 0)), _text('', 32, '#ffdc00')]),
    ], active=False)
    guide = sk.obj('Guide', [sk.comp('AudioSource', {'clip': 'chime'}), sk.comp('ParkingGuide', {
        'readout': hud + '/Guide/Readout',
        'along': hud + '/Guide/Readout/Along',
        'across': hud + '/Guide/Readout/Across',
        'angle': hud + '/Guide/Readout/Angle',
        'speed': hud + '/Guide/Readout/Speed',
        'okColor': sk.colour(OK),
        'offColor': sk.colour(OFF),
        'banner': hud + '/Guide/StopDone',
        'bannerCount': hud + '/Guide/StopDone/Count',
        'chime': hud + '/Guide',
    })], [readout, banner])
    return guide


def _pad(name, label, anchor, offset_min, offset_max, colour='#202020', size=26, component='TouchButton'):
    comps = [_rect(anchor, anchor, offset_min, offset_max), sk.comp('Image', {'color': sk.colour(colour + '8c')})]
    if component:
        comps.append(sk.comp(component))
    return sk.obj(name, comps, [sk.obj('Label', _fill(label, size))])


def _controls(base):
    c = base + '/HUD/Controls'
    wheel = sk.obj('Wheel', [_rect((0, 0), (0, 0), (30, 30), (370, 190)), sk.comp('Image', {'color': sk.colour('#2020208c')}),
                             sk.comp('TouchWheel', {'knob': c + '/WheelGroup/Wheel/Knob'})], [
        sk.obj('Left', [_rect((0, 0), (0.2, 1), (0, 0), (0, 0)), _text('<', 40, '#ffffffaa')]),
        sk.obj('Right', [_rect((0.8, 0), (1, 1), (0, 0), (0, 0)), _text('>', 40, '#ffffffaa')]),
        # Last, so that at full lock it covers the arrow it stops on (TouchWheel keeps it inside).
        sk.obj('Knob', [_rect((0.5, 0.5), (0.5, 0.5), (-55, -55), (55, 55)),
                        sk.comp('Image', {'color': sk.colour('#ffffffb0'), 'raycastTarget': False})],
               [sk.obj('Label', _fill('STEER', 20, '#202020'))]),
    ])
    buttons = sk.obj('ButtonsGroup', children=[
        _pad('Left', '<', (0, 0), (30, 30), (190, 190), size=48),
        _pad('Right', '>', (0, 0), (210, 30), (370, 190), size=48),
    ], active=False)
    gear = sk.obj('Gear', [_rect((1, 0.5), (1, 0.5), (-130, 60), (-20, 150)), sk.comp('Image', {'color': sk.colour('#2c3e50c0')}),
                           sk.comp('Button', {'onClick': [{'target': c, 'component': 'TouchControls', 'method': 'ToggleGear'}]})],
                  [sk.obj('Label', _fill('D', 40))])
    return sk.obj('Controls', [sk.comp('TouchControls', {
        'wheelGroup': c + '/WheelGroup',
        'buttonsGroup': c + '/ButtonsGroup',
        'wheel': c + '/WheelGroup/Wheel',
        'left': c + '/ButtonsGroup/Left',
        'right': c + '/ButtonsGroup/Right',
        'throttle': c + '/Throttle',
        'brake': c + '/Brake',
        'handbrake': c + '/Handbrake',
        'gearLabel': c + '/Gear/Label',
        'noTiltNotice': c + '/NoTilt',
        'noTiltSeconds': NO_TILT_SECONDS,
        'covers': [base + '/Result', base + '/HUD/PausePanel'],
    })], [
        sk.obj('WheelGroup', children=[wheel]),
        buttons,
        _pad('Throttle', 'GO', (1, 0), (-170, 30), (-30, 270), '#1e8449'),
        _pad('Brake', 'BRAKE', (1, 0), (-340, 30), (-190, 170), '#922b21', 22),
        _pad('Handbrake', 'P', (1, 0), (-340, 190), (-190, 270), '#7d6608', 36),
        gear,
        sk.obj('NoTilt', [_rect((0, 0), (0, 0), (30, 196), (640, 240)),
                          sk.comp('Image', {'color': sk.colour('#000000a0'), 'raycastTarget': False})],
               [sk.obj('Label', _fill('No tilt sensor: steer with the wheel or the arrow keys', 22))], active=False),
    ])


def hud_parts(base, lv):
    hud = base + '/HUD'
    camera = base + '/Camera'
    return [
        sk.obj('Stop', [_rect((0.5, 1), (0.5, 1), (-340, -70), (-160, -20)), _text('', 32)], value_label('Stop')),
        sk.obj('Gold', [_rect((1, 1), (1, 1), (-410, -70), (-260, -20)), _text('00', 28, '#ffdc00', 'MiddleLeft')],
               [icon('gold', '#ffdc00')] + value_label('Gold', 'MiddleLeft')),
        # Under the speed and gear readouts: they stand over the road's white lines and the bay's
        # yellow one, which would swallow the white digits.
        sk.obj('SpeedPlate', [_rect((0.5, 0), (0.5, 0), (-176, 32), (232, 118)),
                              sk.comp('Image', {'color': sk.colour('#00000080'), 'raycastTarget': False})]),
        sk.obj('Speed', [_rect((0.5, 0), (0.5, 0), (-100, 40), (10, 110)), _text('0', 52, '#ffffff', 'MiddleRight')],
               [icon('speed', '#ffffff', size=52)]),
        _label('SpeedLabel', 'km/h', (0.5, 0), (16, 50), (100, 90), 24, 'MiddleLeft'),
        sk.obj('Gear', [_rect((0.5, 0), (0.5, 0), (110, 40), (170, 110)), _text('D', 44, '#ffdc00')],
               [icon('gear', '#ffdc00', x=68)]),
        sk.obj('DriveHud', [sk.comp('DriveHud', {'stop': hud + '/Stop', 'speed': hud + '/Speed', 'gear': hud + '/Gear',
                                                 'gold': hud + '/Gold'})]),
        _guide(base),
        _controls(base),
        sk.obj('CameraButton', [_rect((1, 1), (1, 1), (-130, -200), (-20, -120)), sk.comp('Image', {'color': sk.colour('#2c3e50c0')}),
                                sk.comp('Button', {'onClick': [{'target': camera, 'component': 'CameraSwitch', 'method': 'Next'}]})],
               [sk.obj('Label', _fill('CAM', 24))]),
    ]


def hud_components(base):
    return [sk.comp('PauseControl', {'loader': 'Flow', 'pauseButton': base + '/HUD/Pause',
                                     'pausePanel': base + '/HUD/PausePanel', 'results': base + '/Result'})]


def bay_marks(length, width):
    """Children of a stop's area (its local X runs along the bus): the centre line the bus should
    straddle and the outline of a bus standing right in the middle."""
    y = 0.04
    half_l, half_w = BUS_LENGTH / 2.0, BUS_WIDTH / 2.0
    paint = '#ffffff'
    return [
        sk.obj('CentreLine', sk.shape('Plane', (length, 0, LINE), '#ffdc00', 'bay centre line'), position=(0, y, 0)),
        sk.obj('Outline', children=[
            sk.obj('Front', sk.shape('Plane', (LINE, 0, BUS_WIDTH), paint, 'bay outline'), position=(half_l, y, 0)),
            sk.obj('Back', sk.shape('Plane', (LINE, 0, BUS_WIDTH), paint, 'bay outline'), position=(-half_l, y, 0)),
            sk.obj('Kerb', sk.shape('Plane', (BUS_LENGTH, 0, LINE), paint, 'bay outline'), position=(0, y, -half_w)),
            sk.obj('Road', sk.shape('Plane', (BUS_LENGTH, 0, LINE), paint, 'bay outline'), position=(0, y, half_w)),
        ]),
    ]


def arrow_shape():
    """The arrow to the next stop, pointing along its +Z: a shaft and a two-bar head."""
    colour = '#ffdc00'
    return [
        sk.obj('Shaft', sk.shape('Box', (0.35, 0.25, 1.6), colour, 'arrow'), position=(0, 0, -0.5)),
        sk.obj('HeadLeft', sk.shape('Box', (0.35, 0.25, 1.3), colour, 'arrow'), position=(-0.38, 0, 0.55), rotation=(0, 40, 0)),
        sk.obj('HeadRight', sk.shape('Box', (0.35, 0.25, 1.3), colour, 'arrow'), position=(0.38, 0, 0.55), rotation=(0, -40, 0)),
    ]


def camera_components(base):
    return [sk.comp('CameraSwitch', {'orbit': base + '/CameraRig'}), sk.comp('ArrowAboveBus')]


def camera_rig(base, lv):
    """The orbit view's rig: Camera_movement (off until the camera switch picks the orbit view)
    and its pivot. The switch keeps the rig on the bus."""
    x, z = lv['start']['at']
    return sk.obj('CameraRig', [sk.comp('Camera_movement', {
        'player_cam': base + '/Camera', 'center_point': base + '/CameraRig/Pivot', 'distance': 16, 'max_height': 14,
        'min_height': 2, 'orbiting_speed': 60, 'vertical_speed': 4, 'height': 6}, on=False)],
        [sk.obj('Pivot', rotation=(0, lv['start']['heading'], 0))], position=(x, 0, z))
