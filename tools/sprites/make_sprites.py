#!/usr/bin/env python3
"""Writes the game's SVG sprites into assets/sprites/.

The SVGs are committed; this script is how they were drawn, so a change to the look is made
here and the files are written again: python3 tools/sprites/make_sprites.py

Rules that keep the files readable by the small SVG rasteriser the game uses: only paths,
circles, ellipses, rects, polylines, groups with transforms and linear gradients; no text, no
filters, no CSS, no masks.
"""

import math
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sprites")

INK = "#22172b"  # every outline
CAT = "#f59b3a"
CAT_DARK = "#d4731f"
CREAM = "#ffe4b8"
PINK = "#ff8fab"
WHITE = "#ffffff"
GOLD = "#ffd23f"
GOLD_DARK = "#e0a100"
ENEMY = "#8e44ad"
ENEMY_DARK = "#5e2a7a"
BLUE = "#1f93e6"
BLUE_DARK = "#105fa3"
RED = "#ff4f7b"
RED_DARK = "#c42a55"
GREEN = "#58c548"
GREEN_DARK = "#3a8f2f"

sprites = {}


def f(v):
    s = f"{v:.1f}"
    return s[:-2] if s.endswith(".0") else s


def svg(w, h, body, defs=""):
    d = f"<defs>{defs}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">{d}{body}</svg>\n')


def style(fill, stroke=INK, sw=6, extra=""):
    s = f'fill="{fill}"'
    if stroke:
        s += f' stroke="{stroke}" stroke-width="{f(sw)}" stroke-linejoin="round"'
    return s + extra


def ellipse(cx, cy, rx, ry, fill, stroke=INK, sw=6, extra=""):
    return (f'<ellipse cx="{f(cx)}" cy="{f(cy)}" rx="{f(rx)}" ry="{f(ry)}" '
            f'{style(fill, stroke, sw, extra)}/>')


def circle(cx, cy, r, fill, stroke=INK, sw=6, extra=""):
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" {style(fill, stroke, sw, extra)}/>'


def rect(x, y, w, h, rx, fill, stroke=INK, sw=6, extra=""):
    return (f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}" rx="{f(rx)}" '
            f'ry="{f(rx)}" {style(fill, stroke, sw, extra)}/>')


def poly(points, fill, stroke=INK, sw=6, closed=True, extra=""):
    d = "M" + " L".join(f"{f(x)} {f(y)}" for x, y in points) + (" Z" if closed else "")
    return f'<path d="{d}" {style(fill, stroke, sw, extra)}/>'


def path(d, fill, stroke=INK, sw=6, extra=""):
    return f'<path d="{d}" {style(fill, stroke, sw, extra)}/>'


def line(points, color, width, cap="round"):
    d = "M" + " L".join(f"{f(x)} {f(y)}" for x, y in points)
    return (f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{f(width)}" '
            f'stroke-linecap="{cap}" stroke-linejoin="round"/>')


def limb(points, color, width, outline=5):
    """A thick rounded stroke with an outline: drawn twice, ink first."""
    return line(points, INK, width + 2 * outline) + line(points, color, width)


def group(body, transform):
    return f'<g transform="{transform}">{body}</g>'


def arc(cx, cy, rx, ry, a0, a1, steps=16):
    pts = []
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return pts


