"""How the generated world looks: which of the game's generated textures (named in
src/platform/render/textures.cpp) each material of the level tool wears, and its tint.

A texture is drawn multiplied by its material's colour: asphalt, grass and shelters carry their own
colours and are drawn white; building walls keep their row's colour as the tint of the render.
"""

# material name -> (texture, colour or None to keep the colour the tool gave)
LOOKS = {
    'asphalt': ('asphalt', '#ffffff'),
    'grass': ('grass', '#ffffff'),
    'building': ('facade', None),
    'shelter': ('shelter', '#ffffff'),
    'pavement': ('paving', '#ffffff'),
    'kerb': ('kerb', '#ffffff'),
    'stop sign': ('stop_sign', '#ffffff'),
}


def dress(material):
    """The material with its texture (and tint) from LOOKS; others unchanged."""
    look = LOOKS.get(material.get('name'))
    if not look:
        return material
    texture, col = look
    out = dict(material)
    out['texture'] = texture
    if col is not None:
        from scenekit import colour
        out['color'] = colour(col)
    return out
