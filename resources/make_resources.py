#!/usr/bin/env python3
"""Draws Glyphtally's pictures and writes its sample files.

Run from anywhere, with nothing but the Python 3 standard library:

    python3 resources/make_resources.py            # rewrite every file below
    python3 resources/make_resources.py --check    # exit 1 if a committed file differs

It (re)writes, in the folder that holds this script:

    glyphtally.svg        the program icon as a vector drawing (desktop menu, scalable)
    glyphtally.png        the same icon, 256 x 256
    glyphtally.ico        the icon at 32, 48, 64, 128 and 256 px (256 stored as PNG)
    HAND-M.CUR            32 x 32 pointing-hand cursor, 32-bit with alpha, hotspot at the fingertip
    drag.ico              32 x 32 pointer shown while an entry is dragged inside a file list
    Samples/English.txt           ASCII, CR LF
    Samples/Accents.txt           windows-1252, CR LF
    Samples/Digits and tabs.txt   tab-separated, CR LF
    Samples/Scripts.txt           UTF-8 without a mark, CR LF: greetings in several scripts, emoji
    Samples/Letter.docx           a short letter as a Word document, with a table
    Samples/Recipe.rtf            a short recipe in rich text, with accented letters

The output is byte-for-byte the same on every run. Every picture is described once as a list of
shapes; the raster images are drawn from signed distance functions (one pixel of anti-aliasing),
and the SVG is written from the same shapes.
"""

import io
import math
import struct
import sys
import zipfile
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent

# --------------------------------------------------------------------------------------------
# Shapes: each knows its signed distance (negative inside, in drawing units), its bounding box
# and how to write itself as SVG.


class RoundRect:
    def __init__(self, x0, y0, x1, y1, r):
        self.cx, self.cy = (x0 + x1) / 2, (y0 + y1) / 2
        self.hx, self.hy = (x1 - x0) / 2, (y1 - y0) / 2
        self.r = r
        self.box = (x0, y0, x1, y1)

    def sdf(self, x, y):
        qx = abs(x - self.cx) - self.hx + self.r
        qy = abs(y - self.cy) - self.hy + self.r
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - self.r

    def svg(self):
        x0, y0, x1, y1 = self.box
        return f'<rect x="{fmt(x0)}" y="{fmt(y0)}" width="{fmt(x1 - x0)}" height="{fmt(y1 - y0)}" rx="{fmt(self.r)}"'


class Capsule:
    """A stroke of width 2r between two points, with round ends."""

    def __init__(self, ax, ay, bx, by, r):
        self.a, self.b, self.r = (ax, ay), (bx, by), r
        self.box = (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r)

    def sdf(self, x, y):
        return segment_distance(x, y, self.a, self.b) - self.r

    def svg(self):
        (ax, ay), (bx, by) = self.a, self.b
        return (f'<path d="M{fmt(ax)} {fmt(ay)}L{fmt(bx)} {fmt(by)}" fill="none" '
                f'stroke-width="{fmt(2 * self.r)}" stroke-linecap="round"')


class Polygon:
    """One or more closed contours filled by the even-odd rule (so an inner contour is a hole)."""

    def __init__(self, *contours):
        self.contours = contours
        xs = [p[0] for c in contours for p in c]
        ys = [p[1] for c in contours for p in c]
        self.box = (min(xs), min(ys), max(xs), max(ys))
        self.edges = [(c[i], c[(i + 1) % len(c)]) for c in contours for i in range(len(c))]

    def sdf(self, x, y):
        dist = min(segment_distance(x, y, a, b) for a, b in self.edges)
        inside = False
        for (ax, ay), (bx, by) in self.edges:
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return -dist if inside else dist

    def svg(self):
        d = "".join("M" + "L".join(f"{fmt(px)} {fmt(py)}" for px, py in c) + "Z" for c in self.contours)
        return f'<path d="{d}" fill-rule="evenodd"'


class Union:
    def __init__(self, *shapes):
        self.shapes = shapes
        self.box = (min(s.box[0] for s in shapes), min(s.box[1] for s in shapes),
                    max(s.box[2] for s in shapes), max(s.box[3] for s in shapes))

    def sdf(self, x, y):
        return min(s.sdf(x, y) for s in self.shapes)


