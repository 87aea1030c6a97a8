"""The theory test's question bank (tools/quiz/questions.json): reading it with clear errors, and
the rows it owns in the language table (assets/lang/languages.txt).

Every text of the bank is written in the table's columns 0-5; column 6 repeats column 0 (the
English the scenes author). The bank's rows form one block of the table: regenerating replaces
the rows from the first to the last key the bank words, in the bank's order, and keeps every
other row where it was (rows of other screens that ended up inside the block follow it). A row
of a text since removed from the bank stays in the table: it costs nothing and may be shared.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, 'questions.json')
WORDED = 6        # languages written in the bank
COLUMNS = 7       # columns of the language table
TOPICS = ('right of way', 'signs', 'stopping and parking', 'speed', 'lights', 'passengers at stops')


class BankError(Exception):
    pass


def _where(qi, q):
    return '%s: question %d ("%s")' % (os.path.relpath(TABLE), qi + 1, q.get('id', '?'))


def _wording(value, where):
    if not isinstance(value, list) or len(value) != WORDED or not all(isinstance(s, str) for s in value):
        raise BankError('%s: expected a list of %d wordings (one per language), got %r' % (where, WORDED, value))
    for s in value:
        if not s.strip():
            raise BankError('%s: a wording is empty' % where)
        for bad, what in (('@', '"@" (the language table\'s separator)'), ('\n', 'a line break'), ('\r', 'a line break')):
            if bad in s:
                raise BankError('%s: "%s" holds %s' % (where, s, what))
    return value


def load(pictures, path=TABLE):
    """The bank, checked: each question has an id of its own, a topic, its text, 2 to 4 answers,
    `right` naming one of them, and a picture (if any) that `pictures` knows."""
    try:
        with open(path, encoding='utf-8') as f:
            bank = json.load(f)
    except FileNotFoundError:
        raise BankError('%s: missing' % path)
    except json.JSONDecodeError as e:
        raise BankError('%s: not valid JSON: %s' % (path, e))
    for key in ('quiz', 'panel', 'reuse', 'questions'):
        if key not in bank:
            raise BankError('%s: no "%s"' % (os.path.relpath(path), key))
    for field in ('QuestionCount', 'Gold', 'Pearl'):
        if not isinstance(bank['quiz'].get(field), int):
            raise BankError('%s: quiz.%s: expected an integer' % (os.path.relpath(path), field))
    for name, value in bank['panel'].items():
        _wording(value, '%s: panel.%s' % (os.path.relpath(path), name))
    ids = set()
    for qi, q in enumerate(bank['questions']):
        where = _where(qi, q)
        if q.get('id') in ids:
            raise BankError('%s: id used twice' % where)
        ids.add(q.get('id'))
        if q.get('topic') not in TOPICS:
            raise BankError('%s: topic: expected one of %s, got %r' % (where, ', '.join(TOPICS), q.get('topic')))
        _wording(q.get('text'), where + ': text')
        answers = q.get('answers')
        if not isinstance(answers, list) or not 2 <= len(answers) <= 4:
            raise BankError('%s: answers: expected 2 to 4, got %s' % (where, len(answers) if isinstance(answers, list) else answers))
        for ai, a in enumerate(answers):
            _wording(a, '%s: answer %d' % (where, ai + 1))
        if len({a[0] for a in answers}) != len(answers):
            raise BankError('%s: two answers read the same' % where)
        right = q.get('right')
        if not isinstance(right, int) or isinstance(right, bool) or not 0 <= right < len(answers):
            raise BankError('%s: right: expected the position of one answer, 0 to %d, got %r' % (where, len(answers) - 1, right))
        if 'picture' in q and q['picture'] not in pictures:
            raise BankError('%s: picture: no drawing named %r (tools/quiz/pictures.py)' % (where, q['picture']))
    if bank['quiz']['QuestionCount'] > len(bank['questions']):
        raise BankError('%s: quiz.QuestionCount %d is more than the %d questions' % (
            os.path.relpath(path), bank['quiz']['QuestionCount'], len(bank['questions'])))
    return bank


def rows(bank):
    """The language rows the bank words, in order: the panels' texts, then each question's text
    and answers. A text that two places word differently is an error."""
    out, seen = [], {}

    def add(wording, where):
        key = wording[0]
        cells = list(wording) + [wording[0]] * (COLUMNS - WORDED)
        if key in seen:
            if seen[key][0] != cells:
                raise BankError('"%s" is worded differently in %s and in %s' % (key, seen[key][1], where))
            return
        seen[key] = (cells, where)
        out.append(cells)

    for name, wording in bank['panel'].items():
        add(wording, 'panel.' + name)
    for qi, q in enumerate(bank['questions']):
        add(q['text'], _where(qi, q))
        for ai, a in enumerate(q['answers']):
            add(a, '%s, answer %d' % (_where(qi, q), ai + 1))
    return out


def merge(table_text, bank_rows, reuse, table_name):
    """The language table with the bank's block regenerated (see the module's docstring)."""
    lines = [line for line in table_text.replace('\r\n', '\n').replace('\r', '\n').split('\n') if line]
    if not lines:
        raise BankError('%s: empty' % table_name)
    columns = len(lines[0].split('@'))
    if columns != COLUMNS:
        raise BankError('%s: %d columns; the bank writes %d' % (table_name, columns, COLUMNS))
    ours = {cells[0] for cells in bank_rows}
    keys = [line.split('@', 1)[0] for line in lines]
    for key in reuse:
        if key not in keys:
            raise BankError('%s: the quiz uses "%s", which has no row' % (table_name, key))
    mine = [i for i, k in enumerate(keys) if k in ours]
    block = ['@'.join(cells) for cells in bank_rows]
    if not mine:
        merged = lines + block
    else:
        first, last = mine[0], mine[-1]
        others = [lines[i] for i in range(first, last + 1) if keys[i] not in ours]
        merged = lines[:first] + block + others + lines[last + 1:]
    # A key the bank words must not also be another row: Dil would pick either.
    merged_keys = [line.split('@', 1)[0] for line in merged]
    for key in ours:
        if merged_keys.count(key) != 1:
            raise BankError('%s: "%s" has %d rows' % (table_name, key, merged_keys.count(key)))
    return '\n'.join(merged) + '\n'
