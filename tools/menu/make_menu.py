#!/usr/bin/env python3
"""Generates the main menu scene "0-MENU" (assets/scenes/menu.json) from its table
(tools/menu/menu.json) and the compiled catalogue of levels and buses.

    tools/menu/make_menu.py --catalogue PROGRAM            write the scene
    tools/menu/make_menu.py --catalogue PROGRAM --check    exit 1 if the checked-in scene differs

PROGRAM is the menu_catalogue program of a build (build/<dir>/tools/menu/menu_catalogue), which
prints the catalogue's levels, buses and quality presets: the level buttons are made from the
same list the game unlocks levels by. Without --catalogue the newest build's program is used.

What the scene holds (object paths for scenarios):
    Main Camera         Camera, Animator (IsMainMenuOpen, IsGarajOpen, IsLevelOpen), Menu
    Flow                LevelLoader, ApplicationKit, DBManager, Dil
    Stage               Marketing, Platform, Floor: the garage's showroom (see garage_parts.py)
    Canvas              Canvas (off until the first-run screen is closed), MenuController
      Backdrop          slides behind the screens as the camera's flags change (MenuGlide)
      MainMenu          Play, Garage, Options, Quiz, More (the side panel), ses (open / off), Quit,
                        CornerGivesWay (More and Gift away while the options are open),
                        Balance (BalanceDisplay: GoldText, TGoldText; see balance_parts.py)
      Garage            Back, Showroom (the garage's controls: see garage_parts.py)
      LevelMenu         LevelMenuController; Tabs/<page> (Open: marks the page shown), Pages/<page>/<level> (LevelLock, Image,
                        Label), Pages/FreeMode/OfferSlot/Offer (FunMapSeller, Buy, NoMoney/Close; shown
                        while the last free-roam map is shut), Back, Balance
      Options           OptionsMenuController; <page>Tab (Open: marks the page shown), Graphics/Quality<i>/Mark, Languages/Lang<i>,
                        General/ses, General/FrameRate/Cap<i>, Driving/Sensor, Driving/Control<i>, Close
      SidePanel         PanelController; Buttons/..., OptionsPage, AboutPage, FreeGoldPage, Gold
      Daily             DailyRewardSystem; Days/Day1..Day5 (shown when a reward was paid at start)
      MainMenu/Gift     WarningGift, the one-time gold gift
      Quiz              the theory test (TestSystem on Questions; see quiz_parts.py)
    Gift                GiftManager; GiftPanel/Window/{Box, Bar, Tap, Reward, Close}
    FirstRun/Screen     FirstScreenController; Start (closes it and opens level "1")
    Loading/Screen      the LevelLoader's loading screen with Bar and Percent
Each screen is made by one function below; add to a screen there.
"""
import glob
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'levels'))
import scenekit as sk  # noqa: E402
import names as level_names  # noqa: E402
sys.path.insert(0, HERE)  # the menu's own modules before the level tool's namesakes
import rewards_parts  # noqa: E402
import garage_parts  # noqa: E402
import quiz_parts  # noqa: E402
import touch_parts  # noqa: E402
import looks_parts  # noqa: E402
import balance_parts  # noqa: E402
import tabs_parts  # noqa: E402
import menu_parts  # noqa: E402 (the level tool's: the loading bar both scenes show)

ROOT = sk.repo_root()
TABLE = os.path.join(HERE, 'menu.json')
SCENE = os.path.join(ROOT, 'assets', 'scenes', 'menu.json')
LANGUAGES = os.path.join(ROOT, 'assets', 'lang', 'languages.txt')

CANVAS = 'Canvas'
MENU = {'target': CANVAS, 'component': 'MenuController'}
FLOW = 'Flow'
GARAGE = CANVAS + '/Garage/Showroom'


class TableError(Exception):
    pass


# ---- small builders ------------------------------------------------------------------------

