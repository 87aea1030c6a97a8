"""Small helpers shared by the content tools: scene objects and components as JSON, stable
number formatting, and writing or checking generated files.

Generated files are checked in. `--check` regenerates in memory and compares with what is on
disk, so a table edited without regenerating (or a generated file edited by hand) is caught.
"""
import json
import math
import os
import sys

import looks


def num(x):
    """A number as the scene files keep it: integers stay integers, others get 4 decimals."""
    if isinstance(x, bool):
        return x
    if isinstance(x, int):
        return x
    r = round(float(x), 4)
    if r == int(r) and abs(r) < 1e9:
        return int(r)
    return r


def vec(*xs):
    return [num(x) for x in xs]


def colour(c):
    """'#rrggbb' or '#rrggbbaa' or a list of 3-4 numbers 0..1 -> [r, g, b, a]."""
    if isinstance(c, str):
        h = c.lstrip('#')
        if len(h) not in (6, 8):
            raise ValueError('colour %r: expected #rrggbb or #rrggbbaa' % c)
        parts = [int(h[i:i + 2], 16) / 255.0 for i in range(0, len(h), 2)]
        if len(parts) == 3:
            parts.append(1.0)
        return [num(p) for p in parts]
    if len(c) == 3:
        c = list(c) + [1.0]
    return [num(p) for p in c]


def comp(type_name, fields=None, on=None):
    c = {'type': type_name}
    if on is not None:
        c['on'] = on
    if fields:
        c['fields'] = fields
    return c


def obj(name, components=None, children=None, position=None, rotation=None, scale=None, tag=None, active=None):
    o = {'name': name}
    if tag is not None:
        o['tag'] = tag
    if active is not None:
        o['active'] = active
    if position is not None:
        o['position'] = vec(*position)
    if rotation is not None:
        o['rotation'] = vec(*rotation)
    if scale is not None:
        o['scale'] = vec(*scale)
    if components:
        o['components'] = list(components)
    if children:
        o['children'] = list(children)
    return o


def material(name, col, texture=None):
    m = {'name': name, 'color': colour(col)}
    if texture:
        m['texture'] = texture
    return m


def shape(kind, size, col, name=None, center=None, visible=None):
    """MeshFilter + MeshRenderer for a primitive of `size` metres in colour `col`."""
    mf = {'shape': kind, 'size': vec(*size)}
    if center is not None:
        mf['center'] = vec(*center)
    mr = {'materials': [looks.dress(material(name or kind.lower(), col))]}
    if visible is not None:
        mr['visible'] = visible
    return [comp('MeshFilter', mf), comp('MeshRenderer', mr)]


def yaw_dir(deg):
    """Unit (x, z) of a heading: 0 faces +Z, 90 faces +X."""
    r = math.radians(deg)
    return math.sin(r), math.cos(r)


def local_to_world(origin, heading, right, forward):
    """World (x, z) of a point `right` metres to the right and `forward` metres ahead."""
    fx, fz = yaw_dir(heading)
    rx, rz = fz, -fx
    return origin[0] + rx * right + fx * forward, origin[1] + rz * right + fz * forward


def _flat(v):
    """Short enough to stay on one line: scalars, and lists / objects of scalars or of such lists."""
    if isinstance(v, (list, dict)):
        items = v.values() if isinstance(v, dict) else v
        return all(not isinstance(x, (list, dict)) or (isinstance(x, list) and all(not isinstance(y, (list, dict)) for y in x))
                   for x in items)
    return True


def _dump(v, indent):
    if _flat(v):
        return json.dumps(v, ensure_ascii=False, separators=(', ', ': '))
    pad = ' ' * (indent + 1)
    if isinstance(v, dict):
        inner = (',\n').join('%s%s: %s' % (pad, json.dumps(k, ensure_ascii=False), _dump(x, indent + 1)) for k, x in v.items())
        return '{\n' + inner + '\n' + ' ' * indent + '}'
    inner = (',\n').join(pad + _dump(x, indent + 1) for x in v)
    return '[\n' + inner + '\n' + ' ' * indent + ']'


def dumps(doc):
    """JSON with one line per component and per leaf object, so that diffs of the generated files
    stay readable."""
    return _dump(doc, 0) + '\n'


def load_json(path):
    try:
        with open(path, encoding='utf-8') as f:
            return json.load(f)
    except FileNotFoundError:
        return None
    except json.JSONDecodeError as e:
        raise SystemExit('%s: not valid JSON: %s' % (path, e))


def emit(outputs, check, stale_dirs=()):
    """Writes {path: text} (or, with `check`, compares). Files in `stale_dirs` that the tool did not
    generate count as differences. Returns the process exit code."""
    bad = []
    for path, text in sorted(outputs.items()):
        try:
            with open(path, encoding='utf-8') as f:
                current = f.read()
        except FileNotFoundError:
            current = None
        if current == text:
            continue
        if check:
            bad.append(('missing' if current is None else 'differs') + ': ' + os.path.relpath(path))
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'w', encoding='utf-8') as f:
                f.write(text)
            print('wrote', os.path.relpath(path))
    wanted = {os.path.abspath(p) for p in outputs}
    for d in stale_dirs:
        if not os.path.isdir(d):
            continue
        for name in sorted(os.listdir(d)):
            p = os.path.abspath(os.path.join(d, name))
            if p.endswith('.json') and p not in wanted:
                if check:
                    bad.append('not generated from the table: ' + os.path.relpath(p))
                else:
                    os.remove(p)
                    print('removed', os.path.relpath(p))
    if bad:
        print('generated content is out of date with its table (run the tool without --check):', file=sys.stderr)
        for b in bad:
            print('  ' + b, file=sys.stderr)
        return 1
    return 0


def repo_root():
    return os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
