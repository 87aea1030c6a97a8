"""The garage of the main menu: the showroom stage in the 3D world and the garage screen's
controls, made from the bus table (tools/buses/buses.json, through the bus tool's modules) so that
the bars, the paint swatches and the templates have one source.

Object paths for scenarios:
    Stage               Marketing (the garage: it runs from the start of the menu scene)
      Platform          the turning platform (Rotator); the shown bus stands on it
      Floor             the showroom floor
    Canvas/Garage/Showroom
      Names/<bus>       IfCarIs: the shown bus's name
      Stats             Speed, Acc, Control: Caption, Track/Bars (speedBars, accBars, controlBars):
                        one child per bus named as the bus, the fill of its bar (the speed's with Kmh)
      MaterialPanel/<bus>/colors/Color<i>, .../textures/Texture<i>   SelectColor(i), SelectTexture(i);
                        each with its marks (SwatchMarks): Worn (on the showroom bus now), Owned
                        (a tick), InUse (the current bus's look)
      MaterialPanel/<bus>/colors/Close, .../textures/Close   shut the panel, the bus back in its own
                        look (PaintPanelClose)
      BackBus, NextBus  browse the catalogue
      ListEnds/First/Dim, ListEnds/Last/Dim   dim the arrow that has no bus beyond it (IfCarIs)
      Owned             shows through while the price box is hidden (the shown bus or look is owned)
      PriceBox          Price (PriceText), GoldIcon, PearlIcon
      Action            InUse under Buy, Select and SpecialCarText: "In use" shows through when
                        none of them is up
      ChangeColor, ChangeTexture   open the panel on the paints or the liveries
      Balance           GoldText, TGoldText with their marks (balance_parts.py)
      Videos            GoldVideo (10000 gold), PearlVideo (60 pearls), Gift (InitGift)
      NoMoney           the not-enough-money notice, Close
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'buses'))
import scenekit as sk  # noqa: E402
import make_menu as m  # noqa: E402 (the menu tool's builders; imported lazily by it)
import make_buses  # noqa: E402
import ratings  # noqa: E402
import balance_parts  # noqa: E402

STAGE = 'Stage'
MARKETING = {'target': STAGE, 'component': 'Marketing'}
PLATFORM_AT = (0, -0.8, 8.5)     # m, the platform's centre on the floor, in front of the menu camera: far enough
                               # that the longest bus, turning, stays between the < > arrows
PLATFORM_TOP = 0.3             # m, where the buses' wheels stand
PLATFORM_TURN = 18             # degrees per second
CAMERA_TILT = (13, 0, 0)       # degrees: the menu camera looks down onto the platform


class GarageError(Exception):
    pass


def garage_table(catalogue):
    """The bus table's rows in catalogue order, checked against the compiled catalogue."""
    table, buses = ratings.table()
    names = [b['name'] for b in buses]
    if names != list(catalogue['buses']):
        raise GarageError('%s: the buses must be the catalogue\'s %s in its order, the table has %s'
                          % (make_buses.TABLE, catalogue['buses'], names))
    return table, buses


def stage(base):
    """The showroom in the 3D world: the garage component (its controls are under `base`), a floor
    and the turning platform the shown bus rides."""
    x, y, z = PLATFORM_AT
    return sk.obj(STAGE, [marketing(base)], [
        sk.obj('Floor', sk.shape('Cylinder', (60, 0.1, 60), '#3a4048', 'showroom floor'), position=(x, y - 0.05, z)),
        sk.obj('Platform', [sk.comp('Rotator', {'rotataionSpeed': PLATFORM_TURN, 'rotationAxis': sk.vec(0, 1, 0)})], [
            sk.obj('Disc', sk.shape('Cylinder', (14, PLATFORM_TOP, 14), '#8a96a3', 'platform'), position=(0, PLATFORM_TOP / 2, 0)),
            sk.obj('Ring', sk.shape('Cylinder', (14.5, PLATFORM_TOP * 0.6, 14.5), '#ffb000', 'platform ring'),
                   position=(0, PLATFORM_TOP * 0.3, 0)),
        ], position=(x, y, z)),
    ])


