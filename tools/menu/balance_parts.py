"""The player's gold and pearls, as the main menu, the garage and the daily reward show
them: a dark box in the top right corner of the screen with a gold mark and text and a pearl mark
and text. BalanceDisplay keeps both texts equal to the balance frame by frame, so a reward shows
the moment it pays, whoever pays it (the garage's Marketing writes its own box too, with the same
numbers). make_menu.py adds the main menu's, the level menu's and the daily panel's, garage_parts.py the garage's;
the main menu's sound button sits under the box.

    Canvas/MainMenu/Balance          BalanceDisplay
      GoldText, TGoldText            gold ("2,500") and pearls ("10")
    Canvas/Daily/Balance             the same over the daily reward's dark screen, where the menu's is:
                                     the reward just paid is in it
    Canvas/LevelMenu/Balance         the level menu's (the free-roam maps are sold for gold)
    Canvas/Garage/Showroom/Balance   the garage's (Marketing's GoldText and TGoldText)
"""
PEARL = '#bfe9ff'
MAIN_MENU = 'Canvas/MainMenu/Balance'
DAILY = 'Canvas/Daily/Balance'
LEVEL_MENU = 'Canvas/LevelMenu/Balance'


def balance(m, t, path):
    """The Balance object at `path`. `m` is the menu tool (its builders), `t` its table."""
    c = t['colours']
    return m.sk.obj('Balance', [m.box(-170, -45, 300, 56, (1, 1)), m.image(c['panel'], raycast=False),
                                m.sk.comp('BalanceDisplay', {'gold': path + '/GoldText', 'pearl': path + '/TGoldText'})], [
        m.sk.obj('GoldMark', [m.box(22, 0, 22, 22, (0, 0.5)), m.image(c['accent'], raycast=False)]),
        m.sk.obj('GoldText', [m.rect((0.13, 0), (0.55, 1)), m.text('00', 26, c['accent'], 'MiddleLeft')]),
        m.sk.obj('PearlMark', [m.box(-118, 0, 20, 20, (1, 0.5)), m.image(PEARL, raycast=False)]),
        m.sk.obj('TGoldText', [m.rect((0.65, 0), (1, 1)), m.text('0', 26, PEARL, 'MiddleLeft')]),
    ])


def sound_place(m):
    """Where the main menu's sound button goes: under the balance, in the same corner."""
    return m.box(-90, -120, 140, 60, (1, 1))
