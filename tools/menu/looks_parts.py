"""The frame-rate choice on the options' General page: a caption and one button per choice
(the display's rate, 30 and 60 fps), each with a mark that shows the stored choice.

    General/FrameRate          FrameRateOptions (caps, capMarks)
      Caption, Cap<i>/Mark     the buttons call SetFrameRateCap(caps[i])
"""

CAPS = ((0, 'Display'), (30, '30 fps'), (60, '60 fps'))


def frame_rate(m, page_path, c):
    """Objects to add to the General page at `page_path`. `m` is the menu tool, whose builders
    (button, box, text, rect, image, call, fill) make the controls."""
    path = page_path + '/FrameRate'
    buttons, marks = [], []
    for i, (fps, caption) in enumerate(CAPS):
        buttons.append(m.button('Cap%d' % i, caption, m.box(-130 + 130 * i, 10, 120, 50),
                                [m.call(path, 'FrameRateOptions', 'SetFrameRateCap', fps)], c['button'], 18, children=[
                                    m.sk.obj('Mark', [m.rect((0.1, 0.06), (0.9, 0.14)), m.image(c['accent'], raycast=False)],
                                             active=False)]))
        marks.append(path + '/Cap%d/Mark' % i)
    return [m.sk.obj('FrameRate', [m.fill(), m.sk.comp('FrameRateOptions', {'caps': [f for f, _ in CAPS], 'capMarks': marks})],
                     [m.sk.obj('Caption', [m.box(0, 75, 300, 40), m.text('Frame rate', 26)])] + buttons)]
