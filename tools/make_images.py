#!/usr/bin/python3
"""Renders Quillmere's nine pictures into resources/images/.

The six buildings are pixel art drawn on a coarse grid of ART_SIZE x ART_SIZE
art pixels and blown up with nearest neighbour, so that the map view, which
stretches them to cells from 10 to 1000 pixels, shows hard clean blocks at
every zoom. Each building is an ASCII map: one character per art pixel, read
through that building's palette; '.' is always fully transparent.

The three tool icons are plain geometry, drawn oversized and averaged down
so that their edges stay smooth at the small sizes Qt shows them at.

Run with Debian's /usr/bin/python3 (package python3-pil). The output only
depends on this file, so running it twice gives identical PNGs.
"""

import os
import sys

from PIL import Image, ImageDraw

ART_SIZE = 25            # art pixels per side of a building picture
ART_SCALE = 3            # screen pixels per art pixel in the PNG
BUILDING_SIZE_PX = ART_SIZE * ART_SCALE   # 75
ICON_SIZE_PX = 500
ICON_SUPERSAMPLE = 4     # icons are drawn this many times larger, then averaged

TRANSPARENT = '.'

# Colours shared by every building, so that the set looks like one family.
OUTLINE = (34, 28, 38)
GLASS = (96, 160, 220)
GLASS_SHINE = (196, 228, 255)
ROOF_GREY = (150, 156, 166)

CLINIC = {
    'palette': {
        'K': OUTLINE,
        'L': ROOF_GREY,
        'W': (250, 250, 246),   # white walls
        'S': (204, 210, 214),   # wall in shade
        'R': (222, 36, 44),     # red cross
        'B': GLASS,
        'C': GLASS_SHINE,
    },
    'rows': [
        ".........................",
        ".........................",
        ".........................",
        ".........................",
        ".........................",
        ".........................",
        ".........................",
        "...KKKKKKKKKKKKKKKKKKK...",
        "...KLLLLLLLLLLLLLLLLLK...",
        "...KKKKKKKKKKKKKKKKKKK...",
        "...KWWWWWWWWWWWWWWWWSK...",
        "...KWWWWWWWRRRWWWWWWSK...",
        "...KWKKKWWWRRRWWWKKKSK...",
        "...KWKCKWRRRRRRRWKCKSK...",
        "...KWKBKWRRRRRRRWKBKSK...",
        "...KWKKKWRRRRRRRWKKKSK...",
        "...KWWWWWWWRRRWWWWWWSK...",
        "...KWWWWWWWRRRWWWWWWSK...",
        "...KWWWWWWKKKKKWWWWWSK...",
        "...KWWWWWWKCKCKWWWWWSK...",
        "...KWWWWWWKBKBKWWWWWSK...",
        "...KWWWWWWKBKBKWWWWWSK...",
        "...KWWWWWWKBKBKWWWWWSK...",
        "...KKKKKKKKKKKKKKKKKKK...",
        ".........................",
    ],
}

HOSPITAL = {
    'palette': {
        'K': OUTLINE,
        'L': ROOF_GREY,
        'W': (250, 250, 246),   # white tower and sign
        'R': (222, 36, 44),     # red cross
        'P': (160, 206, 240),   # light blue wings
        'Q': (126, 176, 218),   # wings in shade
        'B': GLASS,
        'D': (44, 84, 150),     # dark window glass on the blue wings
        'C': GLASS_SHINE,
    },
    'rows': [
        ".........................",
        ".......KKKKKKKKKKK.......",
        ".......KWWWWWWWWWK.......",
        ".......KWWWRRRWWWK.......",
        ".......KWWWRRRWWWK.......",
        ".......KWRRRRRRRWK.......",
        ".......KWRRRRRRRWK.......",
        ".......KWRRRRRRRWK.......",
        ".......KWWWRRRWWWK.......",
        ".KKKKKKKWWWRRRWWWKKKKKKK.",
        ".KLLLLLKWWWWWWWWWKLLLLLK.",
        ".KKKKKKKKKKKKKKKKKKKKKKK.",
        ".KPPPPPKWWWWWWWWWKPPPPQK.",
        ".KPDPDPKWBWBWBWBWKPDPDQK.",
        ".KPDPDPKWBWBWBWBWKPDPDQK.",
        ".KPPPPPKWWWWWWWWWKPPPPQK.",
        ".KPDPDPKWBWBWBWBWKPDPDQK.",
        ".KPDPDPKWBWBWBWBWKPDPDQK.",
        ".KPPPPPKWWWWWWWWWKPPPPQK.",
        ".KPDPDPKWWKKKKKWWKPDPDQK.",
        ".KPDPDPKWWKCKCKWWKPDPDQK.",
        ".KPPPPPKWWKBKBKWWKPPPPQK.",
        ".KPPPPPKWWKBKBKWWKPPPPQK.",
        ".KKKKKKKKKKKKKKKKKKKKKKK.",
        ".........................",
    ],
}

