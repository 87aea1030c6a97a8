#!/usr/bin/env python3
"""Takes the README's screenshots with the game itself: every scenario in this folder is played
by `busgame --headless --scenario` from the repository's root, and its {"screenshot": FILE} steps
write the pictures under docs/screenshots/. Offscreen where there is no display.

    tools/screenshots/make_screenshots.py [--busgame PATH]     (default: build/release/src/app/busgame)
"""
import argparse
import glob
import os
import subprocess
import sys


def repo_root():
    return os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--busgame', default=os.path.join('build', 'release', 'src', 'app', 'busgame'))
    args = ap.parse_args(argv)
    root = repo_root()
    game = os.path.abspath(os.path.join(root, args.busgame)) if not os.path.isabs(args.busgame) else args.busgame
    if not os.access(game, os.X_OK):
        print('make_screenshots: no game at %s (build it first, or give --busgame)' % game, file=sys.stderr)
        return 2
    os.makedirs(os.path.join(root, 'docs', 'screenshots'), exist_ok=True)
    env = dict(os.environ, SDL_AUDIODRIVER='dummy')
    failed = 0
    for scenario in sorted(glob.glob(os.path.join(os.path.dirname(os.path.abspath(__file__)), '*.json'))):
        run = subprocess.run([game, '--headless', '--scenario', scenario], cwd=root, env=env,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        shots = [line for line in run.stdout.splitlines() if '"event":"screenshot"' in line]
        status = 'ok' if run.returncode == 0 and shots else 'FAILED (exit %d)' % run.returncode
        print('%-18s %s, %d picture(s)' % (os.path.basename(scenario), status, len(shots)))
        if status != 'ok':
            failed += 1
            sys.stderr.write(run.stderr[-2000:])
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