class Grown:
    """The shape widened by w on every side (an outline drawn under the shape)."""

    def __init__(self, shape, w):
        self.shape, self.w = shape, w
        x0, y0, x1, y1 = shape.box
        self.box = (x0 - w, y0 - w, x1 + w, y1 + w)

    def sdf(self, x, y):
        return self.shape.sdf(x, y) - self.w


class Moved:
    def __init__(self, shape, dx, dy):
        self.shape, self.dx, self.dy = shape, dx, dy
        x0, y0, x1, y1 = shape.box
        self.box = (x0 + dx, y0 + dy, x1 + dx, y1 + dy)

    def sdf(self, x, y):
        return self.shape.sdf(x - self.dx, y - self.dy)


def segment_distance(x, y, a, b):
    ax, ay = a
    bx, by = b
    vx, vy = bx - ax, by - ay
    length2 = vx * vx + vy * vy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / length2))
    return math.hypot(x - ax - t * vx, y - ay - t * vy)


def fmt(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")


# --------------------------------------------------------------------------------------------
# Paint: a colour is (r, g, b, a) with components 0..1; a vertical gradient is
# ("vgrad", y0, colour0, y1, colour1).


def hexcolour(text, alpha=1.0):
    text = text.lstrip("#")
    return (int(text[0:2], 16) / 255, int(text[2:4], 16) / 255, int(text[4:6], 16) / 255, alpha)


def paint_at(paint, y):
    if paint[0] != "vgrad":
        return paint
    _, y0, c0, y1, c1 = paint
    t = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
    return tuple(a + (b - a) * t for a, b in zip(c0, c1))


def render(layers, design_size, pixels):
    """Draws layers [(shape, paint), ...] laid out on a design_size square into a pixels square.
    Returns rows of straight (not premultiplied) RGBA bytes."""
    scale = pixels / design_size
    # premultiplied floating-point canvas
    canvas = [[0.0, 0.0, 0.0, 0.0] for _ in range(pixels * pixels)]
    for shape, paint in layers:
        x0, y0, x1, y1 = shape.box
        px0 = max(0, int(math.floor(x0 * scale)) - 1)
        py0 = max(0, int(math.floor(y0 * scale)) - 1)
        px1 = min(pixels, int(math.ceil(x1 * scale)) + 2)
        py1 = min(pixels, int(math.ceil(y1 * scale)) + 2)
        for py in range(py0, py1):
            dy = (py + 0.5) / scale
            for px in range(px0, px1):
                dx = (px + 0.5) / scale
                coverage = 0.5 - shape.sdf(dx, dy) * scale
                if coverage <= 0.0:
                    continue
                coverage = min(coverage, 1.0)
                r, g, b, a = paint_at(paint, dy)
                a *= coverage
                cell = canvas[py * pixels + px]
                keep = 1.0 - a
                cell[0] = r * a + cell[0] * keep
                cell[1] = g * a + cell[1] * keep
                cell[2] = b * a + cell[2] * keep
                cell[3] = a + cell[3] * keep
    rows = []
    for py in range(pixels):
        row = bytearray()
        for px in range(pixels):
            r, g, b, a = canvas[py * pixels + px]
            alpha = round(a * 255)
            if alpha == 0:
                row += b"\0\0\0\0"
                continue
            row += bytes((min(255, round(r / a * 255)), min(255, round(g / a * 255)),
                          min(255, round(b / a * 255)), alpha))
        rows.append(bytes(row))
    return rows


def svg_document(layers, design_size):
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{design_size}" height="{design_size}" '
           f'viewBox="0 0 {design_size} {design_size}">']
    gradients = []
    body = []
    for shape, paint in layers:
        element = shape.svg()
        if paint[0] == "vgrad":
            _, y0, c0, y1, c1 = paint
            gid = f"g{len(gradients)}"
            gradients.append(
                f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="0" y1="{fmt(y0)}" x2="0" y2="{fmt(y1)}">'
                f'<stop offset="0" stop-color="{svg_rgb(c0)}"/><stop offset="1" stop-color="{svg_rgb(c1)}"/>'
                "</linearGradient>")
            colour, alpha = f"url(#{gid})", 1.0
        else:
            colour, alpha = svg_rgb(paint), paint[3]
        kind = "stroke" if 'fill="none"' in element else "fill"
        opacity = f' {kind}-opacity="{fmt(alpha)}"' if alpha < 1 else ""
        body.append(f'{element} {kind}="{colour}"{opacity}/>')
    if gradients:
        out.append("<defs>" + "".join(gradients) + "</defs>")
    out += body
    out.append("</svg>")
    return "\n".join(out) + "\n"


