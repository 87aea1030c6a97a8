#!/usr/bin/env python3
"""Writes the seed corpora (fuzz/corpus/<target>/seed-*) and the dictionaries (fuzz/dict/*.dict)
from the game's own data: the shipped scenes cut into pieces small enough to mutate quickly, the
bus templates, the language table, the settings, the sound list and clips, the scenarios of
tests/scenarios and typical service answers. Files named repro-* are hand-made reproducers of
faults found so far; they are kept as they are.

Run it after the content changes: python3 fuzz/make_corpus.py
"""
import json
import pathlib
import shutil

ROOT = pathlib.Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"
FUZZ = ROOT / "fuzz"
MAX_SEED = 24 * 1024  # bytes: larger seeds make every mutation slow


def dump(value):
    return json.dumps(value, ensure_ascii=False, separators=(",", ":")) + "\n"


def clear_seeds(target):
    folder = FUZZ / "corpus" / target
    folder.mkdir(parents=True, exist_ok=True)
    for old in folder.glob("seed-*"):
        old.unlink()
    return folder


def write_seeds(target, seeds):
    folder = clear_seeds(target)
    for name, data in seeds:
        if isinstance(data, str):
            data = data.encode()
        if len(data) <= MAX_SEED:
            (folder / f"seed-{name}").write_bytes(data)


def scene_pieces():
    """Whole small scenes; from big ones each root alone, and each child of a big root alone."""
    seeds = []
    for file in sorted((ASSETS / "scenes").glob("*.json")):
        if file.name == "index.json":
            continue
        scene = json.loads(file.read_text())
        stem = file.stem
        if len(file.read_bytes()) <= MAX_SEED:
            seeds.append((f"{stem}.json", file.read_bytes()))
            continue
        for i, root in enumerate(scene["objects"]):
            piece = dump({"objects": [root]})
            if len(piece) <= MAX_SEED:
                seeds.append((f"{stem}-{i}.json", piece))
                continue
            for j, child in enumerate(root.get("children", [])):
                shell = {k: v for k, v in root.items() if k != "children"}
                shell["children"] = [child]
                seeds.append((f"{stem}-{i}-{j}.json", dump({"objects": [shell]})))
    for file in sorted((ASSETS / "resources" / "buses").glob("*.json"))[:3]:
        seeds.append((f"bus-{file.name}", file.read_bytes()))
    return seeds


def keys_of(value, out):
    if isinstance(value, dict):
        for k, v in value.items():
            out.add(k)
            if k == "type" and isinstance(v, str):
                out.add(v)
            keys_of(v, out)
    elif isinstance(value, list):
        for v in value:
            keys_of(v, out)


def write_dict(target, words, extra=()):
    entries = sorted(set(words)) + list(extra)
    lines = []
    for word in entries:
        escaped = "".join(c if 32 <= ord(c) < 127 and c not in '"\\' else "".join(f"\\x{b:02x}" for b in c.encode()) for c in word)
        lines.append(f'"{escaped}"')
    (FUZZ / "dict").mkdir(exist_ok=True)
    (FUZZ / "dict" / f"{target}.dict").write_text(
        f"# Words of our {target} input, made by fuzz/make_corpus.py.\n" + "\n".join(lines) + "\n")


JSON_TOKENS = ["{", "}", "[", "]", ":", ",", "true", "false", "null", '""', "0", "-1", "1.5", "1e400",
               "4294967296", "2147483648", "-2147483649", "3e9", "1e39", "\\u0000", "\\ud800"]


def main():
    scenes = scene_pieces()
    write_seeds("scene", scenes)
    words = set()
    for file in list((ASSETS / "scenes").glob("*.json")) + list((ASSETS / "resources").rglob("*.json")):
        keys_of(json.loads(file.read_text()), words)
    write_dict("scene", {f'"{w}"' for w in words}, JSON_TOKENS)

    table = (ASSETS / "lang" / "languages.txt").read_bytes()
    lines = table.decode().splitlines()
    write_seeds("lang", [("languages.txt", table), ("head.txt", "\n".join(lines[:6]) + "\n"),
                         ("crlf.txt", "\r\n".join(lines[:4]) + "\r\n")])
    write_dict("lang", [w for line in lines[:12] for w in line.split("@")[:1]], ["@", "\n", "\r\n", "\r", "font_size", "\ufeff"])

    write_seeds("settings", [("settings.json", (ASSETS / "settings.json").read_bytes())])
    settings = json.loads((ASSETS / "settings.json").read_text())
    write_dict("settings", [f'"{k}"' for k in settings], JSON_TOKENS + ['"http://"', '"https://"'])

    write_seeds("sound_index", [("index.json", (ASSETS / "sounds" / "index.json").read_bytes())])
    index = json.loads((ASSETS / "sounds" / "index.json").read_text())
    write_dict("sound_index", [f'"{k}"' for k in index["sounds"]] + [f'"{v}"' for v in index["sounds"].values()] + ['"sounds"'],
               JSON_TOKENS + ['"../"', '"/"'])

    write_seeds("wav", [(f.name, f.read_bytes()) for f in sorted((ASSETS / "sounds").glob("*.wav"))])
    write_dict("wav", ["RIFF", "WAVE", "fmt ", "data", "LIST", "\x01\x00", "\x03\x00", "\xfe\xff", "\x10\x00\x00\x00"])

    place = {"code": "0", "data": {"country": "中国", "province": "河北省", "city": "石家庄", "ip": "10.0.0.1", "server_time": "1"}}
    answers = [("beijing.json", {"code": "0", "data": {**place["data"], "province": "北京市", "city": "北京市"}}),
               ("shijiazhuang.json", place),
               ("guangdong.json", {"code": "0", "data": {**place["data"], "province": "广东省", "city": "深圳市"}}),
               ("elsewhere.json", {"code": "0", "data": {**place["data"], "province": "江苏省", "city": "苏州市"}})]
    write_seeds("shield_ip", [(n, dump(a)) for n, a in answers])
    write_dict("shield_ip", ['"code"', '"data"', '"country"', '"province"', '"city"', '"ip"', '"server_time"',
                             '"广东省"', '"北京市"', '"石家庄"', '"市"'], JSON_TOKENS)
    members = ["insert_interval", "check_rate", "insert_show", "insert_limit", "group", "ifopen", "time_status",
               "channel_count", "ad_insert_weights", "ad_excitation_weights", "ad_full"]
    switch = {m: "0" for m in members}
    write_seeds("shield_switch", [(f"ifopen-{v}.json", dump({**switch, "ifopen": v})) for v in ("1", "2", "0")])
    write_dict("shield_switch", [f'"{m}"' for m in members] + ['"1"', '"2"'], JSON_TOKENS)

    scenarios = sorted((ROOT / "tests" / "scenarios").glob("*.json"))
    write_seeds("scenario", [(f.name, f.read_bytes()) for f in scenarios])
    words = set()
    for f in scenarios:
        keys_of(json.loads(f.read_text()), words)
    write_dict("scenario", {f'"{w}"' for w in words}, JSON_TOKENS)


if __name__ == "__main__":
    main()