def rect(anchor_min, anchor_max, offset_min=(0, 0), offset_max=(0, 0)):
    return sk.comp('RectTransform', {'anchorMin': sk.vec(*anchor_min), 'anchorMax': sk.vec(*anchor_max),
                                     'offsetMin': sk.vec(*offset_min), 'offsetMax': sk.vec(*offset_max)})


def fill():
    return rect((0, 0), (1, 1))


def box(cx, cy, w, h, anchor=(0.5, 0.5)):
    """A w x h rectangle centred (cx, cy) canvas units from the anchor point."""
    return rect(anchor, anchor, (cx - w / 2, cy - h / 2), (cx + w / 2, cy + h / 2))


def image(colour, raycast=None):
    f = {'color': sk.colour(colour)}
    if raycast is not None:
        f['raycastTarget'] = raycast
    return sk.comp('Image', f)


def text(value, size=28, colour='#ffffff', align='MiddleCenter'):
    return sk.comp('Text', {'text': value, 'fontSize': size, 'color': sk.colour(colour), 'alignment': align})


def label(value, size=28, name='Label', colour='#ffffff'):
    return sk.obj(name, [fill(), text(value, size, colour)])


def call(target, component, method, arg=None):
    a = {'target': target, 'component': component, 'method': method}
    if arg is not None:
        a['arg'] = arg
    return a


def show(path, on=True):
    return {'target': path, 'activate': on}


def button(name, caption, place, actions, colour, size=28, children=(), extra=()):
    kids = ([label(caption, size)] if caption else []) + list(children)
    return sk.obj(name, [place, image(colour), sk.comp('Button', {'onClick': actions})] + list(extra), kids)


def panel(name, place, colour, children, active=True, extra=()):
    return sk.obj(name, [place, image(colour)] + list(extra), children, active=None if active else False)


def sound_button(name, path, component, place, c):
    """The sound button: its child "open" shows that sound is on, "off" that it is off, whichever
    button changed it (SoundIcons)."""
    return button(name, '', place, [call(path.rsplit('/', 1)[0] if component == 'OptionsMenuController' else CANVAS,
                                          component, 'ToogleMute')], c['quiet'], extra=[sk.comp('SoundIcons')], children=[
        sk.obj('open', [fill(), image('#2e8b57', raycast=False)], [label('Sound', 24)]),
        sk.obj('off', [fill(), image('#7f8c8d', raycast=False)], [
            label('Sound', 24),
            sk.obj('Cross', [rect((0.1, 0.45), (0.9, 0.55)), image('#c0392b', raycast=False)])], active=False),
    ])


def glide(animator_path, poses, seconds, enter=None):
    f = {'animator': animator_path, 'seconds': sk.num(seconds),
         'poses': [{'state': s, 'position': sk.vec(*p), 'alpha': sk.num(a)} for s, p, a in poses]}
    if enter is not None:
        f.update({'enter': True, 'enterFrom': sk.vec(*enter), 'enterAlpha': 0})
    return sk.comp('MenuGlide', f)


# ---- the scene's parts, one function each -------------------------------------------------------

STATES = [('Main', 'IsMainMenuOpen'), ('Garage', 'IsGarajOpen'), ('Levels', 'IsLevelOpen')]


def camera():
    """The menu camera: its Animator's three flags select the transition the Backdrop plays."""
    return sk.obj('Main Camera', [
        sk.comp('Camera'),
        sk.comp('AudioListener'),
        sk.comp('Animator', {'controller': 'MainMenu',
                             'parameters': [{'name': p} for _, p in STATES],
                             'states': [{'name': s, 'param': p} for s, p in STATES],
                             'defaultState': 'Closed'}),
        sk.comp('Menu'),
    ], position=(0, 5, -10), rotation=garage_parts.CAMERA_TILT)


def flow(t):
    return sk.obj(FLOW, [
        sk.comp('LevelLoader', {'LoadingScreen': 'Loading/Screen', 'percent': 'Loading/Screen/Percent',
                                'loadingBar': 'Loading/Screen/Bar'}),
        sk.comp('ApplicationKit'),
        sk.comp('DBManager', dict(t['gifts'])),
        sk.comp('Dil', {'csvFile': 'Languages'}),
    ])