def marketing(base):
    """The garage component with its fields bound to the screen's objects."""
    return sk.comp('Marketing', {
        'Platform': STAGE + '/Platform',
        'SelectButton': base + '/Action/Select',
        'BuyButton': base + '/Action/Buy',
        'SpecialCarText': base + '/Action/SpecialCarText',
        'ChangeColor': base + '/ChangeColor',
        'ChangeTexture': base + '/ChangeTexture',
        'GoldIcon': base + '/PriceBox/GoldIcon',
        'PearlIcon': base + '/PriceBox/PearlIcon',
        'nomoney': base + '/NoMoney',
        'speedBars': base + '/Stats/Speed/Track/Bars',
        'accBars': base + '/Stats/Acc/Track/Bars',
        'controlBars': base + '/Stats/Control/Track/Bars',
        'GoldText': base + '/Balance/GoldText',
        'TGoldText': base + '/Balance/TGoldText',
        'PriceText': base + '/PriceBox/Price',
        'MaterialPanel': base + '/MaterialPanel',
        'offset': sk.vec(0, PLATFORM_TOP, 0),
    })


# ---- the screen ---------------------------------------------------------------------------------

# The names a player reads. The catalogue's names are stored keys and resource names and stay as
# they are; on screen every bus goes by a name of this studio's own, taken from its looks.
DISPLAY_NAMES = {
    'subaru': 'Sunny Hopper',
    'golf': 'Town Shuttle',
    'opel': 'Red Line',
    'audi hatchbag': 'Blue Commuter',
    'mini': 'Little Green',
    'audi sedan': 'Metro Grey',
    'bmw_2': 'Harbour Express',
    'camaro': 'Orange Dash',
    'range rover': 'Hill Climber',
    'lambo': 'Hornet',
    'ferrari': 'Scarlet Sprint',
    'bugatti': 'Blue Comet',
    'lambo modifiye': 'Lime Tuner',
    'jeep': 'Safari',
    'lambo apocalyptic': 'Wasteland',
    'dodge': 'Crimson Coach',
    'camaro_modifiyeli': 'Purple Custom',
    'corvette': 'Grand Tourer',
    'audi_yeni': 'Gold Liner',
}


def display_name(bus):
    """The name a player reads for the catalogue's bus `bus`."""
    if bus not in DISPLAY_NAMES:
        raise SystemExit(f"tools/menu/garage_parts.py: bus \"{bus}\" of the bus table has no display name in DISPLAY_NAMES")
    return DISPLAY_NAMES[bus]


def language_rows(buses):
    """Rows the language table needs for the garage: the bus names read the same in every language."""
    return [display_name(b['name']) for b in buses]


TRACK = ((0.05, 0.15), (0.75, 0.45))  # where a row's bar lies in the row


def stats(t, buses):
    """Three rows of bars. Each row's frame (caption, track) stays; its Bars group (speedBars,
    accBars, controlBars) holds one child per bus named as the bus and nothing else, each the fill
    of that bus's bar, since UpdateUI hides every child but the shown bus's and the paint panel
    hides the groups (the panel then covers the frames)."""
    c = t['colours']
    rated = ratings.bars(buses)
    rows = []
    for k, (name, caption, key) in enumerate((('Speed', 'Speed', 'speed'), ('Acc', 'Acceleration', 'acc'),
                                              ('Control', 'Handling', 'handling'))):
        fills = []
        for b in buses:
            r = rated[b['name']]
            kmh = [sk.obj('Kmh', [m.rect((1.03, 0), (1.3, 1)), m.text(str(r['topKmh']), 22, c['accent'], 'MiddleLeft')])] \
                if key == 'speed' else []
            fills.append(sk.obj(b['name'], [m.fill(), sk.comp('Image', {'color': sk.colour(c['accent']),
                                                                        'fillAmount': sk.num(r[key]), 'raycastTarget': False})], kmh))
        frame = [sk.obj('Caption', [m.rect((0.05, 0.5), (0.95, 1)), m.text(caption, 22, '#ffffff', 'MiddleLeft')]),
                 sk.obj('Track', [m.rect(*TRACK), m.image('#00000080', raycast=False)], [sk.obj('Bars', [m.fill()], fills)])]
        if key == 'speed':
            frame.insert(1, sk.obj('Unit', [m.rect((0.6, 0.5), (0.97, 1)), m.text('km/h', 18, '#c0c8d0', 'MiddleRight')]))
        rows.append(sk.obj(name, [m.rect((0, (2 - k) / 3.0), (1, (3 - k) / 3.0), (0, 3), (0, -3)),
                                  m.image(c['panel'], raycast=False)], frame))
    return sk.obj('Stats', [stats_place()], rows)