def star(cx, cy, r_out, r_in, n, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def lin_grad(gid, stops, x1=0, y1=0, x2=0, y2=100):
    """A gradient across the shape's box. The ends are written as percentages: the rasteriser
    reads plain numbers as pixels even in the box's own units."""
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return (f'<linearGradient id="{gid}" x1="{x1}%" y1="{y1}%" x2="{x2}%" y2="{y2}%">{s}'
            f'</linearGradient>')


# ---------------------------------------------------------------- the cat


def cat_face(cx, cy, eyes="open", mouth="smile"):
    """Head seen from the front, centred on (cx, cy), about 70 wide."""
    out = []
    for side in (-1, 1):
        ear = [(cx + side * 30, cy - 6), (cx + side * 30, cy - 36), (cx + side * 8, cy - 24)]
        out.append(poly(ear, CAT))
        inner = [(cx + side * 26, cy - 11), (cx + side * 26, cy - 28), (cx + side * 14, cy - 21)]
        out.append(poly(inner, PINK, None))
    out.append(ellipse(cx, cy, 35, 28, CAT))
    for dx in (-8, 0, 8):
        out.append(line([(cx + dx, cy - 26), (cx + dx * 0.8, cy - 17)], CAT_DARK, 4))
    out.append(ellipse(cx, cy + 12, 16, 11, CREAM, None))
    for side in (-1, 1):
        ex = cx + side * 14
        if eyes == "open":
            out.append(ellipse(ex, cy - 2, 5.5, 7.5, INK, None))
            out.append(circle(ex + 2, cy - 5, 2.2, WHITE, None))
        elif eyes == "closed":
            out.append(line([(ex - 6, cy - 1), (ex, cy + 2), (ex + 6, cy - 1)], INK, 4))
        elif eyes == "happy":
            out.append(line([(ex - 6, cy + 1), (ex, cy - 5), (ex + 6, cy + 1)], INK, 4))
        elif eyes == "x":
            out.append(line([(ex - 5, cy - 7), (ex + 5, cy + 3)], INK, 4))
            out.append(line([(ex + 5, cy - 7), (ex - 5, cy + 3)], INK, 4))
    out.append(poly([(cx - 5, cy + 6), (cx + 5, cy + 6), (cx, cy + 11)], PINK, INK, 2.5))
    if mouth == "smile":
        out.append(line([(cx - 8, cy + 14), (cx - 4, cy + 17), (cx, cy + 13), (cx + 4, cy + 17),
                         (cx + 8, cy + 14)], INK, 3))
    elif mouth == "open":
        out.append(path(f"M{f(cx - 7)} {f(cy + 14)} Q{f(cx)} {f(cy + 27)} {f(cx + 7)} {f(cy + 14)} Z",
                        "#c2185b", INK, 3))
    elif mouth == "tongue":
        out.append(line([(cx - 7, cy + 15), (cx + 7, cy + 15)], INK, 3))
        out.append(path(f"M{f(cx - 1)} {f(cy + 15)} Q{f(cx + 2)} {f(cy + 26)} {f(cx + 7)} {f(cy + 15)} Z",
                        PINK, INK, 2.5))
    for side in (-1, 1):
        for dy, tilt in ((6, -3), (12, 3)):
            x0 = cx + side * 22
            out.append(line([(x0, cy + dy), (x0 + side * 16, cy + dy + tilt)], INK, 2.5))
    return "".join(out)


def cat_sitting(tail_angle=0.0, eyes="open", mouth="smile", paw=None):
    """The cat sitting, seen from the front, in a 128 box. paw: None, 'l' or 'r' raised."""
    out = []
    a = math.radians(tail_angle)
    tip = (100 + 22 * math.sin(a), 40 + 10 * (1 - math.cos(a)))
    tail = [(84, 112), (106, 98), (112, 74), tip]
    if paw == "r":  # the tail goes to the other side, clear of the raised paw
        tail = [(128 - x, y) for x, y in tail]
    out.append(limb(tail, CAT, 9))
    out.append(ellipse(64, 94, 30, 28, CAT))
    out.append(ellipse(64, 100, 16, 18, CREAM, None))
    front = []  # the raised paw is drawn over the head
    for side in (-1, 1):
        raised = (paw == "l" and side < 0) or (paw == "r" and side > 0)
        if raised:
            sx = 64 + side * 22
            px, py = 64 + side * 44, 38
            front.append(limb([(sx, 92), (sx + side * 14, 70), (px, py + 4)], CAT, 11))
            front.append(ellipse(px, py, 10, 9, CREAM))
            for k in range(3):
                ang = math.radians(-90 + side * (30 - k * 40))
                r0, r1 = 14, 21
                front.append(line([(px + r0 * math.cos(ang), py + r0 * math.sin(ang)),
                                   (px + r1 * math.cos(ang), py + r1 * math.sin(ang))],
                                  GOLD_DARK, 5))
        else:
            out.append(ellipse(64 + side * 12, 118, 11, 7, CREAM))
    out.append(cat_face(64, 50, eyes, mouth))
    out.extend(front)
    return "".join(out)


def cat_running(phase):
    """Side view facing right; phase 0..3 steps through one stride."""
    bob = [0, -5, -1, -4][phase]
    # (hip angle, knee offset) per leg for the four poses: stretched, passing, gathered, passing
    front = [(-45, 20), (-10, 0), (25, -8), (5, 6)][phase]
    back = [(50, -12), (15, 4), (-30, 10), (-5, -6)][phase]
    tail = [(-35), (-20), (-5), (-25)][phase]
    out = []
    y = 80 + bob

    def leg(hx, hy, ang, bend, far):
        a = math.radians(90 + ang)
        kx, ky = hx + 14 * math.cos(a) + bend * 0.4, hy + 14 * math.sin(a)
        fx, fy = kx + 14 * math.cos(a + math.radians(bend)), ky + 14 * math.sin(a + math.radians(bend))
        color = CAT_DARK if far else CAT
        return limb([(hx, hy), (kx, ky), (fx, min(fy, 122))], color, 9)

    out.append(leg(40, y + 8, back[0] + 12, back[1], True))
    out.append(leg(78, y + 8, front[0] + 12, front[1], True))
    ta = math.radians(tail)
    out.append(limb([(28, y - 4), (14, y - 12 + 8 * math.sin(ta)), (8, y - 32 + 10 * math.sin(ta)),
                     (14 + 6 * math.cos(ta), y - 44)], CAT, 9))
    out.append(ellipse(58, y, 34, 19, CAT))
    for dx in (-12, 0, 12):
        out.append(line([(58 + dx, y - 18), (56 + dx, y - 8)], CAT_DARK, 4))
    out.append(ellipse(62, y + 8, 20, 8, CREAM, None))
    out.append(leg(40, y + 8, back[0], back[1], False))
    out.append(leg(78, y + 8, front[0], front[1], False))
    hx, hy = 94, y - 20
    out.append(poly([(hx - 14, hy - 14), (hx - 16, hy - 40), (hx + 2, hy - 22)], CAT))
    out.append(poly([(hx + 2, hy - 20), (hx + 12, hy - 42), (hx + 20, hy - 16)], CAT))
    out.append(poly([(hx + 6, hy - 22), (hx + 12, hy - 35), (hx + 16, hy - 19)], PINK, None))
    out.append(ellipse(hx, hy, 26, 22, CAT))
    out.append(ellipse(hx + 12, hy + 8, 13, 9, CREAM, None))
    out.append(ellipse(hx + 8, hy - 4, 5, 7, INK, None))
    out.append(circle(hx + 10, hy - 7, 2, WHITE, None))
    out.append(poly([(hx + 22, hy + 2), (hx + 27, hy + 2), (hx + 25, hy + 7)], PINK, INK, 2.5))
    out.append(line([(hx + 18, hy + 12), (hx + 22, hy + 14), (hx + 26, hy + 11)], INK, 3))
    out.append(line([(hx + 14, hy + 8), (hx + 32, hy + 5)], INK, 2.5))
    out.append(line([(hx + 14, hy + 12), (hx + 31, hy + 14)], INK, 2.5))
    if phase in (0, 2):
        for k in range(3):
            yy = y - 10 + k * 10
            out.append(line([(4, yy), (4 + 10 - 3 * k, yy)], "#7fd3f7", 4))
    return "".join(out)


def cat_dead():
    out = []
    out.append(limb([(28, 108), (12, 100), (8, 84)], CAT, 9))
    out.append(ellipse(70, 104, 44, 17, CAT))
    out.append(ellipse(74, 110, 24, 6, CREAM, None))
    for x in (50, 66, 82, 98):
        out.append(limb([(x, 96), (x + 4, 80)], CAT, 8))
        out.append(circle(x + 4, 78, 4.5, CREAM, INK, 3))
    out.append(group(cat_face(0, 0, "x", "tongue"), "translate(42 86) rotate(-18) scale(0.8)"))
    for cx, cy in ((24, 32), (52, 22), (80, 32)):
        out.append(poly(star(cx, cy, 11, 4.5, 5), GOLD, INK, 3))
    return "".join(out)


sprites["cat_idle_0"] = svg(128, 128, cat_sitting(0, "open"))
sprites["cat_idle_1"] = svg(128, 128, cat_sitting(-25, "closed"))
for i in range(4):
    sprites[f"cat_run_{i}"] = svg(128, 128, cat_running(i))
sprites["cat_dead"] = svg(128, 128, cat_dead())
sprites["cat_note_l"] = svg(128, 128, cat_sitting(10, "happy", "open", "l"))
sprites["cat_note_r"] = svg(128, 128, cat_sitting(-10, "happy", "open", "r"))

# ---------------------------------------------------------------- enemies


def spiky_body(cx, cy, rx, ry, spin, eyes):
    out = []
    pts = []
    n = 10
    for i in range(2 * n):
        r = 1.0 if i % 2 == 0 else 0.72
        a = math.radians(spin + i * 180 / n)
        pts.append((cx + rx * r * math.cos(a), cy + ry * r * math.sin(a)))
    out.append(poly(pts, ENEMY))
    out.append(ellipse(cx, cy, rx * 0.62, ry * 0.62, "#a55cc4", None))
    out.append(ellipse(cx - rx * 0.25, cy - ry * 0.32, rx * 0.16, ry * 0.1, "#d7a6ea", None))
    ex = rx * 0.26
    if eyes == "angry":
        for side in (-1, 1):
            out.append(ellipse(cx + side * ex, cy + ry * 0.05, 8, 9, WHITE, INK, 3))
            out.append(circle(cx + side * ex - side * 1.5, cy + ry * 0.1, 4, INK, None))
            out.append(line([(cx + side * (ex + 11), cy - ry * 0.2), (cx + side * 3, cy - ry * 0.05)],
                            INK, 5))
        out.append(line([(cx - 8, cy + ry * 0.36), (cx, cy + ry * 0.3), (cx + 8, cy + ry * 0.36)],
                        INK, 4))
    else:
        for side in (-1, 1):
            x0 = cx + side * ex
            out.append(line([(x0 - 6, cy - 6), (x0 + 6, cy + 4)], INK, 4))
            out.append(line([(x0 + 6, cy - 6), (x0 - 6, cy + 4)], INK, 4))
        out.append(ellipse(cx, cy + ry * 0.4, 7, 4, INK, None))
    return "".join(out)


def enemy_fall(frame):
    out = []
    for k, x in enumerate((44, 64, 84)):
        top = 4 + (k % 2) * 6 + frame * 3
        out.append(line([(x, top), (x, top + 12)], "#c9a0dc", 5))
    out.append(spiky_body(64, 72, 50, 50, frame * 18, "angry"))
    return svg(128, 128, "".join(out))


def enemy_landed():
    out = []
    for side in (-1, 1):
        for dx, dy, r in ((48, 82, 7), (56, 68, 5), (40, 70, 4)):
            out.append(circle(64 + side * dx, dy, r, "#efe6d6", INK, 3))
    out.append(spiky_body(64, 100, 56, 26, 0, "dizzy"))
    for cx, cy in ((44, 54), (84, 54)):
        out.append(poly(star(cx, cy, 10, 4, 5), GOLD, INK, 3))
    return svg(128, 128, "".join(out))


sprites["enemy_fall_0"] = enemy_fall(0)
sprites["enemy_fall_1"] = enemy_fall(1)
sprites["enemy_landed"] = enemy_landed()

# ---------------------------------------------------------------- note item and notes


def music_note(cx, cy, s, fill):
    """An eighth note, head at (cx, cy), s = scale (1 = 50 high)."""
    head = ellipse(cx, cy, 13 * s, 10 * s, fill, INK, 5 * s, f' transform="rotate(-20 {f(cx)} {f(cy)})"')
    sx = cx + 11 * s
    stem = limb([(sx, cy - 2 * s), (sx, cy - 42 * s)], fill, 5 * s, 4 * s)
    flag = limb([(sx, cy - 42 * s), (sx + 14 * s, cy - 32 * s), (sx + 16 * s, cy - 18 * s)], fill,
                5 * s, 4 * s)
    return stem + flag + head


def note_item():
    out = [circle(64, 64, 58, "#fff6c4", INK, 5, ' fill-opacity="0.9"')]
    out.append(circle(64, 64, 48, "none", "#ffb300", 4, ' stroke-dasharray="10 8"'))
    out.append(music_note(56, 82, 1.15, GOLD))
    out.append(poly(star(96, 32, 12, 5, 4, 0), WHITE, INK, 3))
    out.append(poly(star(28, 40, 8, 3.5, 4, 0), WHITE, INK, 2.5))
    return svg(128, 128, "".join(out))


def note_side(side):
    out = []
    if side == "l":
        out.append(rect(10, 10, 108, 108, 22, BLUE_DARK, INK, 7))
        out.append(rect(10, 10, 108, 96, 22, BLUE, None))
        out.append(rect(10, 10, 108, 108, 22, "none", INK, 7))
        arrow = [(30, 60), (62, 28), (62, 46), (98, 46), (98, 74), (62, 74), (62, 92)]
    else:
        out.append(circle(64, 64, 56, RED_DARK, INK, 7))
        out.append(ellipse(64, 58, 54, 50, RED, None))
        out.append(circle(64, 64, 56, "none", INK, 7))
        arrow = [(98, 60), (66, 28), (66, 46), (30, 46), (30, 74), (66, 74), (66, 92)]
    out.append(poly(arrow, WHITE, INK, 5))
    out.append(ellipse(40, 24, 12, 5, WHITE, None, 0, ' fill-opacity="0.55"'))
    return svg(128, 128, "".join(out))


sprites["note_item"] = note_item()
sprites["note_left"] = note_side("l")
sprites["note_right"] = note_side("r")

# ---------------------------------------------------------------- effects and word art


def hit_effect():
    out = []
    for k in range(12):
        a = math.radians(k * 30 + 15)
        r0, r1 = 34, 58
        out.append(line([(128 + r0 * 1.7 * math.cos(a), 64 + r0 * math.sin(a)),
                         (128 + r1 * 1.9 * math.cos(a), 64 + r1 * math.sin(a))], GOLD, 7))
    out.append(poly(star(128, 64, 54, 22, 8, -90), GOLD, INK, 5))
    out.append(poly(star(128, 64, 28, 12, 8, -67.5), WHITE, None))
    for x, y, r in ((40, 30, 8), (216, 34, 7), (52, 100, 6), (206, 98, 9)):
        out.append(circle(x, y, r, "#7fe3ff", INK, 3))
    return svg(256, 128, "".join(out))


# Centre lines of the letters in a box 1 high; each entry: (width, [strokes]).
LETTERS = {
    "G": (0.85, [arc(0.44, 0.5, 0.38, 0.5, -40, -340, 24) + [(0.8, 0.56), (0.52, 0.56)]]),
    "R": (0.8, [[(0.12, 1.0), (0.12, 0.0), (0.42, 0.0)] + arc(0.42, 0.26, 0.28, 0.26, -90, 90, 12)
                + [(0.12, 0.52)], [(0.4, 0.52), (0.72, 1.0)]]),
    "E": (0.72, [[(0.66, 0.0), (0.1, 0.0), (0.1, 1.0), (0.66, 1.0)], [(0.1, 0.5), (0.56, 0.5)]]),
    "A": (0.86, [[(0.06, 1.0), (0.43, 0.0), (0.8, 1.0)], [(0.22, 0.64), (0.64, 0.64)]]),
    "T": (0.8, [[(0.02, 0.0), (0.78, 0.0)], [(0.4, 0.0), (0.4, 1.0)]]),
    "M": (0.96, [[(0.08, 1.0), (0.1, 0.0), (0.48, 0.6), (0.86, 0.0), (0.88, 1.0)]]),
    "I": (0.3, [[(0.15, 0.0), (0.15, 1.0)]]),
    "W": (1.0, [[(0.02, 0.0), (0.24, 1.0), (0.5, 0.35), (0.76, 1.0), (0.98, 0.0)]]),
    "H": (0.8, [[(0.1, 0.0), (0.1, 1.0)], [(0.7, 0.0), (0.7, 1.0)], [(0.1, 0.5), (0.7, 0.5)]]),
    "K": (0.78, [[(0.1, 0.0), (0.1, 1.0)], [(0.7, 0.0), (0.12, 0.6)], [(0.32, 0.42), (0.72, 1.0)]]),
    "N": (0.82, [[(0.1, 1.0), (0.1, 0.0), (0.72, 1.0), (0.72, 0.0)]]),
    "S": (0.74, [arc(0.37, 0.26, 0.3, 0.26, -20, -270, 16) + arc(0.37, 0.75, 0.32, 0.25, -90, 160, 16)]),
    "P": (0.74, [[(0.12, 1.0), (0.12, 0.0), (0.4, 0.0)] + arc(0.4, 0.27, 0.28, 0.27, -90, 90, 12)
                 + [(0.12, 0.54)]]),
    "F": (0.68, [[(0.64, 0.0), (0.1, 0.0), (0.1, 1.0)], [(0.1, 0.5), (0.52, 0.5)]]),
    "C": (0.8, [arc(0.46, 0.5, 0.38, 0.5, -45, -315, 24)]),
    "O": (0.9, [arc(0.45, 0.5, 0.38, 0.5, 0, 360, 28)]),
    "D": (0.82, [[(0.12, 0.0), (0.12, 1.0), (0.36, 1.0)] + arc(0.36, 0.5, 0.38, 0.5, 90, -90, 16)
                 + [(0.12, 0.0)]]),
    "L": (0.66, [[(0.1, 0.0), (0.1, 1.0), (0.62, 1.0)]]),
    "Y": (0.8, [[(0.04, 0.0), (0.4, 0.5), (0.76, 0.0)], [(0.4, 0.5), (0.4, 1.0)]]),
    " ": (0.3, []),
}


def word(text, x0, y0, height, fill, shade, weight, spacing=0.12):
    """Word art: each letter a thick rounded stroke over a thicker ink one, with a shade below."""
    layers = {"ink": [], "shade": [], "fill": []}
    x = x0
    for ch in text:
        w, strokes = LETTERS[ch]
        for s in strokes:
            pts = [(x + px * height, y0 + py * height) for px, py in s]
            layers["ink"].append(line(pts, INK, weight + 12))
            layers["shade"].append(line([(px, py + weight * 0.25) for px, py in pts], shade, weight))
            layers["fill"].append(line(pts, fill, weight * 0.78))
        x += (w + spacing) * height
    return "".join(layers["ink"] + layers["shade"] + layers["fill"])


def word_width(text, height, spacing=0.12):
    return sum((LETTERS[c][0] + spacing) * height for c in text) - spacing * height


def word_sprite(text, fill, shade, tilt, deco, width=256):
    h = 50
    weight = 13
    w = word_width(text, h)
    body = deco + word(text, width / 2 - w / 2, 64 - h / 2, h, fill, shade, weight)
    return svg(width, 128, group(body, f"rotate({tilt} {width // 2} 64)"))


great_deco = "".join(poly(star(x, y, 11, 4.5, 4, 0), WHITE, INK, 3)
                     for x, y in ((18, 28), (238, 100), (232, 22)))
sprites["text_great"] = word_sprite("GREAT", GOLD, "#ff8a00", -6, great_deco)
sprites["text_miss"] = word_sprite("MISS", "#ff8a8a", "#c43b4e", 4, "")
perfect_deco = "".join(poly(star(x, y, 13, 5, 4, 0), WHITE, INK, 3)
                       for x, y in ((30, 26), (482, 100), (470, 24), (44, 104)))
sprites["text_perfect"] = word_sprite("PERFECT", "#7fe3ff", "#1f93e6", -4, perfect_deco, 512)
sprites["text_good"] = word_sprite("GOOD", "#9be59b", "#3f9a4a", -3, "")
# A press inside the lock after the last one: cool grey-blue, flat, so it reads as a note, not a
# fault.
sprites["text_too_early"] = word_sprite("TOO EARLY", "#cfe3ff", "#6f86b3", 0, "", 512)
sprites["hit_effect"] = hit_effect()


def drop(cx, cy, r):
    d = (f"M{f(cx)} {f(cy - 2.2 * r)} C{f(cx + 0.4 * r)} {f(cy - r)} {f(cx + r)} {f(cy - 0.4 * r)} "
         f"{f(cx + r)} {f(cy + 0.2 * r)} A{f(r)} {f(r)} 0 0 1 {f(cx - r)} {f(cy + 0.2 * r)} "
         f"C{f(cx - r)} {f(cy - 0.4 * r)} {f(cx - 0.4 * r)} {f(cy - r)} {f(cx)} {f(cy - 2.2 * r)} Z")
    return path(d, "#7fd3f7", INK, 4)


def title_logo():
    w, h = 1024, 360
    out = []
    for x, y, r in ((70, 250, 14), (130, 310, 10), (900, 60, 12), (960, 130, 9), (860, 300, 11)):
        out.append(drop(x, y, r))
    top_h, low_h = 120, 120
    top_w = word_width("WHISKER", top_h)
    out.append(word("WHISKER", w / 2 - top_w / 2, 40, top_h, CAT, CAT_DARK, 24))
    low_w = word_width("RAIN", low_h)
    out.append(word("RAIN", w / 2 - low_w / 2 - 60, 205, low_h, "#7fd3f7", BLUE, 24))
    out.append(group(cat_face(0, 0, "happy", "open"), f"translate({f(w / 2 + low_w / 2 + 30)} 270) scale(1.2)"))
    return svg(w, h, "".join(out))


sprites["title_logo"] = title_logo()


def judge_line():
    w, h = 1000, 40
    out = [rect(4, 8, w - 8, 24, 12, GOLD, INK, 6)]
    out.append(rect(20, 12, w - 40, 6, 3, WHITE, None, 0, ' fill-opacity="0.5"'))
    out.append(line([(w / 2, 4), (w / 2, 36)], INK, 6, "butt"))
    return svg(w, h, "".join(out))


sprites["judge_line"] = judge_line()


def judge_target(side):
    """Where a note is hit: the note's own shape as a bold gold frame, see-through inside."""
    out = []
    if side == "l":
        out.append(rect(8, 8, 112, 112, 24, GOLD, INK, 6, ' fill-opacity="0.25"'))
        out.append(rect(20, 20, 88, 88, 16, "none", GOLD, 10))
        out.append(rect(8, 8, 112, 112, 24, "none", INK, 6))
        out.append(rect(26, 26, 76, 76, 12, "none", INK, 4))
    else:
        out.append(circle(64, 64, 58, GOLD, INK, 6, ' fill-opacity="0.25"'))
        out.append(circle(64, 64, 46, "none", GOLD, 10))
        out.append(circle(64, 64, 58, "none", INK, 6))
        out.append(circle(64, 64, 38, "none", INK, 4))
    return svg(128, 128, "".join(out))


sprites["judge_target_l"] = judge_target("l")
sprites["judge_target_r"] = judge_target("r")

# ---------------------------------------------------------------- UI


def button(face, lip, ink=INK, pressed=False):
    w, h = 240, 96
    out = []
    if pressed:
        out.append(rect(6, 14, w - 12, h - 20, 26, face, ink, 6))
        out.append(rect(18, 20, w - 36, 10, 5, WHITE, None, 0, ' fill-opacity="0.25"'))
    else:
        out.append(rect(6, 6, w - 12, h - 12, 26, lip, ink, 6))
        out.append(rect(9, 9, w - 18, h - 30, 23, face, None))
        out.append(rect(6, 6, w - 12, h - 12, 26, "none", ink, 6))
        out.append(rect(20, 14, w - 40, 12, 6, WHITE, None, 0, ' fill-opacity="0.4"'))
    return svg(w, h, "".join(out))


sprites["ui_button"] = button("#ffb238", "#d9782a")
sprites["ui_button_pressed"] = button("#f29a1f", "#d9782a", pressed=True)
sprites["ui_button_disabled"] = button("#c4c2cc", "#8f8c99", "#5d5868")


def focus_ring():
    """The keyboard's highlight: a gold band in ink, open in the middle, laid over a button."""
    w, h = 240, 96
    out = [rect(5, 5, w - 10, h - 10, 30, "none", INK, 10)]
    out.append(rect(5, 5, w - 10, h - 10, 30, "none", "#ffd84d", 5))
    return svg(w, h, "".join(out))


sprites["ui_focus"] = focus_ring()


def panel():
    w, h = 400, 300
    out = [rect(8, 8, w - 16, h - 16, 36, "#fff4dc", INK, 8)]
    out.append(rect(22, 22, w - 44, h - 44, 24, "none", "#f0cf92", 5))
    return svg(w, h, "".join(out))


sprites["ui_panel"] = panel()


def icon(body):
    return svg(128, 128, body)


def jelly():
    d = ("M22 104 C18 72 30 24 64 22 C98 24 110 72 106 104 "
         "C92 114 36 114 22 104 Z")
    out = [path(d, "#ff5fa2", INK, 7)]
    out.append(path("M40 98 C38 74 44 48 58 38", "none", WHITE, 8,
                    ' stroke-linecap="round" stroke-opacity="0.7"'))
    out.append(path("M32 100 C52 108 80 108 98 100 C96 92 34 92 32 100 Z", "#d63f82", None))
    for x, y in ((62, 58), (80, 70), (72, 88), (88, 50)):
        out.append(circle(x, y, 3.5, WHITE, None))
    return icon("".join(out))


sprites["icon_jelly"] = jelly()
sprites["icon_pause"] = icon(rect(28, 20, 26, 88, 9, WHITE, INK, 7) + rect(74, 20, 26, 88, 9, WHITE, INK, 7))
sprites["icon_play"] = icon(path("M34 18 L108 64 L34 110 Z", WHITE, INK, 8))


def gear():
    pts = []
    n = 8
    for i in range(n * 4):
        a = math.radians(i * 360 / (n * 4) - 90 + 360 / (n * 8))
        r = 54 if (i % 4) in (1, 2) else 40
        pts.append((64 + r * math.cos(a), 64 + r * math.sin(a)))
    return icon(poly(pts, "#cfd8e3", INK, 7) + circle(64, 64, 16, "#5d6b80", INK, 6))


sprites["icon_settings"] = gear()


def trophy():
    out = [limb(arc(34, 44, 18, 20, 90, 270, 12), GOLD_DARK, 7, 4)]
    out.append(limb(arc(94, 44, 18, 20, -90, 90, 12), GOLD_DARK, 7, 4))
    out.append(rect(42, 100, 44, 18, 5, "#8d5a2b", INK, 6))
    out.append(rect(56, 78, 16, 24, 3, GOLD_DARK, INK, 6))
    out.append(path("M30 14 L98 14 L94 50 C90 72 76 82 64 82 C52 82 38 72 34 50 Z", GOLD, INK, 7))
    out.append(poly(star(64, 44, 16, 7, 5), WHITE, None))
    return icon("".join(out))


sprites["icon_records"] = trophy()
sprites["icon_music"] = icon(group(music_note(0, 0, 1.6, "#7fe3ff"), "translate(46 98)"))


def speaker(on):
    out = [path("M16 48 L40 48 L70 22 L70 106 L40 80 L16 80 Z", WHITE, INK, 7)]
    if on:
        out.append(limb(arc(72, 64, 18, 22, -50, 50, 10), WHITE, 6, 4))
        out.append(limb(arc(72, 64, 36, 40, -50, 50, 14), WHITE, 6, 4))
    else:
        out.append(limb([(84, 44), (114, 84)], RED, 8, 4))
        out.append(limb([(114, 44), (84, 84)], RED, 8, 4))
    return icon("".join(out))


sprites["icon_sound"] = speaker(True)
sprites["icon_sound_off"] = speaker(False)
sprites["icon_music_off"] = icon(group(music_note(0, 0, 1.6, "#7fe3ff"), "translate(46 98)")
                                 + limb([(16, 16), (112, 112)], RED, 9, 4))
sprites["icon_home"] = icon(poly([(64, 14), (116, 60), (100, 60), (100, 112), (28, 112), (28, 60),
                                  (12, 60)], WHITE, INK, 7)
                            + rect(52, 78, 24, 34, 4, "#ffb238", INK, 5))
sprites["icon_retry"] = icon(limb(arc(64, 66, 38, 38, -60, 220, 24), WHITE, 12, 5)
                             + poly([(74, 8), (102, 34), (66, 44)], WHITE, INK, 6))
sprites["icon_video"] = icon(rect(10, 28, 86, 72, 12, WHITE, INK, 7)
                             + poly([(96, 56), (120, 38), (120, 90), (96, 72)], WHITE, INK, 7)
                             + path("M40 46 L68 64 L40 82 Z", RED, None))
sprites["icon_close"] = icon(limb([(30, 30), (98, 98)], WHITE, 18, 6)
                             + limb([(98, 30), (30, 98)], WHITE, 18, 6))
sprites["icon_info"] = icon(circle(64, 64, 54, "#7fe3ff", INK, 7) + limb([(64, 56), (64, 96)], WHITE, 14, 5)
                            + circle(64, 34, 10, WHITE, INK, 5))
sprites["toggle_on"] = icon(rect(14, 14, 100, 100, 22, GREEN, INK, 7)
                            + limb([(34, 66), (56, 88), (96, 40)], WHITE, 14, 5))
sprites["toggle_off"] = icon(rect(14, 14, 100, 100, 22, "#e9e6ef", INK, 7))


def stick_base():
    out = [circle(128, 128, 118, WHITE, INK, 8, ' fill-opacity="0.35" stroke-opacity="0.75"')]
    out.append(circle(128, 128, 70, "none", INK, 4, ' stroke-opacity="0.35"'))
    out.append(poly([(20, 128), (52, 100), (52, 156)], WHITE, INK, 5, extra=' fill-opacity="0.9"'))
    out.append(poly([(236, 128), (204, 100), (204, 156)], WHITE, INK, 5, extra=' fill-opacity="0.9"'))
    return svg(256, 256, "".join(out))


sprites["stick_base"] = stick_base()
sprites["stick_knob"] = icon(circle(64, 64, 56, "#ffb238", INK, 8)
                             + circle(64, 64, 38, "none", "#d9782a", 6)
                             + ellipse(46, 40, 16, 9, WHITE, None, 0, ' fill-opacity="0.6"'))


def hand():
    # A hand pointing up, the fingertip at the top (52, 8): it drags the stick in the movement
    # lesson. Skin light enough to read on the sky and on the ground.
    skin = "#fff1de"
    out = [group(ellipse(0, 0, 12, 21, skin, INK, 6), "translate(32 84) rotate(-28)")]
    out.append(rect(34, 50, 66, 62, 24, skin, INK, 6))
    out.append(rect(39, 6, 27, 74, 13.5, skin, INK, 6))
    # The folded fingers' knuckles on the palm.
    for x in (72, 88):
        out.append(line([(x, 56), (x, 70)], INK, 5))
    out.append(rect(40, 106, 56, 18, 6, BLUE, INK, 6))
    return svg(128, 128, "".join(out))


sprites["hand_drag"] = hand()

sprites["bar_back"] = svg(400, 48, rect(4, 4, 392, 40, 20, "#3a2f4a", INK, 6))
sprites["bar_fill"] = svg(400, 48, rect(4, 4, 392, 40, 20, "url(#fill)", INK, 6)
                          + rect(18, 10, 364, 8, 4, WHITE, None, 0, ' fill-opacity="0.45"'),
                          lin_grad("fill", (("0", "#9cf06a"), ("1", "#2fae4f"))))

# ---------------------------------------------------------------- backgrounds


def cloud(cx, cy, s):
    out = []
    for dx, dy, r in ((-34, 6, 22), (-10, -8, 30), (20, -2, 26), (42, 10, 18), (0, 12, 24)):
        out.append(circle(cx + dx * s, cy + dy * s, r * s, WHITE, None))
    return "".join(out)


def sky():
    w, h = 1600, 900
    defs = lin_grad("sky", (("0", "#4fb8ea"), ("0.7", "#a9e1fa"), ("1", "#e3f6ff")))
    out = [f'<rect x="0" y="0" width="{w}" height="{h}" fill="url(#sky)"/>']
    out.append(circle(1380, 150, 80, "#fff3b0", None))
    out.append(circle(1380, 150, 110, "#fff3b0", None, 0, ' fill-opacity="0.35"'))
    clouds = "".join(cloud(x, y, s) for x, y, s in
                     ((220, 170, 1.6), (700, 110, 1.2), (1050, 240, 1.4), (480, 330, 1.0),
                      (1450, 380, 1.1)))
    out.append(f'<g fill-opacity="0.75">{clouds}</g>')
    hills = "M0 900 L0 700 " + " ".join(
        f"Q{f(x + 100)} {f(640 - 40 * math.sin(x / 170))} {f(x + 200)} {f(700 - 20 * math.cos(x / 90))}"
        for x in range(0, 1600, 200)) + " L1600 900 Z"
    out.append(path(hills, "#b6e3a8", None))
    hills2 = "M0 900 L0 780 " + " ".join(
        f"Q{f(x + 130)} {f(730 - 30 * math.cos(x / 120))} {f(x + 260)} {f(780)}"
        for x in range(0, 1820, 260)) + " L1600 900 Z"
    out.append(path(hills2, "#8fd282", None))
    return svg(w, h, "".join(out), defs)


def ground():
    # Drawn at 35.6 x 1.4 world units: 100 units of this picture to one of the world. Its top
    # edge is the collider's top, where the cat's feet and the landed enemies rest.
    w, h = 3556, 140
    out = [rect(-10, 4, w + 20, h, 0, "#a8693a", None)]
    for i in range(0, w, 90):
        x = i + (i * 37) % 50
        y = 66 + (i * 53) % 56
        out.append(ellipse(x, y, 12 + i % 7, 7, "#8a5129", None))
    out.append(rect(-10, 4, w + 20, 32, 0, GREEN, None))
    blades = []
    for x in range(14, w, 46):
        blades.append(line([(x, 30), (x + 4, 16 + (x * 7) % 8)], GREEN_DARK, 4))
    out.append("".join(blades))
    out.append(line([(-10, 37), (w + 10, 37)], GREEN_DARK, 6, "butt"))
    out.append(line([(-10, 4), (w + 10, 4)], INK, 6, "butt"))
    return svg(w, h, "".join(out))


def sky_wide():
    # The field's sky and the scenery around it: the 16:9 sky in the middle (the same picture as
    # bg_sky, its hills carried on either side), drawn 1.35 times as wide and as high as the
    # view so that a 21:9 or a 4:3 screen sees sky, hills and earth in its bands.
    w, h = 1600, 900
    reach = 1.35
    ww, hh = round(w * reach), round(h * reach)
    dx, dy = (ww - w) / 2, (hh - h) / 2
    defs = lin_grad("sky", (("0", "#4fb8ea"), ("0.7", "#a9e1fa"), ("1", "#e3f6ff")))
    # The plain colour shows only above the gradient, which with the earth below it covers the
    # rest: drawn under all of it, it cost the rasteriser as much as the gradient itself, on the
    # largest picture of the menu's first frame. The strip reaches far enough under the gradient
    # that its own soft lower edge lies in rows the gradient covers whole (for a sky drawn 150
    # pixels wide or more), so that inside its outer edge, which lies past every screen's edge,
    # the picture comes out as it did with the full rect.
    out = [f'<rect x="0" y="0" width="{ww}" height="{math.ceil(dy) + 40}" fill="#4fb8ea"/>']
    inner = [f'<rect x="{f(-dx)}" y="0" width="{ww}" height="{h}" fill="url(#sky)"/>']
    inner.append(circle(1380, 150, 80, "#fff3b0", None))
    inner.append(circle(1380, 150, 110, "#fff3b0", None, 0, ' fill-opacity="0.35"'))
    clouds = "".join(cloud(x, y, s) for x, y, s in
                     ((220, 170, 1.6), (700, 110, 1.2), (1050, 240, 1.4), (480, 330, 1.0),
                      (1450, 380, 1.1), (-150, 300, 1.1), (1760, 90, 1.3), (900, -90, 1.2)))
    inner.append(f'<g fill-opacity="0.75">{clouds}</g>')
    left, right = -400, 2000
    hills = f"M{left} {h} L{left} 700 " + " ".join(
        f"Q{f(x + 100)} {f(640 - 40 * math.sin(x / 170))} {f(x + 200)} {f(700 - 20 * math.cos(x / 90))}"
        for x in range(left, right, 200)) + f" L{right} {h} Z"
    inner.append(path(hills, "#b6e3a8", None))
    hills2 = f"M{-520} {h} L{-520} 780 " + " ".join(
        f"Q{f(x + 130)} {f(730 - 30 * math.cos(x / 120))} {f(x + 260)} {f(780)}"
        for x in range(-520, 2080, 260)) + f" L{2080} {h} Z"
    inner.append(path(hills2, "#8fd282", None))
    # Below the ground's bottom edge (the view's): the earth goes on, with its pebbles.
    earth = [rect(-dx - 10, h - 10, ww + 20, dy + 20, 0, "#a8693a", None)]
    for i in range(0, ww, 90):
        earth.append(ellipse(i - dx + (i * 37) % 50, h + 20 + (i * 53) % 90, 12 + i % 7, 7,
                             "#8a5129", None))
    inner.append("".join(earth))
    out.append(f'<g transform="translate({f(dx)} {f(dy)})">{"".join(inner)}</g>')
    return svg(ww, hh, "".join(out), defs)


sprites["bg_sky"] = sky()
sprites["bg_sky_wide"] = sky_wide()
sprites["ground"] = ground()

# ---------------------------------------------------------------- tutorial pictures


def framed_picture(body):
    w, h = 400, 300
    defs = lin_grad("tsky", (("0", "#7fcff2"), ("1", "#dff4ff")))
    out = [rect(6, 6, w - 12, h - 12, 28, "url(#tsky)", INK, 6)]
    out.append(body)
    out.append(rect(6, 6, w - 12, h - 12, 28, "none", INK, 6))
    return svg(w, h, "".join(out), defs)


def strip_svg(s):
    return s[s.index(">") + 1:s.rindex("</svg>")]


def tutorial_note():
    out = [line([(200, 20), (200, 282)], WHITE, 6, "butt")]
    out.append(rect(20, 196, 360, 14, 7, GOLD, INK, 5))
    out.append(group(strip_svg(note_side("l")), "translate(66 150) scale(0.56)"))
    out.append(group(strip_svg(note_side("l")), "translate(66 40) scale(0.56)"))
    out.append(group(strip_svg(note_side("r")), "translate(262 90) scale(0.56)"))
    for cx in (100, 300):
        out.append(circle(cx, 252, 26, WHITE, INK, 5, ' fill-opacity="0.85"'))
        out.append(circle(cx, 252, 12, INK, None))
    out.append(group(strip_svg(jelly()), "translate(124 150) scale(0.36)"))
    return framed_picture("".join(out))


def tutorial_clear():
    out = [rect(6, 236, 388, 58, 28, GREEN, None), rect(6, 236, 388, 30, 0, GREEN, None),
           line([(8, 238), (392, 238)], INK, 5, "butt")]
    out.append(group(cat_sitting(0, "happy", "open", "l"), "translate(130 97) scale(1.1)"))
    out.append(group(strip_svg(note_item()), "translate(124 6) scale(0.55)"))
    out.append(limb([(159, 82), (159, 98)], WHITE, 6, 4))
    out.append(poly([(147, 98), (171, 98), (159, 114)], WHITE, INK, 4))
    out.append(group(strip_svg(enemy_fall(0)), "translate(300 40) scale(0.5)"))
    out.append(group(strip_svg(enemy_landed()), "translate(40 176) scale(0.5)"))
    return framed_picture("".join(out))


sprites["Tutorial_Clear"] = tutorial_clear()
sprites["Tutorial_Note"] = tutorial_note()


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, text in sprites.items():
        with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as fh:
            fh.write(text)
    print(f"{len(sprites)} sprites written to {os.path.normpath(OUT)}", file=sys.stderr)


if __name__ == "__main__":
    main()
