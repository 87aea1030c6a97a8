"""The main menu's reward parts: the daily reward panel (Canvas/Daily: DailyRewardSystem, one
button per streak day), the one-time gold gift button of the main menu (Canvas/MainMenu/Gift:
WarningGift) and the gift box panel (the root Gift, shared with the driving scenes: see
tools/levels/rewards_parts.py). make_menu.py adds them."""
import importlib.util
import os

_LEVELS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'levels')
_spec = importlib.util.spec_from_file_location('level_rewards_parts', os.path.join(_LEVELS, 'rewards_parts.py'))
_shared = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_shared)
sk = _shared.sk

DAILY_GOLD = (500, 1000, 1500, 2000)  # days 1-4 of a streak
DAILY_BUS = 'jeep'                     # day 5; the bus table marks it special (not sold)
WARNING_GIFT_GOLD = 1500
DAILY = 'Canvas/Daily'


def _rect(a, b, omin=(0, 0), omax=(0, 0)):
    return sk.comp('RectTransform', {'anchorMin': sk.vec(*a), 'anchorMax': sk.vec(*b),
                                     'offsetMin': sk.vec(*omin), 'offsetMax': sk.vec(*omax)})


def _box(cx, cy, w, h, anchor=(0.5, 0.5)):
    return _rect(anchor, anchor, (cx - w / 2, cy - h / 2), (cx + w / 2, cy + h / 2))


def _text(value, size, colour='#ffffff'):
    return sk.comp('Text', {'text': value, 'fontSize': size, 'color': sk.colour(colour), 'alignment': 'MiddleCenter'})


def _gold(n):
    return '+{:,}'.format(n)


def daily_panel(extra=()):
    """Shown over the menu when a daily reward was paid at the start of the scene; the enabled
    button (the streak day reached) closes it. Every button shows its day and what it pays. The
    window is opaque and the screen round it dark, so nothing of the menu competes with it;
    `extra` are more objects over the dark screen (the balance the reward was paid into)."""
    days = []
    for i in range(5):
        x = (i - 2) * 170
        pays = _gold(DAILY_GOLD[i]) if i < 4 else 'A new bus'
        days.append(sk.obj('Day%d' % (i + 1), [_box(x, 0, 150, 190), sk.comp('Image', {'color': sk.colour('#2e86c1')}),
                                                sk.comp('Button', {'onClick': [{'target': DAILY, 'activate': False}]})], [
            sk.obj('Label', [_rect((0, 0.68), (1, 0.95)), _text('Day %d' % (i + 1), 26)]),
            sk.obj('Amount', [_rect((0, 0.1), (1, 0.6)), _text(pays, 26 if i < 4 else 22, '#ffdc00')]),
        ]))
    return sk.obj('Daily', [_rect((0, 0), (1, 1)), sk.comp('Image', {'color': sk.colour('#050a12e0')}),
                            sk.comp('DailyRewardSystem', {
                                'day1_reward': DAILY_GOLD[0], 'day2_reward': DAILY_GOLD[1],
                                'day3_reward': DAILY_GOLD[2], 'day4_reward': DAILY_GOLD[3],
                                'big_reward': DAILY_BUS, 'buttons': [DAILY + '/Days/Day%d' % (i + 1) for i in range(5)]})], [
        sk.obj('Window', [_box(0, 0, 960, 440), sk.comp('Image', {'color': sk.colour('#1e3d59')})], [
            sk.obj('Title', [_box(0, -45, 700, 60, (0.5, 1)), _text('Daily reward', 40, '#ffdc00')]),
            sk.obj('Hint', [_box(0, 45, 900, 44, (0.5, 0)), _text('Tap your reward; come back tomorrow for the next one', 24)]),
        ]),
        sk.obj('Days', [_box(0, -10, 860, 200)], days),
    ] + list(extra))


def gift_button(colour):
    """The main menu's one-time gold gift: pays once (the flag it shares with the rating reward),
    then hides, and stays hidden on later starts."""
    path = 'Canvas/MainMenu/Gift'
    return sk.obj('Gift', [_box(334, -60, 220, 60, (0, 1)), sk.comp('Image', {'color': sk.colour(colour)}),
                           sk.comp('Button', {'onClick': [{'target': path, 'component': 'WarningGift', 'method': 'Gift'},
                                                          {'target': path, 'activate': False}]}),
                           sk.comp('WarningGift', {'GiftPrice': WARNING_GIFT_GOLD}), sk.comp('HideWhenGiftPaid')], [
        sk.obj('Label', [_rect((0, 0), (1, 1)), _text('Gold gift', 24)])])


def gift_panel():
    """The gift box panel above the menu's screens, below the first-run and loading screens."""
    return _shared.gift_panel(sort_order=20)
