"""The theory test's panel of "0-MENU", made from the question bank (tools/quiz/questions.json),
and the bank's rows of the language table. Called by make_menu.py.

Object paths (for scenarios):
    Canvas/Quiz                 the panel; the main menu's Quiz button shows it, Back hides it
      Questions                 TestSystem; its children Q01, Q02, ... are the questions (a card
                                with Text, Picture when it has one, answers A1..A4: Image, Button
                                and TestSystemTrueAnswer or TestSystemFalseAnswer)
      Progress                  the "i / N" label
      Back                      leaves the quiz; hidden while Wrong or Win shows its own (GiveWay)
      Correct/Next              the correct-answer panel and its control (NextQuestion)
      Wrong/TryAgain, Wrong/Back  the wrong-answer panel (StartTest; leave)
      Win/Gold, Win/Pearl, Win/Back  the win panel with the configured amounts
A scenario finds the shown question's answers as @TestSystemTrueAnswer / @TestSystemFalseAnswer.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'quiz'))
sys.path.insert(0, os.path.join(HERE, '..', 'levels'))
import bank as quiz_bank  # noqa: E402
import pictures  # noqa: E402
import scenekit as sk  # noqa: E402

CARD = (1160, 540)            # a question's card, canvas units
PICTURE = (30, 40, 370, 380)  # the picture's square on the card: left, bottom, right, top
ANSWER_H, ANSWER_GAP, ANSWER_TOP = 76, 14, 390
INK = '#14202b'


def _ui():
    # make_menu's builders; imported here, as make_menu imports this module.
    import make_menu
    return make_menu


def load_bank():
    return quiz_bank.load(pictures.PICTURES)


def picture(name):
    ui = _ui()
    kids = []
    for shape in pictures.PICTURES[name]():
        x0, y0, x1, y1 = shape['rect']
        place = ui.rect((x0, y0), (x1, y1))
        if 'text' in shape:
            kids.append(sk.obj(shape['name'], [place, ui.text(shape['text'], shape['size'], shape['colour'])]))
        else:
            kids.append(sk.obj(shape['name'], [place, ui.image(shape['colour'], raycast=False)]))
    left, bottom, right, top = PICTURE
    return sk.obj('Picture', [ui.rect((0, 0), (0, 0), (left, bottom), (right, top))], kids)


def question(ui, i, q, neutral):
    w, h = CARD
    x0, x1 = (PICTURE[2] + 30, w - 30) if 'picture' in q else (180, w - 180)
    kids = [sk.obj('Text', [ui.rect((0, 1), (1, 1), (30, -130), (-30, -20)), ui.text(q['text'][0], 30, INK)])]
    if 'picture' in q:
        kids.append(picture(q['picture']))
    for a, answer in enumerate(q['answers']):
        top = ANSWER_TOP - a * (ANSWER_H + ANSWER_GAP)
        kind = 'TestSystemTrueAnswer' if a == q['right'] else 'TestSystemFalseAnswer'
        kids.append(sk.obj('A%d' % (a + 1), [ui.rect((0, 0), (0, 0), (x0, top - ANSWER_H), (x1, top)),
                                             sk.comp('Image', {'color': neutral}), sk.comp('Button', {'onClick': []}),
                                             sk.comp(kind)],
                           [sk.obj('Label', [ui.fill(), ui.text(answer[0], 26, INK)])]))
    return sk.obj('Q%02d' % (i + 1), [ui.box(0, 0, w, h), ui.image('#f4f6f8')], kids, active=False)


def quiz_panel(t, path, market):
    """The quiz panel at `path` (hidden until the main menu's Quiz button shows it); a win
    refreshes the balances of the garage's Marketing at `market`."""
    ui = _ui()
    c = t['colours']
    b = load_bank()
    cfg, words = b['quiz'], b['panel']
    qs = path + '/Questions'
    ts = lambda method: ui.call(qs, 'TestSystem', method)  # noqa: E731
    leave = [ui.show(path, False)]
    opacity = cfg.get('opacity', 0.6)
    neutral = sk.colour([0, 0, 0, 1 - opacity])
    fields = {'Gold': cfg['Gold'], 'Pearl': cfg['Pearl'], 'QuestionCount': cfg['QuestionCount'],
              'trueMenu': path + '/Correct', 'falseMenu': path + '/Wrong', 'winMenu': path + '/Win', 'market': market,
              'gain': path + '/Win/Gold', 'gain2': path + '/Win/Pearl', 'opacity': sk.num(opacity),
              'QuestionLabel': path + '/Progress'}
    return ui.panel('Quiz', ui.fill(), '#173049', [
        sk.obj('Title', [ui.box(0, -40, 700, 56, (0.5, 1)), ui.text('Theory test', 40, c['title'])]),
        sk.obj('Questions', [ui.fill(), sk.comp('TestSystem', fields)],
               [question(ui, i, q, neutral) for i, q in enumerate(b['questions'])]),
        sk.obj('Progress', [ui.box(-110, -40, 180, 50, (1, 1)), ui.text('', 32, c['accent'])], active=False),
        ui.button('Back', 'Back', ui.box(100, 50, 160, 60, (0, 0)), leave, c['quiet']),
        ui.panel('Correct', ui.box(0, 0, 620, 300), c['panel'], [
            sk.obj('Text', [ui.box(0, 60, 560, 80), ui.text(words['correct'][0], 48, '#3ddc84')]),
            ui.button('Next', words['next'][0], ui.box(0, -70, 260, 70), [ts('NextQuestion')], c['accent'], 32),
        ], active=False),
        # Wide enough for the longest "Try again" of the language table with a margin.
        ui.panel('Wrong', ui.box(0, 0, 840, 360), c['panel'], [
            sk.obj('Text', [ui.box(0, 110, 780, 70), ui.text(words['wrong'][0], 48, '#ff6b5b')]),
            sk.obj('Hint', [ui.box(0, 30, 780, 70), ui.text(words['wrongHint'][0], 26)]),
            ui.button('TryAgain', words['tryAgain'][0], ui.box(-190, -100, 350, 70), [ts('StartTest')], c['accent'], 30),
            ui.button('Back', 'Back', ui.box(190, -100, 350, 70), leave, c['quiet'], 30),
        ], active=False),
        ui.panel('Win', ui.box(0, 0, 760, 400), c['panel'], [
            sk.obj('Text', [ui.box(0, 130, 720, 70), ui.text(words['won'][0], 40, c['accent'])]),
            sk.obj('GoldLabel', [ui.box(-120, 40, 240, 56), ui.text('Gold', 32, '#ffffff', 'MiddleRight')]),
            sk.obj('Gold', [ui.box(90, 40, 160, 56), ui.text('0', 40, c['accent'], 'MiddleLeft')]),
            sk.obj('PearlLabel', [ui.box(-120, -30, 240, 56), ui.text('Pearls', 32, '#ffffff', 'MiddleRight')]),
            sk.obj('Pearl', [ui.box(90, -30, 160, 56), ui.text('0', 40, '#9be7ff', 'MiddleLeft')]),
            ui.button('Back', 'Back', ui.box(0, -130, 260, 70), leave, c['quiet'], 30),
        ], active=False),
    ], active=False, extra=[sk.comp('GiveWay', {'controls': [path + '/Back'], 'panels': [path + '/Wrong', path + '/Win']})])


def language_file(table_path):
    """{table_path: the language table with the bank's rows regenerated}."""
    b = load_bank()
    with open(table_path, encoding='utf-8') as f:
        current = f.read()
    return {table_path: quiz_bank.merge(current, quiz_bank.rows(b), b['reuse'], os.path.relpath(table_path))}