# Mine pictures share the ore cart; only its load differs.
CART_IRON = (92, 98, 110)
CART_IRON_DARK = (62, 66, 76)
TIMBER = (150, 96, 48)
TIMBER_DARK = (112, 70, 36)
SHAFT_DARK = (40, 30, 28)

SILVER_MINE = {
    'palette': {
        'K': OUTLINE,
        'M': (214, 220, 230),   # silver winding wheel
        'N': TIMBER,
        'n': TIMBER_DARK,
        'D': SHAFT_DARK,
        'T': (176, 184, 198),   # tin roof of the shaft house
        'G': (150, 152, 164),   # stone walls
        'g': (116, 118, 132),   # mortar
        'X': (18, 14, 16),      # shaft entrance
        'S': (206, 214, 228),   # silver ore
        's': (150, 158, 176),   # silver ore in shade
        'H': (255, 255, 255),   # ore glint
        'I': CART_IRON,
        'i': CART_IRON_DARK,
    },
    'rows': [
        ".........................",
        ".......KKK...............",
        "......KMMMK..............",
        ".....KMKMKMK.............",
        ".....KMMKMMK.............",
        ".....KMKMKMK.............",
        "......KMMMK..............",
        "....KKKKKKKKK............",
        "....KNNNNNNNK............",
        "....KKKKKKKKK............",
        "....KNKNDNKnK............",
        "....KNKDNDKnK............",
        "....KNKNDNKnK.....KKK....",
        "....KNKDNDKnK...KKSHSKK..",
        "....KNKNDNKnK..KSHSSSsSK.",
        ".KKKKKKKKKKKKKKKSSSHSsSK.",
        ".KTTTTTTTTTTTTTKsHSSSSsK.",
        ".KKKKKKKKKKKKKKKSSsSHSsK.",
        ".KGGgGGKXXXKGGgKKKKKKKKK.",
        ".KgggggKXXXKgggKIIIIIIiK.",
        ".KGgGGGKXXXKGgGKIiIIiIiK.",
        ".KgggggKXXXKgggKIIIIIIiK.",
        ".KGGgGGKXXXKGGgKKKKKKKKK.",
        ".KKKKKKKKKKKKKKK.KKK.KKK.",
        ".........................",
    ],
}

