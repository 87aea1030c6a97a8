"""What the driving scenes carry for the menus: the lose panel's pearl offers (continue for 1
pearl, skip for 8), each with its not-enough-pearls notice; the one-time controls hint of the
first level; the loading screen's bar and percentage (the menu's screen has the same); and the
scene's language switch (Dil), so that every text of a level is shown in the player's language.
make_levels.py adds them; the menus own what is here."""
import scenekit as sk

CONTINUE_PEARLS = 1
SKIP_PEARLS = 8
FIRST_LEVEL = '1'


def _rect(a, b):
    return sk.comp('RectTransform', {'anchorMin': sk.vec(*a), 'anchorMax': sk.vec(*b), 'offsetMin': [0, 0], 'offsetMax': [0, 0]})


def _text(value, size):
    return sk.comp('Text', {'text': value, 'fontSize': size, 'color': sk.colour('#ffffff'), 'alignment': 'MiddleCenter'})


def _button(name, caption, a, b, actions, colour, extra=(), children=()):
    return sk.obj(name, [_rect(a, b), sk.comp('Image', {'color': sk.colour(colour)}), sk.comp('Button', {'onClick': actions})] + list(extra),
                  [sk.obj('Label', [_rect((0, 0), (1, 1)), _text(caption, 22)])] + list(children))


def _notice(path):
    return sk.obj('NoPearls', [_rect((0.1, 0.3), (0.9, 0.75)), sk.comp('Image', {'color': sk.colour('#7f1d1dff')})], [
        sk.obj('Text', [_rect((0, 0.45), (1, 1)), _text('Not enough pearls', 28)]),
        _button('Close', 'Close', (0.3, 0.08), (0.7, 0.4), [{'target': path, 'activate': False}], '#34495e'),
    ], active=False)


def pearl_offers(base):
    """The two offers of the lose panel at `base` + "/Result/Lose"; one notice serves both."""
    lose = base + '/Result/Lose'
    notice = lose + '/NoPearls'
    return [
        _button('PayContinue', 'Continue for 1 pearl', (0.05, 0.27), (0.48, 0.37),
                [{'target': lose + '/PayContinue', 'component': 'LevelResumer', 'method': 'Click'}], '#8e44ad',
                extra=[sk.comp('LevelResumer', {'nomoney': notice, 'Pearl': CONTINUE_PEARLS})]),
        _button('PaySkip', 'Skip for 8 pearls', (0.52, 0.27), (0.95, 0.37),
                [{'target': lose + '/PaySkip', 'component': 'LevelSkipper', 'method': 'Click'}], '#8e44ad',
                extra=[sk.comp('LevelSkipper', {'nomoney': notice, 'Pearl': SKIP_PEARLS})]),
        _notice(notice),
    ]


def controls_hint(base, level):
    """Shown once ever, on the first level's HUD, until the player closes it or a result panel
    opens (HideUnderResult)."""
    if level != FIRST_LEVEL:
        return []
    path = base + '/HUD/Hint'
    return [sk.obj('Hint', [_rect((0.25, 0.74), (0.75, 0.86)), sk.comp('Image', {'color': sk.colour('#000000b0')}),
                            sk.comp('ShowOneTime', {'UniqueId': 'controls_hint'}),
                            sk.comp('HideUnderResult', {'results': base + '/Result'})], [
        sk.obj('Text', [_rect((0.02, 0), (0.8, 1)), _text('Drive to each stop and stand still in its area', 22)]),
        _button('Close', 'Close', (0.82, 0.15), (0.98, 0.85), [{'target': path, 'activate': False}], '#34495e'),
    ])]


def _at(a, b, lo=(0, 0), hi=(0, 0)):
    return sk.comp('RectTransform', {'anchorMin': sk.vec(*a), 'anchorMax': sk.vec(*b), 'offsetMin': sk.vec(*lo), 'offsetMax': sk.vec(*hi)})


def loading_bar():
    """Children of a loading screen: the bar's track (its full length from the start), the bar
    (LevelLoader's `loadingBar`), and under it the percentage: "Percent" holds the number the
    loader writes, followed by its "%" sign."""
    line = lambda value, align: sk.comp('Text', {'text': value, 'fontSize': 30, 'color': sk.colour('#ffffff'), 'alignment': align})
    return [
        sk.obj('Track', [_at((0.2, 0.4), (0.8, 0.46)), sk.comp('Image', {'color': sk.colour('#2c3e50'), 'raycastTarget': False})]),
        sk.obj('Bar', [_at((0.2, 0.4), (0.8, 0.46)), sk.comp('Image', {'color': sk.colour('#ffdc00'), 'fillAmount': 0})]),
        # Number and sign meet just right of the middle, so that "45%" stands about centred.
        sk.obj('Percent', [_at((0, 0.3), (0.5, 0.38), (0, 0), (12, 0)), line('0', 'MiddleRight')]),
        sk.obj('PercentSign', [_at((0.5, 0.3), (1, 0.38), (14, 0), (0, 0)), line('%', 'MiddleLeft')]),
    ]


def language():
    """The scene's language switch: applies the player's language to every text when it starts."""
    return sk.comp('Dil', {'csvFile': 'Languages'})
