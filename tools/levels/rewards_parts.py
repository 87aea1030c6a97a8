"""The reward panels: the gift box panel (its own canvas, one per scene, with the GiftManager that
opens it after play time), and the rewarded-video offers of a level's result panels (the win
panel's parking bonus, the lose panel's continue). make_levels.py and the menu tool add them.

An offer is a button whose tap asks a RewardedVideoOffer for a video; the offer's seven events are
bound to e1..e7 of the reward component on the same object, e5 being the reward."""
import scenekit as sk

GIFT = 'Gift'
PARKING_GOLD = 500
PARKING_PEARLS = 5
EVENTS = ('onRequested', 'onNotAvailable', 'onOpened', 'onStarted', 'onRewarded', 'onClosed', 'onFailed')


def _rect(a, b):
    return sk.comp('RectTransform', {'anchorMin': sk.vec(*a), 'anchorMax': sk.vec(*b), 'offsetMin': [0, 0], 'offsetMax': [0, 0]})


def _fill():
    return _rect((0, 0), (1, 1))


def _image(colour, raycast=None, fill=None):
    f = {'color': sk.colour(colour)}
    if raycast is not None:
        f['raycastTarget'] = raycast
    if fill is not None:
        f['fillAmount'] = fill
    return sk.comp('Image', f)


def _text(value, size, colour='#ffffff'):
    return sk.comp('Text', {'text': value, 'fontSize': size, 'color': sk.colour(colour), 'alignment': 'MiddleCenter'})


def _label(value, size, name='Label', colour='#ffffff', a=(0, 0), b=(1, 1)):
    return sk.obj(name, [_rect(a, b), _text(value, size, colour)])


def _button(name, caption, a, b, actions, colour, extra=(), size=24, active=None):
    return sk.obj(name, [_rect(a, b), _image(colour), sk.comp('Button', {'onClick': actions})] + list(extra),
                  [_label(caption, size)], active=active)


def _glide(animator, poses):
    return sk.comp('MenuGlide', {'animator': animator, 'seconds': 0.3,
                                 'poses': [{'state': s, 'position': sk.vec(*p), 'alpha': sk.num(a)} for s, p, a in poses]})


def gift_panel(sort_order=20):
    """The gift panel: the box (Animator "Open"; its lid flies off as it opens), the bar the taps
    fill, the tap button, the reward and the close button. The GiftManager sits on the always-active
    root so that its play-time count runs while the panel is hidden."""
    panel = GIFT + '/GiftPanel'
    win = panel + '/Window'
    box = win + '/Box'
    gm = {'target': GIFT, 'component': 'GiftManager'}
    lid_glide = _glide(box, [('Closed', (0, 0), 1), ('Opening', (0, 90), 0)])  # the lid flies off and fades
    return sk.obj(GIFT, [
        sk.comp('Canvas', {'sortOrder': sort_order}),
        sk.comp('GiftManager', {'GiftPanel': panel, 'Close_btn': win + '/Close', 'OnClickBtn': win + '/Tap',
                                'progressBar': win + '/Bar', 'BoxAni': box, 'RewardCoin': win + '/Reward'}),
    ], [
        sk.obj('GiftPanel', [_fill(), _image('#000000a0')], [
            sk.obj('Window', [_rect((0.3, 0.12), (0.7, 0.88)), _image('#1e3d59f0')], [
                _label('A gift for you', 36, 'Title', '#ffdc00', (0, 0.86), (1, 0.98)),
                sk.obj('Box', [_rect((0.32, 0.5), (0.68, 0.78)), _image('#c0392b', raycast=False),
                               sk.comp('Animator', {'controller': 'GiftBox', 'parameters': [{'name': 'Open'}],
                                                    'states': [{'name': 'Opening', 'param': 'Open'}],
                                                    'defaultState': 'Closed'})], [
                    sk.obj('Ribbon', [_rect((0.43, 0), (0.57, 1)), _image('#f1c40f', raycast=False)]),
                    sk.obj('Lid', [_rect((-0.06, 0.8), (1.06, 1.05)), _image('#e74c3c', raycast=False), lid_glide]),
                    sk.obj('LidRibbon', [_rect((0.43, 0.8), (0.57, 1.05)), _image('#f1c40f', raycast=False), lid_glide]),
                ]),
                sk.obj('Bar', [_rect((0.1, 0.4), (0.9, 0.46)), _image('#34495e', raycast=False),
                               sk.comp('ProgressBar', {'fill': win + '/Bar/Fill', 'animationTime': 0.1})], [
                    sk.obj('Fill', [_fill(), _image('#2ecc71', raycast=False, fill=0)])]),
                # As wide as the bar above it: the German caption needs the room.
                _button('Tap', 'Tap fast to open the box', (0.1, 0.12), (0.9, 0.3), [dict(gm, method='OnClickProgressBar')],
                        '#27ae60', size=26),
                sk.obj('Reward', [_rect((0.1, 0.3), (0.9, 0.48))], [
                    _label('+80', 44, 'Amount', '#ffdc00', (0, 0.35), (1, 1)),
                    _label('Pearls', 26, 'Caption', '#ffffff', (0, 0), (1, 0.35)),
                ], active=False),
                _button('Close', 'Close', (0.3, 0.08), (0.7, 0.22), [{'target': panel, 'activate': False}], '#34495e',
                        active=False),
            ]),
        ], active=False),
    ])


def _offer(path, caption, a, b, colour, reward, size=22):
    """A video offer button at `path`: the offer and its reward component on the same object."""
    type_name = reward['type']
    events = {e: [{'target': path, 'component': type_name, 'method': 'e%d' % (i + 1)}] for i, e in enumerate(EVENTS)}
    name = path.rsplit('/', 1)[1]
    return _button(name, caption, a, b, [{'target': path, 'component': 'RewardedVideoOffer', 'method': 'Show'}], colour,
                   extra=[sk.comp('RewardedVideoOffer', events), reward], size=size)


def win_offer(base):
    """The win panel's offer: a video pays a parking bonus of gold and pearls (times the rates)."""
    return [_offer(base + '/Result/Win/VideoBonus', 'Watch a video for a parking bonus', (0.2, 0.28), (0.8, 0.4), '#27ae60',
                   sk.comp('RewardedForRealParking', {'reward': PARKING_GOLD, 'rewardPearl': PARKING_PEARLS, 'market': None}))]


def lose_offer(base, timed):
    """The lose panel's offer, in a timed level only: a video lets the level go on with full lives
    and 30 s more. Where there is no limit it would give what the panel's own continue video gives
    (the lives back) and could not be told from it, so an untimed level has none. It stands right
    of the centred gain of a free-roam map."""
    if not timed:
        return []
    return [_offer(base + '/Result/Lose/VideoContinue', 'Video: full lives and 30 s more', (0.64, 0.55), (0.97, 0.69),
                   '#16a085', sk.comp('RewardedForSkipLevel'), size=20)]
