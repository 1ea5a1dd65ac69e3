#!/usr/bin/env python3
"""Draws the background art of pre-printed label stock as SVG files in data/art, and art.qrc.

Usage: make_art.py [--output DIR]

Each picture is simple line art on a transparent background, drawn in hundredths of an inch on a
viewBox with the proportions of the label it belongs to (the program stretches it over the label).
The file name is the art's resource name: "AV5196.BMP" in a layout is data/art/AV5196.svg.
"""

import argparse
import math
import os

DEFAULT_OUTPUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "art")

INK = "#000000"
GREY = "#808080"
LINE = 2  # stroke width, hundredths of an inch


class Picture:
    """An SVG picture of w x h hundredths of an inch."""

    def __init__(self, w, h, title):
        self.w, self.h, self.title, self.parts = w, h, title, []

    def add(self, text):
        self.parts.append(text)
        return self

    def outline(self, radius=6):
        return self.rect(1, 1, self.w - 2, self.h - 2, radius)

    def rect(self, x, y, w, h, radius=0, fill="none", stroke=INK, width=LINE, dash=None):
        extra = ' rx="%s"' % fmt(radius) if radius else ""
        return self.add('<rect x="%s" y="%s" width="%s" height="%s"%s%s/>' % (
            fmt(x), fmt(y), fmt(w), fmt(h), extra, paint(fill, stroke, width, dash)))

    def line(self, x1, y1, x2, y2, stroke=INK, width=LINE, dash=None):
        return self.add('<line x1="%s" y1="%s" x2="%s" y2="%s"%s/>' % (
            fmt(x1), fmt(y1), fmt(x2), fmt(y2), paint("none", stroke, width, dash)))

    def circle(self, cx, cy, r, fill="none", stroke=INK, width=LINE, dash=None):
        return self.add('<circle cx="%s" cy="%s" r="%s"%s/>' % (
            fmt(cx), fmt(cy), fmt(r), paint(fill, stroke, width, dash)))

    def path(self, d, fill="none", stroke=INK, width=LINE, dash=None):
        return self.add('<path d="%s"%s/>' % (d, paint(fill, stroke, width, dash)))

    def rules(self, x1, x2, y_first, y_last, step, stroke=GREY):
        y = y_first
        while y <= y_last + 1e-9:
            self.line(x1, y, x2, y, stroke=stroke, width=1.5)
            y += step
        return self

    def svg(self):
        head = ('<svg xmlns="http://www.w3.org/2000/svg" width="%sin" height="%sin" '
                'viewBox="0 0 %s %s">' % (fmt(self.w / 100), fmt(self.h / 100), fmt(self.w),
                                           fmt(self.h)))
        return "\n".join(['<?xml version="1.0" encoding="UTF-8"?>',
                          "<!-- Quillmark background art: %s -->" % self.title, head,
                          "<title>%s</title>" % self.title]
                         + ["  " + p for p in self.parts] + ["</svg>", ""])