GOLD_MINE = {
    'palette': {
        'K': OUTLINE,
        'E': (196, 152, 96),    # sandy hill
        'e': (160, 118, 70),    # hill in shade, stones
        'N': TIMBER,
        'n': TIMBER_DARK,
        'X': (18, 14, 16),      # tunnel mouth
        'Y': (255, 204, 36),    # gold
        'y': (214, 150, 16),    # gold in shade
        'H': (255, 246, 170),   # gold glint
        'I': CART_IRON,
        'i': CART_IRON_DARK,
    },
    'rows': [
        ".........................",
        ".........................",
        ".........................",
        ".........................",
        ".........................",
        "........KKKKKKKKK........",
        "......KKEEEEEEEEEKK......",
        "....KKEEEEYEEEEEEEeKK....",
        "...KEEEEEEEEEEEeEEEEeK...",
        "..KEEeEEEEEYEEEEEEYEEeK..",
        ".KEEEEEEyEEEEEEEEeEEEEeK.",
        ".KEEKKKKKKKKKKKEEEEEEEeK.",
        ".KEEKNNNNNNNNNKEEEKKKEeK.",
        ".KEeKKKKKKKKKKKEKKYHYKeK.",
        ".KEEKNKXXXXXKNKKYHYYYyKK.",
        ".KEEKNKXXXXXKNKYYYHYYYyK.",
        ".KEEKNKXXXXXKNKYHYYYYHyK.",
        ".KYEKNKXXXXXKNKKKKKKKKKK.",
        ".KEEKNKXXXXXKNKIIIIIIIiK.",
        ".KEYKNKXXXXXKNKIiIIIiIiK.",
        ".KEeKNKXXXXXKNKIIIIIIIiK.",
        ".KEEKNKXXXXXKNKKKKKKKKKK.",
        ".KEEKNKXXXXXKNKEKKKEKKKK.",
        ".KKKKKKKKKKKKKKKKKKKKKKK.",
        ".........................",
    ],
}

HOUSE = {
    'palette': {
        'K': OUTLINE,
        'R': (214, 56, 44),     # roof tiles
        'r': (168, 38, 32),     # tile row shadow
        'G': (124, 112, 110),   # chimney
        'W': (244, 226, 178),   # cream walls
        'S': (214, 192, 140),   # walls in shade
        'D': (128, 74, 36),     # door
        'Y': (255, 214, 64),    # door knob
        'B': GLASS,
        'C': GLASS_SHINE,
    },
    'rows': [
        ".........................",
        ".........................",
        ".........................",
        "................KKK......",
        "............K...KGK......",
        "...........KRK..KGK......",
        "..........KRRRK.KGK......",
        ".........KrrrrrKKGK......",
        "........KRRRRRRRKGK......",
        ".......KRRRRRRRRRKK......",
        "......KrrrrrrrrrrrK......",
        ".....KRRRRRRRRRRRRRK.....",
        "....KRRRRRRRRRRRRRRRK....",
        "...KrrrrrrrrrrrrrrrrrK...",
        "..KRRRRRRRRRRRRRRRRRRRK..",
        "..KKKKKKKKKKKKKKKKKKKKK..",
        "....KWWWWWWWWWWWWWWWSK...",
        "....KWKKKKWWWWWKKKKWSK...",
        "....KWKCBKWKKKWKCBKWSK...",
        "....KWKBBKWKDDKKBBKWSK...",
        "....KWKKKKWKDDKKKKKWSK...",
        "....KWWWWWWKDYKWWWWWSK...",
        "....KWWWWWWKDDKWWWWWSK...",
        "....KKKKKKKKKKKKKKKKKK...",
        ".........................",
    ],
}

APARTMENT = {
    'palette': {
        'K': OUTLINE,
        'L': ROOF_GREY,
        'R': (184, 92, 58),     # brick
        'S': (146, 70, 46),     # brick in shade
        'r': (132, 62, 42),     # ledge under each floor
        'B': GLASS,
        'C': GLASS_SHINE,
        'Y': (255, 214, 96),    # lit window
        'y': (236, 170, 50),
        'D': (88, 52, 34),      # entrance door
    },
    'rows': [
        ".........................",
        "....KKKKKKKKKKKKKKKKK....",
        "....KLLLLLLLLLLLLLLLK....",
        "....KKKKKKKKKKKKKKKKK....",
        "....KRRRRRRRRRRRRRRSK....",
        "....KRRCBRCBRYYRCBRSK....",
        "....KRRBBRBBRyyRBBRSK....",
        "....KrrrrrrrrrrrrrrrK....",
        "....KRRRRRRRRRRRRRRSK....",
        "....KRRYYRCBRCBRCBRSK....",
        "....KRRyyRBBRBBRBBRSK....",
        "....KrrrrrrrrrrrrrrrK....",
        "....KRRRRRRRRRRRRRRSK....",
        "....KRRCBRCBRCBRYYRSK....",
        "....KRRBBRBBRBBRyyRSK....",
        "....KrrrrrrrrrrrrrrrK....",
        "....KRRRRRRRRRRRRRRSK....",
        "....KRRCBRYYRCBRCBRSK....",
        "....KRRBBRyyRBBRBBRSK....",
        "....KrrrrrrrrrrrrrrrK....",
        "....KRRRRRKKKKKRRRRSK....",
        "....KRRRRRKCKCKRRRRSK....",
        "....KRRRRRKBKBKRRRRSK....",
        "....KKKKKKKKKKKKKKKKK....",
        ".........................",
    ],
}