def svg_rgb(c):
    return "#%02x%02x%02x" % tuple(round(v * 255) for v in c[:3])


# --------------------------------------------------------------------------------------------
# File formats


def png_bytes(rows):
    height, width = len(rows), len(rows[0]) // 4

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def dib_bytes(rows):
    """A 32-bit BGRA device-independent bitmap as stored inside .ico and .cur files: header with the
    height doubled, colour rows bottom-up, then the 1-bit AND mask (1 = transparent), also bottom-up."""
    height, width = len(rows), len(rows[0]) // 4
    colour = bytearray()
    mask = bytearray()
    mask_stride = ((width + 31) // 32) * 4
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x in range(width):
            r, g, b, a = row[4 * x:4 * x + 4]
            colour += bytes((b, g, r, a))
            if a < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    return header + bytes(colour) + bytes(mask)


def icon_file(images, cursor_hotspot=None):
    """images: list of rows; 256-px images are stored as PNG, smaller ones as DIB.
    cursor_hotspot: (x, y) to write a .cur instead of an .ico."""
    kind = 2 if cursor_hotspot else 1
    blobs = [png_bytes(rows) if len(rows) >= 256 else dib_bytes(rows) for rows in images]
    directory = struct.pack("<HHH", 0, kind, len(images))
    offset = 6 + 16 * len(images)
    for rows, blob in zip(images, blobs):
        size = len(rows)
        if cursor_hotspot:
            field1, field2 = cursor_hotspot
        else:
            field1, field2 = 1, 32  # colour planes, bits per pixel
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, field1, field2, len(blob), offset)
        offset += len(blob)
    return directory + b"".join(blobs)


# --------------------------------------------------------------------------------------------
# The program icon: a blue rounded tile, a large white letter A and three bars falling away
# to the right like a character-frequency chart. Designed on a 256-unit square.


def letter_a(cx, top, bottom, half_base, half_top, stroke, bar_top, bar_height):
    """A capital A as an outer contour and a triangular counter (hole)."""
    slope = (half_base - half_top) / (bottom - top)  # horizontal run per unit of height

    def outer_left(y):
        return cx - half_top - slope * (y - top)

    def inner_left(y):  # inside edge of the left leg
        return outer_left(y) + stroke

    bar_bottom = bar_top + bar_height
    apex_y = top + (stroke - half_top) / slope  # where the two inner edges meet
    outer = [
        (outer_left(top), top), (2 * cx - outer_left(top), top),
        (2 * cx - outer_left(bottom), bottom), (2 * cx - inner_left(bottom), bottom),
        (2 * cx - inner_left(bar_bottom), bar_bottom), (inner_left(bar_bottom), bar_bottom),
        (inner_left(bottom), bottom), (outer_left(bottom), bottom),
    ]
    hole = [(cx, apex_y), (2 * cx - inner_left(bar_top), bar_top), (inner_left(bar_top), bar_top)]
    return Polygon(outer, hole)


def icon_layers():
    white = hexcolour("ffffff")
    tile_rim = RoundRect(8, 8, 248, 248, 50)
    tile = RoundRect(14, 14, 242, 242, 44)
    glyph = letter_a(cx=84, top=38, bottom=212, half_base=68, half_top=18, stroke=34, bar_top=136, bar_height=30)
    baseline = 212
    bars = [RoundRect(x, top, x + 24, baseline, 5)
            for x, top in ((158, 92), (188, 136), (218, 174))]
    bar_colours = [hexcolour("ffc94a"), hexcolour("ff9840"), hexcolour("ff6b5b")]
    layers = [
        (tile_rim, hexcolour("173a6e")),
        (tile, ("vgrad", 14, hexcolour("4a8fe0"), 242, hexcolour("235296"))),
        (Moved(glyph, 0, 5), hexcolour("0b2246", 0.35)),
        (glyph, white),
    ]
    for bar, colour in zip(bars, bar_colours):
        layers.append((Moved(bar, 0, 4), hexcolour("0b2246", 0.35)))
        layers.append((bar, colour))
    return layers


