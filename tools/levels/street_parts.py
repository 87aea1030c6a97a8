"""Street furniture that the level tool puts round its stops and at its junctions, for
make_levels.py:

    kerbside(length, width)   children of a stop on the kerb side of its bay: a raised pavement
                              with its kerb, and the stop sign on a pole at the bay's front end
    roundabout(name, at)      a mini roundabout at a junction ("roundabouts" of a place): a disc
                              of asphalt over the crossing's lane lines, its white ring, and the
                              low domed island in the middle, which a bus too long to go round it
                              drives over (drawn only, like the kerbs)

In a stop's frame +X is the kerb side (where the shelter stands) and +Z the way the bus faces.
The pavement, kerb and sign are drawn only: a wheel that runs onto them neither bumps the bus
nor costs a life, and the parking sensor does not sound at every stop. The shelter, which a
bus must not hit, keeps its collider (make_levels.py).
"""
import scenekit as sk

KERB_HEIGHT = 0.15   # m
KERB_WIDTH = 0.25    # m
KERB_GAP = 0.05      # m between the bay's painted side and the kerb
PAVEMENT = 3.2       # m, width of the pavement behind the kerb
PAVEMENT_MORE = 4.0  # m the pavement runs on past each end of the bay
SIGN_POLE = 2.6      # m, height of the sign's pole
SIGN = 0.7           # m, side of the sign's panel


def kerbside(length, width):
    x0 = width / 2.0 + KERB_GAP
    run = length + 2 * PAVEMENT_MORE
    pole_x, pole_z = x0 + KERB_WIDTH + 0.4, length / 2.0 + 0.5
    return [
        sk.obj('Kerb', sk.shape('Box', (KERB_WIDTH, KERB_HEIGHT, run), '#c8c8c8', 'kerb', center=(0, KERB_HEIGHT / 2.0, 0)),
               position=(x0 + KERB_WIDTH / 2.0, 0, 0)),
        sk.obj('Pavement', sk.shape('Box', (PAVEMENT, KERB_HEIGHT, run), '#d8d2c8', 'pavement', center=(0, KERB_HEIGHT / 2.0, 0)),
               position=(x0 + KERB_WIDTH + PAVEMENT / 2.0, 0, 0)),
        sk.obj('Sign', sk.shape('Cylinder', (0.08, SIGN_POLE, 0.08), '#5a5a5a', 'pole', center=(0, SIGN_POLE / 2.0, 0)), [
            # The panel faces the bus coming in (the way the stop faces is +Z: the panel looks back).
            sk.obj('Panel', sk.shape('Box', (SIGN, SIGN, 0.05), '#ffffff', 'stop sign'), position=(0, SIGN_POLE + SIGN / 2.0, 0),
                   rotation=(0, 180, 0)),
        ], position=(pole_x, KERB_HEIGHT, pole_z)),
    ]


ROUNDABOUT = 7.0     # m, radius of a mini roundabout's disc of asphalt
ISLAND = 1.6         # m, radius of its domed island
RING = 0.3           # m of white ring round the island


def roundabout(name, at):
    return sk.obj(name, children=[
        sk.obj('Disc', sk.shape('Cylinder', (2 * ROUNDABOUT, 0.01, 2 * ROUNDABOUT), '#3a3a3a', 'asphalt', center=(0, 0.035, 0))),
        sk.obj('Ring', sk.shape('Cylinder', (2 * (ISLAND + RING), 0.01, 2 * (ISLAND + RING)), '#f0f0f0', 'paint line',
                                center=(0, 0.045, 0))),
        sk.obj('Island', sk.shape('Sphere', (2 * ISLAND, 0.25, 2 * ISLAND), '#d8d2c8', 'pavement', center=(0, 0.05, 0))),
    ], position=(at[0], 0, at[1]))
