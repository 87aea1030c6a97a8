#!/usr/bin/env python3
"""Every level's display name can be translated: what it says besides its number is a key of the
language table, and no two maps share a name."""
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import names  # noqa: E402
import scenekit as sk  # noqa: E402


def language_keys():
    with open(os.path.join(sk.repo_root(), 'assets', 'lang', 'languages.txt'), encoding='utf-8') as f:
        return {line.split('@')[0] for line in f.read().splitlines() if line}


class NamesTest(unittest.TestCase):
    def test_every_display_name_is_a_language_key_and_a_number(self):
        keys = language_keys()
        shown = names.table_names()
        self.assertEqual(shown['12'], 'Level 12')
        for level, caption in shown.items():
            with self.subTest(level):
                m = re.fullmatch(r'(.+) ([0-9]+)', caption)
                self.assertIsNotNone(m, caption)
                self.assertIn(m.group(1), keys)
        maps = [c for n, c in shown.items() if 'FunMap' in n]
        self.assertEqual(len(maps), len(set(maps)))


if __name__ == '__main__':
    unittest.main()