def stats_place():
    """The left column that the bars and the paint panel share."""
    return m.box(170, -300, 280, 270, (0, 1))


SWATCH = 52
GAP = 16       # room between swatches for the marks round them
COLUMNS = 4
FRAME = 3      # width of the frame round the swatch the showroom bus wears


def swatch_place(i):
    row, col = divmod(i, COLUMNS)
    x = -((COLUMNS - 1) * (SWATCH + GAP)) / 2.0 + col * (SWATCH + GAP)
    return m.box(x, 45 - row * (SWATCH + GAP), SWATCH, SWATCH)


def livery_sketch(texture):
    """A swatch's picture of a livery, from rectangles: the UI draws plain colours only."""
    def r(x0, y0, x1, y1, col):
        return sk.obj('Mark', [m.rect((x0, y0), (x1, y1)), m.image(col, raycast=False)])
    if texture == 'bus_stripes':
        return [r(0, 0.30, 1, 0.42, '#1a4dbf'), r(0, 0.50, 1, 0.58, '#f2b31a')]
    if texture == 'bus_flames':
        return [r(0, 0, 1, 0.22, '#ffd92a'), r(0.1, 0.22, 0.9, 0.42, '#ff7a1a')]
    if texture == 'bus_city':
        return [r(0.08, 0, 0.42, 0.45, '#2e3859'), r(0.55, 0, 0.9, 0.32, '#2e3859')]
    return []


def swatch_marks(t, path, bus, texture, i):
    """A swatch's marks (SwatchMarks): Worn, a white frame while the showroom bus wears this look;
    Owned, a tick in the top corner while the player owns it; InUse, the accent bar under it while
    it is the look the current bus drives in (as a tab's bar marks the open page)."""
    c = t['colours']
    f = -2 - FRAME
    worn = sk.obj('Worn', [m.rect((0, 0), (1, 1), (f, f), (-f, -f)),
                           sk.comp('Image', {'sprite': 'frame', 'color': sk.colour('#ffffff'), 'raycastTarget': False})],
                  active=False)
    owned = sk.obj('Owned', [m.rect((1, 1), (1, 1), (-20, -20), (-2, -2)), m.image('#1e8449', raycast=False)], [
        sk.obj('Tick', [m.rect((0, 0), (1, 1), (1, 1), (-1, -1)),
                        sk.comp('Image', {'sprite': 'tick', 'color': sk.colour('#ffffff'), 'raycastTarget': False})])],
        active=False)
    in_use = sk.obj('InUse', [m.rect((0, 0), (1, 0), (4, f - 5), (-4, f - 1)), m.image(c['accent'], raycast=False)], active=False)
    comp = sk.comp('SwatchMarks', {'marketing': STAGE, 'car': bus, 'isTexture': texture, 'index': i,
                                   'worn': path + '/Worn', 'owned': path + '/Owned', 'inUse': path + '/InUse'})
    return comp, [worn, owned, in_use]


def close_button(t, path):
    """In each list rather than beside them: the garage shows only the list that is open."""
    return m.button('Close', 'Close', m.box(0, -100, 140, 44), [{'target': path, 'component': 'PaintPanelClose', 'method': 'Close'}],
                    t['colours']['quiet'], 22, extra=[sk.comp('PaintPanelClose', {'marketing': STAGE})])