def fmt(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def paint(fill, stroke, width, dash):
    out = ' fill="%s"' % fill
    if stroke != "none":
        out += ' stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"' % (
            stroke, fmt(width))
    if dash:
        out += ' stroke-dasharray="%s"' % dash
    return out


def tab_shape(p, slope=0.18):
    """The outline of one divider tab: wide at the bottom, bevelled at the top corners."""
    w, h = p.w, p.h
    s = h * slope * 2
    p.path("M 1 %s L %s 1 L %s 1 L %s %s Z" % (fmt(h - 1), fmt(s), fmt(w - s), fmt(w - 1),
                                                 fmt(h - 1)))
    p.line(s * 0.5, h / 2, w - s * 0.5, h / 2, stroke=GREY, width=1.5, dash="4 3")
    return p


def diskette_icon(p, x, y, size):
    p.rect(x, y, size, size, 2, width=1.5)
    p.rect(x + size * 0.25, y, size * 0.5, size * 0.35, width=1.5)
    p.rect(x + size * 0.18, y + size * 0.55, size * 0.64, size * 0.45, fill=GREY, stroke="none")


def stamp_box(p, x, y, w, h):
    p.rect(x, y, w, h, stroke=GREY, width=1.5, dash="3 2")


def art():
    pics = {}

    # 3.5-inch diskette labels: the strip above the fold wraps over the diskette's top edge.
    p = Picture(275, 275, "3.5-inch diskette label with fold line").outline()
    p.line(8, 62, 267, 62, dash="6 4")
    diskette_icon(p, 14, 14, 34)
    p.rules(25, 250, 120, 245, 31)
    pics["AV5196"] = p

    p = Picture(275, 275, "3.5-inch diskette label with title band and check boxes").outline()
    p.line(8, 62, 267, 62, dash="6 4")
    p.rect(14, 74, 247, 30, 3, fill=GREY, stroke="none")
    p.rules(25, 250, 140, 200, 30)
    for i in range(3):
        p.rect(25 + i * 80, 225, 18, 18, width=1.5)
    pics["AV5896"] = p

    p = Picture(275, 275, "continuous diskette label with inset frame").outline()
    p.line(8, 62, 267, 62, dash="6 4")
    p.rect(14, 74, 247, 187, 4, stroke=GREY, width=1.5)
    p.rules(30, 245, 110, 230, 40)
    pics["AV4266"] = p

    # 5.25-inch diskette label: a writing area beside a shaded edge strip.
    p = Picture(400, 150, "5.25-inch diskette label").outline()
    p.rect(1, 1, 40, 148, fill=GREY, stroke="none")
    p.rules(60, 380, 45, 125, 40)
    pics["AV5097"] = p

    # CD label: outer edge, centre hole and the clamping ring.
    p = Picture(463, 463, "CD label with centre hole")
    c = 231.5
    p.circle(c, c, 230)
    p.circle(c, c, 81)
    p.circle(c, c, 95, stroke=GREY, width=1.5, dash="5 4")
    p.circle(c, c, 218, stroke=GREY, width=1.5)
    pics["AV5824"] = p

    # Tent card: one face with a scored fold along its top edge.
    p = Picture(850, 250, "tent card face with scored fold")
    p.rect(1, 1, 848, 248)
    p.line(1, 12, 849, 12, dash="8 5")
    p.rect(30, 35, 790, 190, 10, stroke=GREY, width=1.5)
    pics["AV5305"] = p

    # Index cards: a heading rule, then ruled lines.
    p = Picture(500, 300, "ruled index card with heading line").outline(0)
    p.line(1, 62, 499, 62, stroke=GREY, width=3)
    p.rules(1, 499, 92, 280, 25)
    p.line(50, 1, 50, 299, stroke=GREY, width=1)
    pics["AV5386"] = p

    p = Picture(500, 300, "continuous index card").outline(0)
    p.line(1, 55, 499, 55, stroke=GREY, width=3)
    p.rules(20, 480, 85, 275, 30)
    pics["AV4169"] = p

    # File folder labels: a pre-printed colour bar.
    p = Picture(344, 67, "file folder label with colour bar along the top").outline(4)
    p.rect(1, 1, 342, 16, fill=GREY, stroke="none")
    pics["AV5766"] = p

    p = Picture(344, 67, "file folder label with colour bar at the left").outline(4)
    p.rect(1, 1, 40, 65, fill=GREY, stroke="none")
    pics["AV8166"] = p

    p = Picture(344, 67, "file folder label with colour bar along the bottom").outline(4)
    p.rect(1, 50, 342, 16, fill=GREY, stroke="none")
    p.line(60, 32, 284, 32, stroke=GREY, width=1.5)
    pics["AV2180"] = p

    # Name badges: a header band and a line for the name.
    p = Picture(338, 233, "name badge with header band").outline(19)
    p.path("M 1 56 L 1 20 Q 1 1 20 1 L 318 1 Q 337 1 337 20 L 337 56 Z", fill=GREY, stroke="none")
    p.line(30, 180, 308, 180, stroke=GREY, width=1.5)
    pics["AV5895"] = p

    p = Picture(400, 300, "name badge insert with double frame").outline(0)
    p.rect(12, 12, 376, 276, 8, stroke=GREY, width=1.5)
    p.rect(12, 236, 376, 52, fill=GREY, stroke="none")
    p.line(40, 190, 360, 190, stroke=GREY, width=1.5)
    pics["AV5391"] = p

    # Audio cassette label: the tape window with its two reels.
    p = Picture(350, 167, "audio cassette label with tape window").outline(8)
    p.line(20, 30, 330, 30, stroke=GREY, width=1.5)
    p.line(20, 55, 330, 55, stroke=GREY, width=1.5)
    p.rect(95, 80, 160, 58, 12)
    p.circle(135, 109, 16)
    p.circle(215, 109, 16)
    for cx in (135, 215):
        for k in range(6):
            a = k * math.pi / 3
            p.line(cx + 7 * math.cos(a), 109 + 7 * math.sin(a), cx + 16 * math.cos(a),
                   109 + 16 * math.sin(a), width=1)
    pics["AV5198"] = p

    # Rotary card: the two mounting slots along the bottom edge.
    p = Picture(400, 217, "rotary file card with mounting slots")
    p.path("M 1 1 L 399 1 L 399 216 L 266 216 L 266 186 A 10 10 0 1 0 254 186 L 254 216"
           " L 146 216 L 146 186 A 10 10 0 1 0 134 186 L 134 216 L 1 216 Z")
    p.line(1, 45, 399, 45, stroke=GREY, width=3)
    p.rules(20, 380, 75, 150, 25)
    pics["AV5385"] = p

    # Video tape face label: frame and title band.
    p = Picture(306, 183, "video tape face label").outline(6)
    p.rect(10, 10, 286, 36, 4, fill=GREY, stroke="none")
    p.rect(10, 56, 286, 117, 4, stroke=GREY, width=1.5)
    pics["AV5776"] = p

    # Continuous address labels.
    p = Picture(350, 94, "address label with stamp box").outline(6)
    stamp_box(p, 296, 10, 42, 50)
    p.rules(20, 270, 34, 80, 23)
    pics["AV4160"] = p

    p = Picture(350, 94, "return address label with envelope").outline(6)
    p.rect(14, 24, 62, 44, width=1.5)
    p.path("M 14 24 L 45 50 L 76 24", width=1.5)
    p.rules(95, 330, 32, 78, 23)
    pics["AV4161"] = p

    # Postcard: message half, address half, stamp box.
    p = Picture(550, 350, "postcard back with stamp box and address lines").outline(0)
    p.line(275, 30, 275, 320, stroke=GREY, width=1.5)
    stamp_box(p, 450, 20, 80, 95)
    p.rules(300, 520, 180, 300, 40)
    pics["AV4168"] = p

    # Index tab strips: a row of tabs along a divider edge.
    for name, tabs in (("AV12295", 5), ("AV12297", 8)):
        w = 100 * tabs
        p = Picture(w, 60, "index divider strip of %d tabs" % tabs)
        p.line(1, 59, w - 1, 59)
        for i in range(tabs):
            x = i * 100
            p.path("M %s 59 L %s 5 L %s 1 L %s 1 L %s 5 L %s 59" % (
                fmt(x + 4), fmt(x + 10), fmt(x + 18), fmt(x + 82), fmt(x + 90), fmt(x + 96)),
                width=1.5)
        pics[name] = p

    # Single divider tab labels, folded over the tab.
    for name, w in (("AVWSD5", 175), ("AVWSD8", 113), ("AVWSI13", 75), ("AVWSI15", 65)):
        pics[name] = tab_shape(Picture(w, 50, "divider tab label, folded along the middle"))
    return pics


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--output", default=DEFAULT_OUTPUT)
    args = ap.parse_args()
    os.makedirs(args.output, exist_ok=True)
    pics = art()
    for name, pic in sorted(pics.items()):
        with open(os.path.join(args.output, name + ".svg"), "w", encoding="utf-8", newline="\n") as f:
            f.write(pic.svg())
    qrc = ["<!-- Background art pictures of pre-printed label stock, embedded under :/art -->",
           "<!DOCTYPE RCC>",
           '<RCC version="1.0">', '<qresource prefix="/art">']
    qrc += ["    <file>%s.svg</file>" % name for name in sorted(pics)]
    qrc += ["</qresource>", "</RCC>", ""]
    with open(os.path.join(args.output, "art.qrc"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(qrc))
    print("wrote %d pictures and art.qrc to %s" % (len(pics), os.path.normpath(args.output)))


if __name__ == "__main__":
    main()