def icon_svg_layers():
    # SVG has no signed distance shapes; Moved copies are written as translated duplicates.
    out = []
    for shape, paint in icon_layers():
        if isinstance(shape, Moved):
            out.append((SvgMoved(shape), paint))
        else:
            out.append((shape, paint))
    return out


class SvgMoved:
    def __init__(self, moved):
        self.moved = moved

    def svg(self):
        inner = self.moved.shape.svg()
        return f'{inner} transform="translate({fmt(self.moved.dx)} {fmt(self.moved.dy)})"'


# --------------------------------------------------------------------------------------------
# The pointing hand cursor, drawn on a 32-unit square (one unit = one pixel, straight edges on
# pixel boundaries so the outline stays crisp): white hand, black outline, index finger straight
# up. The hotspot is the outline pixel at the top of the fingertip.

HAND_HOTSPOT = (11, 1)


def hand_layers():
    index = Capsule(11.5, 4.5, 11.5, 17, 2.5)
    middle = Capsule(16.5, 11.5, 16.5, 19, 2.5)
    ring = Capsule(21.5, 12.5, 21.5, 19, 2.5)
    little = Capsule(26, 14, 26, 20, 2)
    palm = Polygon([(9, 15), (28, 15), (28, 23), (26, 27), (26, 30), (12, 30), (12, 28), (9, 23)])
    thumb = Capsule(5.5, 18.5, 10, 24, 2.5)
    hand = Union(index, middle, ring, little, palm, thumb)
    black = hexcolour("000000")
    return [
        (Grown(hand, 1.0), black),
        (hand, hexcolour("ffffff")),
        (RoundRect(14, 11, 15, 18, 0), black),
        (RoundRect(19, 12, 20, 19, 0), black),
        (RoundRect(24, 14, 25, 19, 0), black),
    ]


# --------------------------------------------------------------------------------------------
# The drag pointer: a page with a folded corner and a blue up/down arrow beside it, on a
# 32-unit square.


def drag_layers():
    page = Polygon([(2, 4), (14, 4), (19, 9), (19, 28), (2, 28)])
    fold = Polygon([(14, 4), (14, 9), (19, 9)])
    text_lines = [RoundRect(5, y, x1, y + 2, 0.5) for y, x1 in ((12, 16), (16, 16), (20, 16), (24, 12))]
    shaft = RoundRect(25, 8, 27, 24, 0)
    up_head = Polygon([(26, 2), (31, 9), (21, 9)])
    down_head = Polygon([(26, 30), (21, 23), (31, 23)])
    arrow = Union(shaft, up_head, down_head)
    ink = hexcolour("26313d")
    layers = [
        (Grown(page, 1.0), ink),
        (page, hexcolour("ffffff")),
        (Grown(fold, 0.5), ink),
        (fold, hexcolour("d7dde4")),
    ]
    layers += [(line, hexcolour("7d8a99")) for line in text_lines]
    layers += [
        (Grown(arrow, 1.0), hexcolour("ffffff")),
        (arrow, hexcolour("1f63c2")),
    ]
    return layers


# --------------------------------------------------------------------------------------------
# Sample documents. Every line ends in CR LF.

ENGLISH = """\
Every document has a fingerprint made of its letters. A novel leans on the vowel e, a legal
contract on the letter s, and a shopping list on whatever the week happens to need. Counting
characters one by one is a slow job for a person but a quick one for a program.

This short note is here so that you can try the counts at once. Add it to the list, press the
button, and look at the table: spaces come first, then e, t and o, while the capital letters,
the commas and the full stops trail far behind. Try a longer file next and watch the order
settle down.
"""