def backdrop(t):
    """Three coloured panels side by side; the strip slides so that the screen being opened has its
    panel behind it, and fades out while no screen is chosen."""
    c = t['colours']
    panels = [sk.obj(name, [rect((i / 3, 0), ((i + 1) / 3, 1)), image(col, raycast=False)])
              for i, (name, col) in enumerate(zip(('Main', 'Garage', 'Levels'), c['backdrop']))]
    poses = [(s, (-1280 * i, 0), 1) for i, (s, _) in enumerate(STATES)] + [('Closed', (0, 0), 0.4)]
    return sk.obj('Backdrop', [rect((0, 0), (3, 1)), glide('Main Camera', poses, t['glideSeconds'])], panels)


def screen(name, t, children):
    """A screen of the main menu: hidden until the MenuController shows it, then slid in."""
    return sk.obj(name, [fill(), glide('Main Camera', [], t['glideSeconds'], enter=(0, -120))],
                  children, active=False)


def main_menu(t):
    c = t['colours']
    col = lambda i: box(0, 150 - i * 82, 360, 66)  # noqa: E731
    return screen('MainMenu', t, [
        # Below the corner buttons' row, and small enough that a long translation clears them.
        sk.obj('Title', [box(0, 238, 900, 80, (0.5, 0.5)), text('Bus Driving', 52, c['title'])]),
        button('Play', 'Play', col(0), [call(CANVAS, 'MenuController', 'OpenLevelMenu')], c['accent'], 34),
        button('Garage', 'Garage', col(1), [call(CANVAS, 'MenuController', 'OpenGarajMenu')], c['button']),
        button('Options', 'Options', col(2), [show(CANVAS + '/Options')], c['button']),
        button('Quiz', 'Theory test', col(3), [show(CANVAS + '/Quiz')], c['button']),
        button('Quit', 'Quit', col(4), [call(CANVAS, 'MenuController', 'Exit')], c['quiet']),
        button('More', 'More', box(110, -60, 180, 60, (0, 1)),
               [show(CANVAS + '/SidePanel'), call(CANVAS + '/SidePanel', 'PanelController', 'UpdateGoldText')], c['quiet']),
        balance_parts.balance(sys.modules[__name__], t, balance_parts.MAIN_MENU),
        sound_button('ses', CANVAS + '/MainMenu/ses', 'MenuController', balance_parts.sound_place(sys.modules[__name__]), c),
        rewards_parts.gift_button(c['accent']),
        tabs_parts.give_way(sys.modules[__name__], 'CornerGivesWay', [CANVAS + '/MainMenu/More', CANVAS + '/MainMenu/Gift'], [CANVAS + '/Options']),
    ])


def garage(t, catalogue):
    """The garage screen: its Back control (the showroom returns to the current bus) and the
    Showroom that tools/menu/garage_parts.py fills."""
    c = t['colours']
    return screen('Garage', t, [
        sk.obj('Title', [box(0, -50, 600, 70, (0.5, 1)), text('Garage', 48, c['title'])]),
        garage_parts.showroom(t, catalogue, GARAGE),
        button('Back', 'Back', box(100, 50, 160, 60, (0, 0)),
               [dict(garage_parts.MARKETING, method='Back'), call(CANVAS, 'MenuController', 'ReturnMainMenu')], c['quiet']),
    ])


def level_button(path, name, caption, size, c):
    """One level button: LevelLock on the button; "Image" its lock picture."""
    return button(name, None, sk.comp('RectTransform', {}), [call(path, 'LevelLock', 'Click')], c['button'], children=[
        # The caption keeps below the lock, which sits in the top right corner.
        sk.obj('Label', [rect((0.03, 0), (0.97, 0.74)), text(caption, size)]),
        sk.obj('Image', [fill(), image(c['lock'], raycast=False)], [
            sk.obj('Shackle', [rect((0.83, 0.84), (0.93, 0.95)), image('#bdc3c7', raycast=False)]),
            sk.obj('Body', [rect((0.8, 0.7), (0.96, 0.86)), image('#ecf0f1', raycast=False)]),
        ]),
    ], extra=[sk.comp('LevelLock', {'level': name, 'theLock': path + '/Image'})])


