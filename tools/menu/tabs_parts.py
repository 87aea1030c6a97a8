"""Tabs that show which page is open: a bar along the foot of the tab, up while its page is
active (TabMark on the tab). make_menu.py marks the level menu's, the options' and the side panel's tabs with it.

    <tab>/Open      the bar; TabMark on <tab> names the page and the bar

The level menu's second and third page tabs also put the free-roam page away (`also_hide`): their
controller's operations leave it as it is, and two pages would show over each other.
"""


def marked(m, tab, tab_path, page_path, colour):
    """`tab` (a button made by the menu tool `m`, at `tab_path`) with the mark of `page_path`."""
    tab['components'].append(m.sk.comp('TabMark', {'page': page_path, 'mark': tab_path + '/Open'}))
    tab.setdefault('children', []).append(
        m.sk.obj('Open', [m.rect((0.08, 0.04), (0.92, 0.14)), m.image(colour, raycast=False)], active=False))
    return tab


def also_hide(m, tabs, page_path):
    """Each of `tabs` (buttons made by the menu tool `m`) also hides `page_path` when tapped."""
    for tab in tabs:
        button = next(comp for comp in tab['components'] if comp['type'] == 'Button')
        button['fields']['onClick'].append(m.show(page_path, False))


def give_way(m, name, controls, panels):
    """An object `name` whose GiveWay puts `controls` away while any of `panels` is up (corner
    buttons that would open something over them)."""
    return m.sk.obj(name, [m.sk.comp('GiveWay', {'controls': controls, 'panels': panels})])
