"""Display names of the levels for the level menu: "Level 12" for a numbered level, and for a
free-roam map its district's title and the map's number in that district ("Docks 2"). The words
are keys of the language table (assets/lang/languages.txt), so the menu shows them translated."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import layout  # noqa: E402

NUMBERED_LABEL = 'Level'


def display_names(t):
    """{level name: caption} for every level of the table `t`, in table order."""
    out = {}
    seen = {}
    for lv in t['levels']:
        name = lv['name']
        if 'FunMap' not in name:
            out[name] = '%s %s' % (NUMBERED_LABEL, name)
            continue
        place = layout.place_names(lv)[0]
        seen[place] = seen.get(place, 0) + 1
        out[name] = lv.get('title') or '%s %d' % (t['places'][place].get('title', place), seen[place])
    return out


def table_names():
    import make_levels
    return display_names(make_levels.read_table())