def grid_place(i, g, top=200):
    cols = g['columns']
    w, h = g['button']
    gx, gy = g['gap']
    row, colm = divmod(i, cols)
    x0 = -(cols * w + (cols - 1) * gx) / 2 + w / 2
    return box(x0 + colm * (w + gx), top - row * (h + gy), w, h)


def place(o, component):
    o['components'][0] = component
    return o


def level_menu(t, levels):
    c = t['colours']
    base = CANVAS + '/LevelMenu'
    numbered = [lv['name'] for lv in levels if not lv['freeRoam']]
    free = [lv['name'] for lv in levels if lv['freeRoam']]
    pages, tabs, buttons = [], [], {}
    covered = []
    tab_w = 200
    page_names = [p['name'] for p in t['levelPages']] + ['FreeMode']
    for k, p in enumerate(t['levelPages']):
        first, last = p['levels']
        names = [str(n) for n in range(first, last + 1)]
        for n in names:
            if n not in numbered:
                raise TableError('%s: page %s lists level %s, which the catalogue does not have' % (TABLE, p['name'], n))
        covered += names
        path = base + '/Pages/' + p['name']
        kids = []
        for i, n in enumerate(names):
            kids.append(place(level_button(path + '/' + n, n, '%s %s' % (t['levelLabel']['numbered'], n), 24, c),
                              grid_place(i, t['grid'])))
            buttons[n] = path + '/' + n
        pages.append(sk.obj(p['name'], [fill()], kids, active=None if k == 0 else False))
    if covered != numbered:
        raise TableError('%s: the pages must hold the numbered levels %s..%s in order, each once'
                         % (TABLE, numbered[0], numbered[-1]))
    path = base + '/Pages/FreeMode'
    map_names = level_names.table_names()
    kids = []
    for i, n in enumerate(free):
        # A map is shown by its district's name (from the level table), a language key.
        caption = map_names.get(n) or '%s %d' % (t['levelLabel']['free'], i + 1)
        kids.append(place(level_button(path + '/' + n, n, caption, 20, c), grid_place(i, t['freeGrid'], top=190)))
        buttons[n] = path + '/' + n
    # The offer is up while the last free-roam map is still shut.
    kids.append(sk.obj('OfferSlot', [fill(), sk.comp('IfHasLevel', {'hasNot': True, 'level': free[-1]})],
                       [fun_map_offer(t, path + '/OfferSlot/Offer')]))
    pages.append(sk.obj('FreeMode', [fill()], kids, active=False))
    methods = ['ShowMissions', 'ShowMissions2', 'ShowMissions3', 'ShowFreemode']
    captions = [p['tab'] for p in t['levelPages']] + ['Free roam']
    for k, (name, method, caption) in enumerate(zip(page_names, methods, captions)):
        x = (k - 1.5) * (tab_w + 14)
        tabs.append(tabs_parts.marked(sys.modules[__name__], button(name, caption, box(x, -110, tab_w, 52, (0.5, 1)),
                                                                    [call(base, 'LevelMenuController', method)], c['quiet'], 22),
                                      base + '/Tabs/' + name, base + '/Pages/' + name, c['accent']))
    tabs_parts.also_hide(sys.modules[__name__], tabs[1:3], base + '/Pages/FreeMode')
    return sk.obj('LevelMenu', [fill(), glide('Main Camera', [], t['glideSeconds'], enter=(0, -120)),
                                sk.comp('LevelMenuController', {
                                    'marketing': garage_parts.STAGE,
                                    'missions': base + '/Pages/Missions', 'missions2': base + '/Pages/Missions2',
                                    'missions3': base + '/Pages/Missions3', 'freemode': base + '/Pages/FreeMode',
                                    'levelButtons': [buttons.get(lv['name']) for lv in levels],
                                    'FreeMapButtons': [], 'levelEngine': None,
                                    'FreeMapBuyingScreen': None, 'FreeMapPriceText': None})], [
        sk.obj('Title', [box(0, -45, 700, 60, (0.5, 1)), text('Choose a level', 40, c['title'])]),
        sk.obj('Tabs', [fill()], tabs),
        sk.obj('Pages', [rect((0, 0), (1, 1), (0, 0), (0, -60))], pages),
        button('Back', 'Back', box(100, 50, 160, 60, (0, 0)), [call(CANVAS, 'MenuController', 'ReturnMainMenu')], c['quiet']),
        balance_parts.balance(sys.modules[__name__], t, balance_parts.LEVEL_MENU),
    ], active=False)


