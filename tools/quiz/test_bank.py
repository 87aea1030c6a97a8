#!/usr/bin/env python3
"""The question bank's checks name the question and the field at fault, and its rows of the
language table are regenerated in place without losing anyone else's rows."""
import copy
import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bank  # noqa: E402
import pictures  # noqa: E402

SIX = lambda s: [s + str(i) for i in range(6)]  # noqa: E731


def shipped():
    with open(bank.TABLE, encoding='utf-8') as f:
        return json.load(f)


def load(doc):
    with tempfile.NamedTemporaryFile('w', suffix='.json', delete=False, encoding='utf-8') as f:
        json.dump(doc, f)
    try:
        return bank.load(pictures.PICTURES, f.name)
    finally:
        os.remove(f.name)


def broken(change):
    doc = copy.deepcopy(shipped())
    change(doc, doc['questions'][4])
    return doc


class BankChecks(unittest.TestCase):
    def test_the_shipped_bank_loads_and_words_each_text_once(self):
        b = load(shipped())
        self.assertGreaterEqual(len(b['questions']), 40)
        keys = [cells[0] for cells in bank.rows(b)]
        self.assertEqual(len(keys), len(set(keys)))

    def test_each_fault_names_its_question_and_field(self):
        cases = [
            ('one answer', lambda d, q: q.update(answers=q['answers'][:1]), 'question 5 ("turning_left"): answers: expected 2 to 4, got 1'),
            ('five answers', lambda d, q: q.update(answers=q['answers'] + [SIX('a'), SIX('b'), SIX('c')]), 'answers: expected 2 to 4, got 5'),
            ('right out of range', lambda d, q: q.update(right=2), 'question 5 ("turning_left"): right: expected the position of one answer, 0 to 1, got 2'),
            ('no right', lambda d, q: q.pop('right'), 'right: expected the position of one answer'),
            ('a language missing', lambda d, q: q['answers'][1].pop(), 'question 5 ("turning_left"): answer 2: expected a list of 6 wordings'),
            ('the separator', lambda d, q: q['text'].__setitem__(3, 'a@b'), 'question 5 ("turning_left"): text: "a@b" holds "@"'),
            ('unknown picture', lambda d, q: q.update(picture='moon'), 'picture: no drawing named \'moon\''),
            ('same id', lambda d, q: q.update(id=d['questions'][0]['id']), 'question 5 ("junction_from_the_right"): id used twice'),
            ('count above the bank', lambda d, q: d['quiz'].update(QuestionCount=99), 'quiz.QuestionCount 99 is more than the'),
        ]
        for what, change, message in cases:
            with self.subTest(what):
                with self.assertRaises(bank.BankError) as e:
                    load(broken(change))
                self.assertIn(message, str(e.exception))

    def test_a_text_worded_two_ways_is_refused(self):
        doc = broken(lambda d, q: q['answers'].__setitem__(0, list(d['questions'][0]['answers'][0][:5]) + ['otro']))
        with self.assertRaises(bank.BankError) as e:
            bank.rows(load(doc))
        self.assertIn('"The faster vehicle" is worded differently in', str(e.exception))


class LanguageBlock(unittest.TestCase):
    ROWS = [['Quiz%d' % i] + ['w%d' % i] * 6 for i in range(3)]

    def merge(self, lines, reuse=()):
        return bank.merge('\n'.join(lines) + '\n', self.ROWS, list(reuse), 'languages.txt').splitlines()

    def test_the_block_is_rewritten_in_place_and_other_rows_are_kept(self):
        row = lambda k, v='x': '@'.join([k] + [v] * 6)  # noqa: E731
        first = self.merge([row('Play'), row('Back')], reuse=['Back'])
        self.assertEqual(first, [row('Play'), row('Back')] + ['@'.join(r) for r in self.ROWS])
        # Someone's row landed inside the block, a wording changed and the block moved on: the
        # block is written again where it stood and the foreign row follows it.
        again = self.merge([row('Play'), row('Quiz0', 'old'), row('Garage'), row('Quiz1'), row('Quiz2'), row('Back')])
        self.assertEqual(again, [row('Play')] + ['@'.join(r) for r in self.ROWS] + [row('Garage'), row('Back')])

    def test_a_reused_text_without_a_row_is_refused(self):
        with self.assertRaises(bank.BankError) as e:
            self.merge(['@'.join(['Play'] + ['x'] * 6)], reuse=['Back'])
        self.assertIn('the quiz uses "Back", which has no row', str(e.exception))


if __name__ == '__main__':
    unittest.main()
