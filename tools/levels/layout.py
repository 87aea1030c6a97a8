"""Where things stand in the town: a place has an origin, and the rows of the table that belong to
it (its roads, buildings and props, and every level that names it) give their points relative to
it. `resolved` turns a table into one whose points are all in world metres, and fills the named
prop kinds in, so that the scene writer and the checks see plain boxes at world positions.
"""
import copy


def _shift(p, o):
    return [p[0] + o[0], p[1] + o[1]] + list(p[2:])


def box_of(kinds, b):
    """A prop or obstacle with its kind's size and colour filled in (the row's own win)."""
    out = dict(kinds.get(b['kind'], {})) if 'kind' in b else {}
    out.update({k: v for k, v in b.items() if k != 'kind'})
    return out


def place_names(lv):
    """The places a level names: "place" is one name or a list of names."""
    p = lv.get('place')
    return list(p) if isinstance(p, list) else [p]


def origin_of(t, name):
    return t['places'][name].get('origin', [0, 0])


def resolved(t):
    t = copy.deepcopy(t)
    kinds = t.get('propKinds', {})
    for name, place in t['places'].items():
        o = place.get('origin', [0, 0])
        for r in place.get('roads', []):
            r['points'] = [_shift(p, o) for p in r['points']]
        for row in place.get('rows', []):
            row['from'], row['to'] = _shift(row['from'], o), _shift(row['to'], o)
        for key in ('buildings', 'props'):
            place[key] = [dict(box_of(kinds, b), at=_shift(b['at'], o)) for b in place.get(key, [])]
        place['roundabouts'] = [_shift(p, o) for p in place.get('roundabouts', [])]
    for lv in t['levels']:
        o = origin_of(t, place_names(lv)[0])
        lv['start'] = dict(lv['start'], at=_shift(lv['start']['at'], o))
        lv['stops'] = [dict(s, at=_shift(s['at'], o), **({'via': [_shift(v, o) for v in s['via']]} if 'via' in s else {}))
                       for s in lv['stops']]
        for key in ('obstacles', 'props'):
            if key in lv:
                lv[key] = [dict(box_of(kinds, b), at=_shift(b['at'], o)) for b in lv[key]]
    return t
