#!/bin/sh
# Makes the game's small sound clips with sox (22.05 kHz, 16-bit mono, no dither: the same bytes
# on every run). Looping clips hold a whole number of cycles of every tone, so they loop without
# a click. Run from anywhere: ./assets/sounds/generate.sh
set -eu
cd "$(dirname "$0")"
out="-D -r 22050 -c 1 -b 16"

# Parking sensor, one clip per distance band: higher and faster as the gap shrinks.
sox -n $out sensor_far.wav  synth 0.10 sine 660  fade q 0.005 0.10 0.005 pad 0 0.40 gain -n -6
sox -n $out sensor_mid.wav  synth 0.10 sine 880  fade q 0.005 0.10 0.005 pad 0 0.15 gain -n -6
sox -n $out sensor_near.wav synth 0.20 sine 1320 gain -n -6

# Horn: two square tones (360 and 450 Hz, 72 and 90 cycles in 0.2 s), looped while held.
sox -n $out horn.wav synth 0.20 square 360 square 450 remix - gain -6 lowpass 3000 gain -n -3

# Button click: a short decaying tick.
sox -n $out click.wav synth 0.02 sine 2000 fade h 0 0.02 0.018 gain -n -6

# Stop served: a two-note chime (E6 then A6), each ringing out.
sox -n $out chime_a.wav synth 0.35 sine 1318.5 fade q 0.005 0.35 0.3 gain -n -9
sox -n $out chime_b.wav synth 0.55 sine 1760 fade q 0.005 0.55 0.5 gain -n -9
sox chime_a.wav chime_b.wav $out chime.wav
rm chime_a.wav chime_b.wav

# Engine hum: a 50 Hz diesel rumble with falling harmonics, 0.4 s (a whole number of cycles of
# each), looped; the game changes its pitch with the revs.
sox -n $out engine.wav synth 0.4 sine 50 sine 100 sine 150 sine 200 sine 300 \
    remix 1v0.7,2v1,3v0.55,4v0.35,5v0.2 gain -n -6

# Doors: the hiss of the air that moves them (seeded noise, -R, so the bytes stay the same).
sox -R -n $out door.wav synth 0.7 pinknoise fade q 0.01 0.7 0.4 lowpass 3000 gain -n -10