def fun_map_offer(t, path):
    """The free-roam offer: every FunMap level at once for gold, with its not-enough-gold notice."""
    c = t['colours']
    o = t['funMapOffer']
    return sk.obj('Offer', [box(0, -200, 760, 90), image(c['panel']),
                            sk.comp('FunMapSeller', {'nomoney': path + '/NoMoney', 'price': o['price']})], [
        sk.obj('Text', [rect((0, 0), (0.55, 1)), text(o['text'], 24)]),
        sk.obj('Price', [rect((0.55, 0), (0.75, 1)), text('{:,}'.format(o['price']), 28, c['accent'])]),
        button('Buy', 'Buy', rect((0.77, 0.15), (0.98, 0.85)), [call(path, 'FunMapSeller', 'Buy')], c['accent']),
        sk.obj('NoMoney', [box(0, 130, 520, 170), image(c['notice'])], [
            sk.obj('Text', [rect((0, 0.45), (1, 1)), text('Not enough gold', 30)]),
            button('Close', 'Close', rect((0.3, 0.08), (0.7, 0.4)), [show(path + '/NoMoney', False)], c['quiet'], 24),
        ], active=False),
    ])


def tab_page(name, place_, children, active=True):
    return sk.obj(name, [place_], children, active=None if active else False)