BUILDINGS = {
    'clinic': CLINIC,
    'hospital': HOSPITAL,
    'silver_mine': SILVER_MINE,
    'gold_mine': GOLD_MINE,
    'house': HOUSE,
    'apartment': APARTMENT,
}


def render_art(name, art):
    """Turns one ASCII map into an ART_SIZE square RGBA image, one pixel per art pixel."""
    rows = art['rows']
    palette = art['palette']
    if len(rows) != ART_SIZE:
        sys.exit(f"{name}: {len(rows)} rows, expected {ART_SIZE}")
    small = Image.new('RGBA', (ART_SIZE, ART_SIZE), (0, 0, 0, 0))
    for y, row in enumerate(rows):
        if len(row) != ART_SIZE:
            sys.exit(f"{name}: row {y} has {len(row)} pixels, expected {ART_SIZE}")
        for x, key in enumerate(row):
            if key == TRANSPARENT:
                continue
            if key not in palette:
                sys.exit(f"{name}: row {y} uses '{key}', which is not in its palette")
            small.putpixel((x, y), palette[key] + (255,))
    return small


def render_building(name, art):
    """Turns one ASCII map into a BUILDING_SIZE_PX square RGBA image."""
    return render_art(name, art).resize((BUILDING_SIZE_PX, BUILDING_SIZE_PX), Image.NEAREST)


# The icons are described on a 0..1 square so their proportions read at a glance.
def scaled(points, size):
    return [(x * size, y * size) for x, y in points]


def finish_icon(draw_on):
    """Draws at ICON_SUPERSAMPLE times the size and averages down.

    Averaging in premultiplied alpha keeps the transparent background from
    bleeding a dark fringe into the edges."""
    big_size = ICON_SIZE_PX * ICON_SUPERSAMPLE
    big = Image.new('RGBA', (big_size, big_size), (0, 0, 0, 0))
    draw_on(ImageDraw.Draw(big), big_size)
    small = big.convert('RGBa').resize((ICON_SIZE_PX, ICON_SIZE_PX), Image.BOX)
    return small.convert('RGBA')


def bar(cx, cy, length, thickness, diagonal_sign):
    """A rectangle along a diagonal through (cx, cy), as four corners."""
    half_l = length / 2 / 2 ** 0.5
    half_t = thickness / 2 / 2 ** 0.5
    d = diagonal_sign
    return [(cx - half_l - half_t * d, cy - half_l * d + half_t),
            (cx - half_l + half_t * d, cy - half_l * d - half_t),
            (cx + half_l + half_t * d, cy + half_l * d - half_t),
            (cx + half_l - half_t * d, cy + half_l * d + half_t)]


DESTRUCT_RED = (224, 32, 36)
DESTRUCT_EDGE = (110, 10, 16)
DESTRUCT_LENGTH = 0.84       # of the icon side, along each diagonal
DESTRUCT_THICKNESS = 0.22
DESTRUCT_EDGE_WIDTH = 0.035