ACCENTS = """\
Le café de la gare sert un crème brûlée très sucré ; à côté, un garçon lit « Les Misérables ».
Über den Fluss fährt die Fähre, und die Straße glänzt nach dem Regen.
El niño pidió una piña y un jalapeño en la ciudad de Logroño.
Un cœur fidèle, un œuf à la coque et une sœur qui sourit : voilà l'été.
Façade, reçu, leçon, naïve, Noël, où, âme, île, hôtel, dûment.
"""

DIGITS_AND_TABS = [
    ["Year", "Copies", "Pages", "Errors"],
    ["2019", "1250", "314", "7"],
    ["2020", "980", "288", "12"],
    ["2021", "2075", "402", "3"],
    ["2022", "1640", "356", "0"],
    ["2023", "3310", "415", "9"],
    ["Total", "9255", "1775", "31"],
]


def crlf(text):
    return text.replace("\r\n", "\n").replace("\n", "\r\n")


# Word samples, for the button that reads documents. The letter is WordprocessingML written
# here by hand: curly quotes, an em dash, a pound sign and non-breaking spaces (U+00A0) stand in
# the text as themselves, the tab as <w:tab/>, and the table as two columns of three rows.

LETTER_PARAGRAPHS_BEFORE_TABLE = [
    "3 June 2024",
    "Dear Ms\u00a0Okafor,",
    "Thank you for sending \u201cThe Quiet Harbour\u201d \u2014 we have counted every character "
    "of it, as you asked. The chapters we read are these:",
]

LETTER_TABLE = [
    ["Chapter", "Pages"],
    ["One", "12"],
    ["Two", "9"],
]

LETTER_PARAGRAPHS_AFTER_TABLE = [
    ["Total:", "TAB", "21 pages"],
    ["The fee is \u00a340, payable within 30\u00a0days."],
    ["Kind regards,"],
    ["Ann Whitfield"],
]

W_NAMESPACE = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"


def xml_text(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def w_paragraph(pieces):
    runs = "".join("<w:tab/>" if piece == "TAB" else f'<w:t xml:space="preserve">{xml_text(piece)}</w:t>'
                   for piece in pieces)
    return f"<w:p><w:r>{runs}</w:r></w:p>"


def w_table(rows, column_width=3000):
    grid = "".join(f'<w:gridCol w:w="{column_width}"/>' for _ in rows[0])
    body = "".join(
        "<w:tr>" + "".join(f'<w:tc><w:tcPr><w:tcW w:w="{column_width}" w:type="dxa"/></w:tcPr>'
                           f"{w_paragraph([cell])}</w:tc>" for cell in row) + "</w:tr>"
        for row in rows)
    return ('<w:tbl><w:tblPr><w:tblW w:w="0" w:type="auto"/></w:tblPr>'
            f"<w:tblGrid>{grid}</w:tblGrid>{body}</w:tbl>")


def letter_docx():
    body = ("".join(w_paragraph([text]) for text in LETTER_PARAGRAPHS_BEFORE_TABLE)
            + w_table(LETTER_TABLE)
            + "".join(w_paragraph(pieces) for pieces in LETTER_PARAGRAPHS_AFTER_TABLE))
    document = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                f'<w:document xmlns:w="{W_NAMESPACE}"><w:body>{body}'
                '<w:sectPr><w:pgSz w:w="11906" w:h="16838"/></w:sectPr></w:body></w:document>')
    content_types = (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Default Extension="xml" ContentType="application/xml"/>'
        '<Override PartName="/word/document.xml" '
        'ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>'
        "</Types>")
    relationships = (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
        '<Relationship Id="rId1" '
        'Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" '
        'Target="word/document.xml"/></Relationships>')
    return zip_archive([
        ("[Content_Types].xml", content_types),
        ("_rels/.rels", relationships),
        ("word/document.xml", document),
    ])


def zip_archive(entries):
    """A zip archive that is the same byte for byte on every run: fixed times and attributes."""
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as archive:
        for name, text in entries:
            info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 0
            info.external_attr = 0
            archive.writestr(info, text.encode("utf-8"), compresslevel=9)
    return buffer.getvalue()


