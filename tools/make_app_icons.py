#!/usr/bin/python3
"""Renders Quillmere's application icon into resources/icons/<size>.png.

The icon is the game's own pixel art: a house and the apartment block standing
on a patch of the map's green, blown up by whole numbers of screen pixels per
art pixel so the blocks stay clean. Sizes too small for the whole scene show
the apartment block alone, which is also the start window's logo.

Run with Debian's /usr/bin/python3 (package python3-pil) after make_images.py;
the output only depends on these two files and on the list of sizes in
resources/icons/sizes.txt, which the build reads too.
"""

import os

from PIL import Image, ImageDraw

import make_images as art

SCENE_ART_SIZE = 2 * art.ART_SIZE          # art pixels per side of the whole scene
MAP_GREEN = (100, 200, 100)                # the map view's background
GRASS_CORNER_ART = 6                       # corner radius of the green patch, art pixels
GRASS_TOP_ART = 12                         # where the patch starts below the top


def icon_sizes(icon_dir):
    """The sizes in pixels listed in sizes.txt, skipping its comment lines."""
    with open(os.path.join(icon_dir, 'sizes.txt')) as listing:
        lines = (line.strip() for line in listing)
        return [int(line) for line in lines if line and not line.startswith('#')]


def scene():
    """The house and the apartment side by side on a rounded green patch."""
    canvas = Image.new('RGBA', (SCENE_ART_SIZE, SCENE_ART_SIZE), (0, 0, 0, 0))
    draw = ImageDraw.Draw(canvas)
    draw.rounded_rectangle((0, GRASS_TOP_ART, SCENE_ART_SIZE - 1, SCENE_ART_SIZE - 1),
                           radius=GRASS_CORNER_ART, fill=MAP_GREEN + (255,),
                           outline=art.OUTLINE + (255,))
    house = art.render_art('house', art.HOUSE)
    apartment = art.render_art('apartment', art.APARTMENT)
    baseline = SCENE_ART_SIZE - 4 - art.ART_SIZE
    canvas.alpha_composite(apartment, (art.ART_SIZE - 3, baseline - 8))
    canvas.alpha_composite(house, (2, baseline))
    return canvas


def icon(size, whole_scene, apartment):
    """One square icon: the largest whole-number enlargement that fits, centred."""
    picture = whole_scene if size >= SCENE_ART_SIZE else apartment
    factor = size // picture.width
    if factor >= 1:
        picture = picture.resize((picture.width * factor,) * 2, Image.NEAREST)
    else:
        picture = picture.resize((size, size), Image.NEAREST)
    out = Image.new('RGBA', (size, size), (0, 0, 0, 0))
    offset = (size - picture.width) // 2
    out.alpha_composite(picture, (offset, offset))
    return out


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = os.path.join(here, '..', 'resources', 'icons')
    os.makedirs(out_dir, exist_ok=True)
    whole_scene = scene()
    apartment = art.render_art('apartment', art.APARTMENT)
    sizes = icon_sizes(out_dir)
    for size in sizes:
        icon(size, whole_scene, apartment).save(os.path.join(out_dir, f'{size}.png'))
    print(f"wrote {len(sizes)} icons to {os.path.normpath(out_dir)}")


if __name__ == '__main__':
    main()