def draw_destruct(draw, size):
    edge = DESTRUCT_EDGE_WIDTH
    for sign in (1, -1):
        draw.polygon(scaled(bar(0.5, 0.5, DESTRUCT_LENGTH + 2 * edge,
                                DESTRUCT_THICKNESS + 2 * edge, sign), size),
                     fill=DESTRUCT_EDGE)
    for sign in (1, -1):
        draw.polygon(scaled(bar(0.5, 0.5, DESTRUCT_LENGTH, DESTRUCT_THICKNESS, sign),
                            size), fill=DESTRUCT_RED)


NAVIGATION_BLACK = (16, 16, 20)
NAV_SHAFT_HALF = 0.075       # half the width of the cross bars
NAV_HEAD_HALF = 0.2          # half the width of each arrow head
NAV_HEAD_LENGTH = 0.2
NAV_REACH = 0.46             # from the centre to each arrow tip


def draw_navigation(draw, size):
    s, w, hl, r = NAV_SHAFT_HALF, NAV_HEAD_HALF, NAV_HEAD_LENGTH, NAV_REACH
    base = r - hl            # where the head meets the shaft
    # One arrow pointing up, then turned to the other three directions.
    up = [(-s, 0), (-s, -base), (-w, -base), (0, -r), (w, -base), (s, -base), (s, 0)]
    turns = [lambda x, y: (x, y), lambda x, y: (-y, x),
             lambda x, y: (-x, -y), lambda x, y: (y, -x)]
    for turn in turns:
        points = [turn(x, y) for x, y in up]
        draw.polygon(scaled([(0.5 + x, 0.5 + y) for x, y in points], size),
                     fill=NAVIGATION_BLACK)
    draw.rectangle(scaled([(0.5 - s, 0.5 - s), (0.5 + s, 0.5 + s)], size),
                   fill=NAVIGATION_BLACK)


NEXT_GREEN = (52, 184, 72)
NEXT_EDGE = (18, 92, 34)
NEXT_TRIANGLES = [0.06, 0.46]   # left edge of each of the two arrows
NEXT_WIDTH = 0.46
NEXT_HEIGHT = 0.76
NEXT_EDGE_WIDTH = 0.04


def grown_triangle(points, by):
    """The triangle pushed outwards by `by` on every side (about its incentre)."""
    (ax, ay), (bx, by_), (cx, cy) = points
    a = ((bx - cx) ** 2 + (by_ - cy) ** 2) ** 0.5
    b = ((ax - cx) ** 2 + (ay - cy) ** 2) ** 0.5
    c = ((ax - bx) ** 2 + (ay - by_) ** 2) ** 0.5
    p = a + b + c
    ix, iy = (a * ax + b * bx + c * cx) / p, (a * ay + b * by_ + c * cy) / p
    area = abs((bx - ax) * (cy - ay) - (cx - ax) * (by_ - ay)) / 2
    inradius = 2 * area / p
    k = (inradius + by) / inradius
    return [(ix + (x - ix) * k, iy + (y - iy) * k) for x, y in points]


def draw_next(draw, size):
    top = (1 - NEXT_HEIGHT) / 2
    for left in NEXT_TRIANGLES:
        triangle = [(left, top), (left + NEXT_WIDTH, 0.5), (left, top + NEXT_HEIGHT)]
        draw.polygon(scaled(grown_triangle(triangle, NEXT_EDGE_WIDTH), size),
                     fill=NEXT_EDGE)
        draw.polygon(scaled(triangle, size), fill=NEXT_GREEN)


ICONS = {
    'destruct': draw_destruct,
    'navigation': draw_navigation,
    'next': draw_next,
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = os.path.join(here, '..', 'resources', 'images')
    for name, art in BUILDINGS.items():
        render_building(name, art).save(os.path.join(out_dir, name + '.png'))
    for name, draw_on in ICONS.items():
        finish_icon(draw_on).save(os.path.join(out_dir, name + '.png'))
    print(f"wrote {len(BUILDINGS) + len(ICONS)} images to {os.path.normpath(out_dir)}")


if __name__ == '__main__':
    main()