# The recipe is RTF in the windows-1252 page: accented letters as \'hh escapes, and the narrow
# no-break space that French sets before a colon, which that page lacks, as \uN with a "?"
# fallback.
RECIPE = [
    "Cr\u00e8me br\u00fbl\u00e9e",
    "Pour quatre personnes\u202f: 4 jaunes d\u2019\u0153uf, 80 g de sucre, 50 cl de cr\u00e8me fra\u00eeche "
    "et une gousse de vanille.",
    "Pr\u00e9chauffez le four \u00e0 150 \u00b0C. Fouettez les jaunes et le sucre, versez la cr\u00e8me "
    "chaude, puis faites cuire 40 minutes au bain-marie.",
    "Laissez refroidir, saupoudrez de cassonade et caram\u00e9lisez\u202f: voil\u00e0, c\u2019est pr\u00eat.",
]


def rtf_text(text):
    out = []
    for character in text:
        if character in "\\{}":
            out.append("\\" + character)
        elif ord(character) < 0x80:
            out.append(character)
        else:
            try:
                out.append("\\'%02x" % character.encode("cp1252")[0])
            except UnicodeEncodeError:
                out.append("\\u%d?" % ord(character))
    return "".join(out)


def recipe_rtf():
    lines = ["{\\rtf1\\ansi\\ansicpg1252\\deff0",
             "{\\fonttbl{\\f0\\fswiss Arial;}}",
             "{\\info{\\title Recette}}",
             "\\uc1\\f0\\fs22"]
    lines.append("{\\b\\fs28 " + rtf_text(RECIPE[0]) + "}\\par")
    lines += [rtf_text(paragraph) + "\\par" for paragraph in RECIPE[1:]]
    lines.append("}")
    return crlf("\n".join(lines) + "\n").encode("ascii")


# Greetings in several scripts, with characters beyond U+FFFF (an emoji, an extension
# ideograph), so that a first run shows each counted as one character.
SCRIPTS = """Hello, world! \U0001F600
Bonjour, \u00e7a va\u202f? Gr\u00fc\u00df Gott!
\u041f\u0440\u0438\u0432\u0435\u0442, \u043c\u0438\u0440!
\u0393\u03b5\u03b9\u03ac \u03c3\u03bf\u03c5, \u03ba\u03cc\u03c3\u03bc\u03b5!
\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd
\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645
\u0928\u092e\u0938\u094d\u0924\u0947 \u0926\u0941\u0928\u093f\u092f\u093e
\u4f60\u597d\uff0c\u4e16\u754c\uff01 \u3053\u3093\u306b\u3061\u306f\u3001\u4e16\u754c
\uc548\ub155\ud558\uc138\uc694 \uc138\uacc4
\U00020000\U00020001 \U0001F44D\U0001F44D
"""


def sample_files():
    table = "".join("\t".join(row) + "\n" for row in DIGITS_AND_TABS)
    return {
        "Samples/English.txt": crlf(ENGLISH).encode("ascii"),
        "Samples/Accents.txt": crlf(ACCENTS).encode("cp1252"),
        "Samples/Digits and tabs.txt": crlf(table).encode("ascii"),
        "Samples/Scripts.txt": crlf(SCRIPTS).encode("utf-8"),
        "Samples/Letter.docx": letter_docx(),
        "Samples/Recipe.rtf": recipe_rtf(),
    }


# --------------------------------------------------------------------------------------------


def all_files():
    icon = icon_layers()
    sizes = [32, 48, 64, 128, 256]
    icon_images = {size: render(icon, 256, size) for size in sizes}
    files = {
        "glyphtally.svg": svg_document(icon_svg_layers(), 256).encode("ascii"),
        "glyphtally.png": png_bytes(icon_images[256]),
        "glyphtally.ico": icon_file([icon_images[s] for s in sizes]),
        "HAND-M.CUR": icon_file([render(hand_layers(), 32, 32)], cursor_hotspot=HAND_HOTSPOT),
        "drag.ico": icon_file([render(drag_layers(), 32, 32)]),
    }
    files.update(sample_files())
    return files


def main(argv):
    check = "--check" in argv[1:]
    stale = []
    for name, data in all_files().items():
        path = HERE / name
        if check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(name)
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
        print(f"wrote {path.relative_to(HERE.parent)} ({len(data)} bytes)")
    if stale:
        print("out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