def options(t, catalogue, columns):
    c = t['colours']
    base = CANVAS + '/Options'
    opts = {'target': base, 'component': 'OptionsMenuController'}
    left, right = rect((0.03, 0.12), (0.49, 0.8)), rect((0.51, 0.12), (0.97, 0.8))
    # Each with the mark of the level in force (QualityMarks on the page).
    quality = [button('Quality%d' % i, name, box(0, 150 - i * 60, 300, 50), [dict(opts, method='SetQuality', arg=i)],
                      c['button'], 24, children=[sk.obj('Mark', [rect((0.9, 0.3), (0.96, 0.7)), image(c['accent'], raycast=False)],
                                                        active=False)])
               for i, name in enumerate(catalogue['quality'])]
    langs = t['languages']
    if len(langs) != columns:
        raise TableError('%s: "languages" names %d languages, the language table has %d columns' % (TABLE, len(langs), columns))
    # Each with the mark of the language in force (LanguageMarks on the page).
    lang_buttons = [button('Lang%d' % i, name, box(-80 + 160 * (i % 2), 150 - (i // 2) * 62, 150, 52),
                           [call(FLOW, 'Dil', 'SetLang', i)], c['button'], 24, children=[
                               sk.obj('Mark', [rect((0.88, 0.3), (0.95, 0.7)), image(c['accent'], raycast=False)], active=False)])
                    for i, name in enumerate(langs)]
    driving_path = base + '/Driving'
    marks = []
    controls = []
    for i, name in enumerate(t['controlTypes']):
        controls.append(button('Control%d' % i, name, box(0, 10 - i * 60, 300, 50),
                               [call(driving_path, 'DrivingOptions', 'SetControllerType', i)], c['button'], 24, children=[
                                   sk.obj('Mark', [rect((0.9, 0.3), (0.96, 0.7)), image(c['accent'], raycast=False)], active=False)]))
        marks.append(driving_path + '/Control%d/Mark' % i)

    def tab(name, caption, place_, method, page):
        return tabs_parts.marked(sys.modules[__name__], button(name, caption, place_, [dict(opts, method=method)], c['quiet'], 24),
                                 base + '/' + name, base + '/' + page, c['accent'])

    # Clear of the main menu's corner buttons and balance, which stay usable around it.
    return panel('Options', rect((0.13, 0.02), (0.87, 0.87)), c['panel'], [
        sk.obj('Title', [box(0, -35, 500, 56, (0.5, 1)), text('Options', 40, c['title'])]),
        tab('GraphicsTab', 'Graphics', rect((0.03, 0.82), (0.25, 0.9)), 'OpenGraphics', 'Graphics'),
        tab('LanguagesTab', 'Languages', rect((0.27, 0.82), (0.49, 0.9)), 'OpenLanguages', 'Languages'),
        tab('GeneralTab', 'General', rect((0.51, 0.82), (0.73, 0.9)), 'OpenGeneral', 'General'),
        tab('DrivingTab', 'Driving', rect((0.75, 0.82), (0.97, 0.9)), 'OpenDriving', 'Driving'),
        sk.obj('Graphics', [left, sk.comp('QualityMarks', {'marks': [base + '/Graphics/Quality%d/Mark' % i
                                                                     for i in range(len(quality))]})],
               [sk.obj('Caption', [box(0, 190, 300, 40), text('Quality', 26)])] + quality),
        sk.obj('Languages', [left, sk.comp('LanguageMarks', {'marks': [base + '/Languages/Lang%d/Mark' % i for i in range(len(langs))]})],
               [sk.obj('Caption', [box(0, 190, 300, 40), text('Language', 26)])] + lang_buttons, active=False),
        tab_page('General', right, [sk.obj('Caption', [box(0, 190, 300, 40), text('Sound', 26)]),
                                    sound_button('ses', base + '/ses', 'OptionsMenuController', box(0, 140, 160, 60), c)]
                 + looks_parts.frame_rate(sys.modules[__name__], base + '/General', c)),
        sk.obj('Driving', [right, sk.comp('DrivingOptions', {'sensorOn': driving_path + '/Sensor/On',
                                                             'sensorOff': driving_path + '/Sensor/Off',
                                                             'controllerMarks': marks,
                                                             'noTiltNotice': driving_path + '/NoTilt'})], [
            sk.obj('Caption', [box(0, 190, 300, 40), text('Parking sensor', 26)]),
            button('Sensor', None, box(0, 140, 160, 56), [call(driving_path, 'DrivingOptions', 'ToggleSensor')], c['quiet'], children=[
                sk.obj('On', [fill(), image('#2e8b57', raycast=False)], [label('On', 24)]),
                sk.obj('Off', [fill(), image('#7f8c8d', raycast=False)], [label('Off', 24)], active=False)]),
            sk.obj('Controls', [box(0, 75, 300, 40), text('Controls', 26)]),
        ] + controls + [touch_parts.no_tilt_notice(box(0, -175, 440, 40))], active=False),
        button('Close', 'Close', box(0, 40, 200, 56, (0.5, 0)), [show(base, False)], c['quiet'], 24),
    ], active=False, extra=[sk.comp('OptionsMenuController', {
        'graphics': base + '/Graphics', 'languages': base + '/Languages',
        'general': base + '/General', 'driving': base + '/Driving', 'ses': base + '/General/ses'})])


def side_panel(t):
    c = t['colours']
    base = CANVAS + '/SidePanel'
    pc = {'target': base, 'component': 'PanelController'}
    page = lambda name, kids: sk.obj(name, [rect((0.05, 0.12), (0.95, 0.72))], kids, active=False)  # noqa: E731
    # Wide enough to cover the main menu's corner buttons beside the gold gift.
    return panel('SidePanel', rect((0, 0), (0, 1), (0, 0), (460, 0)), c['panel'], [
        sk.obj('GoldIcon', [box(40, -40, 36, 36, (0, 1)), image(c['accent'], raycast=False)]),
        sk.obj('Gold', [box(150, -40, 160, 40, (0, 1)), text('0', 30, c['accent'], 'MiddleLeft')]),
        button('Close', 'Close', box(-70, -40, 120, 48, (1, 1)), [show(base, False)], c['quiet'], 22),
        # Each marked while its page is open (white: the free-gold tab is in the accent colour).
        sk.obj('Buttons', [rect((0.05, 0.74), (0.95, 0.86))], [
            tabs_parts.marked(sys.modules[__name__], button(name, caption, place_, [dict(pc, method=method)], colour, 17),
                              base + '/Buttons/' + name, base + '/' + page_, '#ffffff')
            for name, caption, place_, method, colour, page_ in [
                ('Options', 'Options', rect((0, 0), (0.3, 1)), 'Options', c['button'], 'OptionsPage'),
                ('About', 'About', rect((0.32, 0), (0.6, 1)), 'About', c['button'], 'AboutPage'),
                ('FreeGold', 'Free gold', rect((0.62, 0), (1, 1)), 'FreeGold', c['accent'], 'FreeGoldPage')]]),
        # The side panel lies above the options: it makes way for them.
        page('OptionsPage', [button('OpenOptions', 'Open options', box(0, 0, 260, 60), [show(CANVAS + '/Options'), show(base, False)],
                                    c['button'], 24)]),
        page('AboutPage', [sk.obj('Name', [box(0, 60, 320, 50), text('Bus Driving', 32)]),
                           sk.obj('Maker', [box(0, 0, 320, 50), text('Made by a small studio', 22)])]),
        page('FreeGoldPage', [
            button('Like', 'Like us', box(-60, 110, 200, 56), [dict(pc, method='LikeFacebook')], c['button'], 24),
            sk.obj('LikeGold', [box(110, 110, 110, 56), text('+1000', 26, c['accent'])]),
            button('Vote', 'Rate the game', box(-60, 30, 200, 56), [dict(pc, method='Vote')], c['button'], 22),
            sk.obj('VoteGold', [box(110, 30, 110, 56), text('+1500', 26, c['accent'])]),
            # ShowVideoAds only makes the balance above follow; the garage's gold video is the video.
            button('Video', 'Watch video', box(-60, -50, 200, 56),
                   [dict(garage_parts.MARKETING, method='AddCoinGameVideo'), dict(pc, method='ShowVideoAds')], c['free'], 24),
            sk.obj('VideoGold', [box(110, -50, 110, 56), text('+10,000', 26, c['accent'])]),
        ]),
    ], active=False, extra=[sk.comp('PanelController', {'options': base + '/OptionsPage', 'aboutus': base + '/AboutPage',
                                                        'freegold': base + '/FreeGoldPage', 'GoldText': base + '/Gold'})])


def main_canvas(t, catalogue, columns):
    c = t['colours']
    d = t['delays']
    fields = {'mainMenu': CANVAS + '/MainMenu', 'garajMenu': CANVAS + '/Garage', 'levelMenu': CANVAS + '/LevelMenu'}
    fields.update({k: sk.num(d[k]) for k in ('menuOpenTime', 'menuReturnTime', 'garajOpenTime', 'levelOpenTime')})
    fields.update({'ses': CANVAS + '/MainMenu/ses', 'firstScreen': 'FirstRun/Screen'})
    return sk.obj(CANVAS, [sk.comp('Canvas', {'enabled': False, 'sortOrder': 0}), sk.comp('MenuController', fields)], [
        # Clear while the garage is open, so the showroom's 3D stage shows through.
        sk.obj('Background', [fill(), image(c['background'], raycast=False),
                              glide('Main Camera', [('Garage', (0, 0), 0)], t['glideSeconds'])]),
        backdrop(t),
        main_menu(t),
        garage(t, catalogue),
        level_menu(t, catalogue['levels']),
        options(t, catalogue, columns),
        side_panel(t),
        rewards_parts.daily_panel(extra=[balance_parts.balance(sys.modules[__name__], t, balance_parts.DAILY)]),
        quiz_parts.quiz_panel(t, CANVAS + '/Quiz', garage_parts.STAGE),
    ])


def first_run(t):
    """Shown once, on the first run; its Start closes it and opens the first level."""
    c = t['colours']
    path = 'FirstRun/Screen'
    return sk.obj('FirstRun', [sk.comp('Canvas', {'sortOrder': 10})], [
        sk.obj('Screen', [fill(), image(c['background']), sk.comp('FirstScreenController', {'mainCanvas': CANVAS})], [
            sk.obj('Title', [box(0, 150, 900, 90), text('Welcome', 60, c['title'])]),
            sk.obj('Hint', [box(0, 50, 1000, 60), text('Park the bus in every stop to win', 30)]),
            button('Start', 'Start', box(0, -100, 320, 80),
                   [call(path, 'FirstScreenController', 'Close'), call(FLOW, 'DBManager', 'AddLevel', t['firstLevel'])],
                   c['accent'], 36),
        ], active=False),
    ])


def loading(t):
    return sk.obj('Loading', [sk.comp('Canvas', {'sortOrder': 30})], [
        sk.obj('Screen', [fill(), image('#101820')], [
            sk.obj('Title', [rect((0, 0.55), (1, 0.7)), text('Loading', 44)]),
        ] + menu_parts.loading_bar(), active=False),
    ])


def scene(t, catalogue, columns):
    note = ('Generated by tools/menu/make_menu.py from tools/menu/menu.json and the catalogue: '
            'edit the table or the tool, not this file.')
    return {'comment': note, 'objects': [camera(), flow(t), garage_parts.stage(GARAGE), main_canvas(t, catalogue, columns),
                                         first_run(t), loading(t), rewards_parts.gift_panel()]}


# ---- inputs ---------------------------------------------------------------------------------

def find_catalogue_program():
    found = sorted(glob.glob(os.path.join(ROOT, 'build', '*', 'tools', 'menu', 'menu_catalogue')), key=os.path.getmtime)
    if not found:
        raise TableError('no menu_catalogue program found under build/: build one, or pass --catalogue PROGRAM')
    return found[-1]


def read_catalogue(program):
    try:
        out = subprocess.run([program], check=True, capture_output=True, text=True).stdout
    except (OSError, subprocess.CalledProcessError) as e:
        raise TableError('%s: %s' % (program, e))
    cat = json.loads(out)
    for key in ('levels', 'buses', 'quality'):
        if not isinstance(cat.get(key), list) or not cat[key]:
            raise TableError('%s: no "%s" in its output' % (program, key))
    return cat


def language_columns():
    with open(LANGUAGES, encoding='utf-8-sig') as f:
        for line in f.read().replace('\r', '\n').split('\n'):
            if line:
                return len(line.split('@'))
    raise TableError('%s: empty' % LANGUAGES)


def main(argv):
    program = None
    if '--catalogue' in argv:
        i = argv.index('--catalogue')
        if i + 1 >= len(argv):
            print('--catalogue needs the path of the menu_catalogue program', file=sys.stderr)
            return 2
        program = argv[i + 1]
    try:
        t = sk.load_json(TABLE)
        if t is None:
            raise TableError('%s: missing' % TABLE)
        catalogue = read_catalogue(program or find_catalogue_program())
        doc = scene(t, catalogue, language_columns())
        outputs = {SCENE: sk.dumps(doc), **quiz_parts.language_file(LANGUAGES)}
    except (TableError, garage_parts.GarageError, KeyError, quiz_parts.quiz_bank.BankError) as e:
        print('make_menu: %s' % (e if isinstance(e, TableError) else '%s: missing key %s' % (TABLE, e)), file=sys.stderr)
        return 2
    return sk.emit(outputs, '--check' in argv)


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
