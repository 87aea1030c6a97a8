"""What the driving scenes carry for the menus: the lose panel's pearl offers (continue for 1
pearl, skip for 8), each with its not-enough-pearls notice; the one-time controls hint of the
first level; and the scene's language switch (Dil), so that every text of a level is shown in the
player's language. make_levels.py adds them; the menus own what is here."""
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
    """Shown once ever, on the first level's HUD, until the player closes it."""
    if level != FIRST_LEVEL:
        return []
    path = base + '/HUD/Hint'
    return [sk.obj('Hint', [_rect((0.25, 0.78), (0.75, 0.9)), sk.comp('Image', {'color': sk.colour('#000000b0')}),
                            sk.comp('ShowOneTime', {'UniqueId': 'controls_hint'})], [
        sk.obj('Text', [_rect((0.02, 0), (0.8, 1)), _text('Drive to each stop and stand still in its area', 22)]),
        _button('Close', 'Close', (0.82, 0.15), (0.98, 0.85), [{'target': path, 'activate': False}], '#34495e'),
    ])]


def language():
    """The scene's language switch: applies the player's language to every text when it starts."""
    return sk.comp('Dil', {'csvFile': 'Languages'})