def material_panel(t, table, buses, base):
    """One group per bus named as the bus, with "colors" and "textures" holding a swatch per entry
    of that bus's lists, each calling SelectColor(i) or SelectTexture(i), and Close (PaintPanelClose:
    the panel shuts and the bus is shown in its own look again)."""
    c = t['colours']
    groups = []
    for b in buses:
        colours, textures = make_buses.paint_list(table, b)
        group = base + '/MaterialPanel/' + b['name']

        def swatch(name, i, mat, texture, method, sketch):
            marks, children = swatch_marks(t, '%s/%s/%s' % (group, 'textures' if texture else 'colors', name), b['name'], texture, i)
            return sk.obj(name, [swatch_place(i), sk.comp('Image', {'color': mat['color']}),
                                 sk.comp('Button', {'onClick': [dict(MARKETING, method=method, arg=i)]}), marks], sketch + children)
        paints = [swatch('Color%d' % i, i, mat, False, 'SelectColor', []) for i, mat in enumerate(colours)]
        liveries = [swatch('Texture%d' % i, i, mat, True, 'SelectTexture', livery_sketch(mat.get('texture')))
                    for i, mat in enumerate(textures)]
        groups.append(sk.obj(b['name'], [m.fill()], [
            sk.obj('colors', [m.fill()], [sk.obj('Caption', [m.box(0, 105, 280, 36, (0.5, 0.5)), m.text('Paint', 24, c['title'])])]
                   + paints + [close_button(t, group + '/colors/Close')], active=False),
            sk.obj('textures', [m.fill()], [sk.obj('Caption', [m.box(0, 105, 280, 36, (0.5, 0.5)), m.text('Livery', 24, c['title'])])]
                   + liveries + [close_button(t, group + '/textures/Close')], active=False),
        ], active=False))
    # Opaque: it lies over the bars' frames while it is open.
    return sk.obj('MaterialPanel', [stats_place(), m.image('#0d1626', raycast=False)], groups,
                  active=False)


def names(buses, base):
    return sk.obj('Names', [m.box(0, -118, 700, 50, (0.5, 1))], [
        sk.obj(b['name'], [m.fill(), sk.comp('IfCarIs', {'marketing': STAGE, 'car': b['name']})],
               [sk.obj('Name', [m.fill(), m.text(display_name(b['name']), 40, '#ffffff')], active=False)])
        for b in buses])


def list_ends(buses):
    """The list does not wrap: on the first bus the < arrow is dimmed, on the last the > one."""
    def end(name, car, cx):
        return sk.obj(name, [m.fill(), sk.comp('IfCarIs', {'marketing': STAGE, 'car': car})],
                      [sk.obj('Dim', [m.box(cx, 40, 60, 110), m.image('#0d1626b0', raycast=False)], active=False)])
    return sk.obj('ListEnds', [m.fill()], [end('First', buses[0]['name'], -295), end('Last', buses[-1]['name'], 295)])


PEARL = balance_parts.PEARL


def price_box(t):
    """The price with its currency symbols; "Owned" lies under it and shows while it is hidden."""
    c = t['colours']
    return [
        sk.obj('Owned', [m.box(0, 190, 280, 56, (0.5, 0)), m.image('#0d1626c0', raycast=False), m.text('Owned', 30, '#9be79b')]),
        sk.obj('PriceBox', [m.box(0, 190, 280, 56, (0.5, 0)), m.image('#0d1626')], [
            sk.obj('GoldIcon', [m.box(34, 0, 26, 26, (0, 0.5)), m.image(c['accent'], raycast=False)]),
            sk.obj('PearlIcon', [m.box(34, 0, 24, 24, (0, 0.5)), m.image(PEARL, raycast=False)], active=False),
            sk.obj('Price', [m.rect((0.2, 0), (1, 1)), m.text('', 32, '#ffffff')]),
        ], active=False),
    ]


