"""The options' driving tab's part that belongs to the touch controls, for make_menu.py:

    no_tilt_notice(place)   shown by DrivingOptions while tilt is chosen on a device without a
                            tilt sensor: the wheel steers instead
"""
import scenekit as sk


def no_tilt_notice(place):
    return sk.obj('NoTilt', [place, sk.comp('Text', {'text': 'No tilt sensor on this device: the wheel steers instead',
                                                     'fontSize': 20, 'color': sk.colour('#ffdc00'),
                                                     'alignment': 'MiddleCenter'})], active=False)