def action(t):
    """Buy, Select and the special notice share one place; "In use" lies under them all."""
    c = t['colours']
    slot = m.fill()
    return sk.obj('Action', [m.box(0, 120, 280, 64, (0.5, 0))], [
        sk.obj('InUse', [slot, m.image('#0d1626c0', raycast=False), m.text('In use', 28, '#9be79b')]),
        m.button('Buy', 'Buy', slot, [dict(MARKETING, method='Buy')], c['accent'], 30, extra=()),
        m.button('Select', 'Select', slot, [dict(MARKETING, method='Select')], c['free'], 30),
        # Up to the price box's top too: the garage leaves that box up, empty, for such a bus.
        sk.obj('SpecialCarText', [m.rect((0, 0), (1, 1), (0, 0), (0, 62)), m.image('#0d1626')], [
            sk.obj('Text', [m.fill(), m.text('A daily reward, not for sale', 24, '#ffd27f')])], active=False),
    ])


def videos(t):
    c = t['colours']
    return sk.obj('Videos', [m.box(-160, -220, 260, 250, (1, 1))], [
        m.button('GoldVideo', None, m.box(0, 85, 250, 66), [dict(MARKETING, method='AddCoinGameVideo')], c['free'], children=[
            sk.obj('Caption', [m.rect((0.05, 0.5), (0.95, 1)), m.text('Watch video', 22)]),
            sk.obj('Amount', [m.rect((0.05, 0), (0.95, 0.5)), m.text('+10,000', 24, c['accent'])])]),
        m.button('PearlVideo', None, m.box(0, 5, 250, 66), [dict(MARKETING, method='AddGoldGameVideo')], c['free'], children=[
            sk.obj('Caption', [m.rect((0.05, 0.5), (0.95, 1)), m.text('Watch video', 22)]),
            sk.obj('Amount', [m.rect((0.05, 0), (0.95, 0.5)), m.text('+60', 24, PEARL)])]),
        m.button('Gift', 'Open gift', m.box(0, -75, 250, 56), [dict(MARKETING, method='InitGift')], c['button'], 26),
    ])


def no_money(t, base):
    c = t['colours']
    return sk.obj('NoMoney', [m.box(0, 0, 520, 190), m.image(c['notice'])], [
        sk.obj('Text', [m.rect((0, 0.45), (1, 1)), m.text('Not enough money', 32)]),
        m.button('Close', 'Close', m.rect((0.3, 0.1), (0.7, 0.4)), [m.show(base + '/NoMoney', False)], c['quiet'], 24),
    ], active=False)


def showroom(t, catalogue, base):
    """The garage screen's content (Canvas/Garage/Showroom); the middle stays clear so the turning
    bus shows through."""
    c = t['colours']
    table, buses = garage_table(catalogue)
    return sk.obj('Showroom', [m.fill()], [
        names(buses, base),
        stats(t, buses),
        material_panel(t, table, buses, base),
        m.button('BackBus', '<', m.box(-295, 40, 60, 110), [dict(MARKETING, method='BackBus')], c['quiet'], 48),
        m.button('NextBus', '>', m.box(295, 40, 60, 110), [dict(MARKETING, method='NextBus')], c['quiet'], 48),
        list_ends(buses),
    ] + price_box(t) + [
        action(t),
        # Each list's control hides itself while its list is open and brings the other one back, so
        # the player can switch between the paints and the liveries.
        m.button('ChangeColor', 'Paint', m.box(-170, 190, 140, 56, (1, 0)),
                 [dict(MARKETING, method='ShowColors'), m.show(base + '/ChangeTexture')], c['button'], 24),
        m.button('ChangeTexture', 'Livery', m.box(-170, 120, 140, 56, (1, 0)),
                 [dict(MARKETING, method='ShowTextures'), m.show(base + '/ChangeColor')], c['button'], 24),
        balance_parts.balance(m, t, base + '/Balance'),
        videos(t),
        no_money(t, base),
    ])
