#!/usr/bin/env python3
"""Builds the template catalogue data/QMTPL.dat from glabels-data's Avery sheet descriptions.

The sheet dimensions come from Debian's glabels-data package (public data about commercial label
sheets); install it with `apt-get install glabels-data` to regenerate. The program's build uses the
committed data/QMTPL.dat and never needs glabels-data.

Usage: make_catalogue.py [--templates DIR] [--output FILE]

The catalogue is a bare value list: stList, then for every template its 18 layout fields (name,
label height and width, counts across and down, top and left margin, horizontal and vertical pitch,
page width and height, right-half and lower-half offset, printer type, paper code, label shape,
category, art name), then stEnd. Lengths are inches as 80-bit extended values.
"""

import argparse
import os
import re
import struct
import sys
import xml.etree.ElementTree as ET
from collections import Counter
from fractions import Fraction

DEFAULT_TEMPLATES = "/usr/share/libglabels-3.0/templates"
SHEET_FILES = ("avery-us-templates.xml", "avery-iso-templates.xml", "avery-other-templates.xml")
DEFAULT_OUTPUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "QMTPL.dat")

MAX_LABELS = 501
NAME_LEN, PRINTER_LEN, PAPER_LEN, SHAPE_LEN, CATEGORY_LEN, ART_LEN = 60, 2, 5, 2, 25, 12
DECIMALS = 6  # lengths are kept to a millionth of an inch
OVERLAP_LIMIT = Fraction(1, 32)  # a label longer than its pitch by more than this is not a rounding slip

# Background pictures of pre-printed stock, by the product number they belong to.
ART_PRODUCTS = (
    "12295", "12297", "2180", "4160", "4161", "4168", "4169", "4266", "5097", "5196", "5198",
    "5305", "5385", "5386", "5391", "5766", "5776", "5824", "5895", "5896", "8166", "WSD5",
    "WSD8", "WSI13", "WSI15",
)

# Value tags of the object stream.
ST_END, ST_LIST, ST_INT8, ST_INT16, ST_INT32, ST_FLOAT80, ST_SHORTSTRING, ST_LONGSTRING = (
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x0C)

# glabels lengths: a number with an optional unit; a bare number is in points.
POINTS_PER_UNIT = {
    "pt": Fraction(1), "": Fraction(1), "in": Fraction(72), "mm": Fraction(72 * 10, 254),
    "cm": Fraction(72 * 100, 254), "pc": Fraction(12),
}
LENGTH_RE = re.compile(r"^\s*([+-]?(?:\d+\.?\d*|\.\d+))\s*(pt|in|mm|cm|pc)?\s*$")


class Unusable(Exception):
    """A sheet the layout record cannot describe; the message is the reason shown in the summary."""


def parse_length(text):
    """A glabels length as an exact number of inches."""
    if text is None:
        raise Unusable("missing dimension")
    m = LENGTH_RE.match(text)
    if not m:
        raise Unusable("unreadable length")
    return Fraction(m.group(1)) * POINTS_PER_UNIT[m.group(2) or ""] / 72


def tidy(value):
    """Inches rounded to DECIMALS places, halves to even."""
    scale = 10 ** DECIMALS
    return Fraction(round(value * scale), scale)


# ---------------------------------------------------------------- value encoding

def float80(value):
    """Little-endian 80-bit extended: 64-bit significand with explicit integer bit, then sign and
    15-bit exponent biased by 16383; rounded to nearest, ties to even."""
    value = Fraction(value)
    if value == 0:
        return bytes(10)
    sign = 0x8000 if value < 0 else 0
    value = abs(value)
    exponent = value.numerator.bit_length() - value.denominator.bit_length()
    if Fraction(2) ** exponent > value:
        exponent -= 1
    scaled = value / Fraction(2) ** (exponent - 63)  # in [2^63, 2^64)
    significand = round(scaled)  # Python rounds Fractions half to even
    if significand == 1 << 64:
        significand >>= 1
        exponent += 1
    return struct.pack("<QH", significand, sign | (exponent + 16383))


def enc_int(n):
    if -128 <= n <= 127:
        return struct.pack("<Bb", ST_INT8, n)
    if -32768 <= n <= 32767:
        return struct.pack("<Bh", ST_INT16, n)
    return struct.pack("<Bi", ST_INT32, n)


def enc_str(text):
    data = text.encode("cp1252")
    if len(data) < 256:
        return bytes([ST_SHORTSTRING, len(data)]) + data
    return struct.pack("<BI", ST_LONGSTRING, len(data)) + data


def enc_float(value):
    return bytes([ST_FLOAT80]) + float80(value)


FIELDS = ("LayoutName", "LabelHeight", "LabelWidth", "NumAcross", "NumDown", "TopMargin",
          "LeftMargin", "HorzPitch", "VertPitch", "PageWidth", "PageHeight", "RightHalfOffset",
          "LowerHalfOffset", "PrinterType", "PaperSize", "LabelShape", "Category", "ArtName")
INT_FIELDS = {"NumAcross", "NumDown"}
TEXT_FIELDS = {"LayoutName", "PrinterType", "PaperSize", "LabelShape", "Category", "ArtName"}


def encode_record(rec):
    out = bytearray()
    for field in FIELDS:
        value = rec[field]
        if field in TEXT_FIELDS:
            out += enc_str(value)
        elif field in INT_FIELDS:
            out += enc_int(value)
        else:
            out += enc_float(value)
    return bytes(out)


def encode_catalogue(records):
    return bytes([ST_LIST]) + b"".join(encode_record(r) for r in records) + bytes([ST_END])


# ---------------------------------------------------------------- sheet interpretation

def load_paper_sizes(directory):
    sizes = {}
    root = ET.parse(os.path.join(directory, "paper-sizes.xml")).getroot()
    for p in root.iter("Paper-size"):
        sizes[p.get("id")] = (parse_length(p.get("width")), parse_length(p.get("height")))
    return sizes


def load_category_ids(directory):
    root = ET.parse(os.path.join(directory, "categories.xml")).getroot()
    return {c.get("id") for c in root.iter("Category")}


def paper_code(width, height):
    """Sheet code of a page size in inches, or None for a sheet the catalogue has no code for."""
    landscape = width > height
    short, long_ = (height, width) if landscape else (width, height)
    near = lambda a, b: abs(a - b) < Fraction(1, 20)
    if near(short, Fraction(17, 2)) and near(long_, 11):
        return "LTRL" if landscape else "LTR"
    if near(short, parse_length("210mm")) and near(long_, parse_length("297mm")):
        return "A4L" if landscape else "A4"
    if near(short, parse_length("148mm")) and near(long_, parse_length("210mm")) and not landscape:
        return "A5"
    return None


def printer_type(part):
    """"IJ" for ink-jet stock (Avery's 8xxx, 18xxx and 28xxx numbers, and J-prefixed European numbers),
    else "LJ"."""
    if re.match(r"^(?:1|2)?8\d{3}(?!\d)", part) or re.match(r"^J\d", part):
        return "IJ"
    return "LJ"


def category_for(description, categories):
    """Product category in capitals, worded so that the catalogue's product filter finds it."""
    d = description.lower()
    if "diskette" in d:
        return "DISKETTE LABELS"
    if "binder" in d:
        return "MISC BINDER SPINE INSERTS"
    cd = re.search(r"\bcd\b|\bdvd\b", d)
    if "booklet" in d or "inlet" in d or ("insert" in d and (cd or "media" in categories)):
        return "CD/DVD DISK INSERTS"
    if cd:
        return "CD/DVD DISK LABELS"
    if "video" in d or "cassette" in d:
        return "MISC VIDEO TAPE LABELS"
    if "file folder" in d or "filing" in d:
        return "FILE FOLDER LABELS"
    if "index card" in d:
        return "INDEX CARDS"
    if "divider" in d or "index" in d:
        return "INDEX DIVIDER LABELS"
    if "business card" in d:
        return "BUSINESS CARDS"
    if "tent card" in d:
        return "TENT CARDS"
    if "post card" in d or "postcard" in d:
        return "POST CARDS"
    if "name badge" in d or "name-badge" in categories:
        return "MISC NAME BADGE LABELS"
    if re.search(r"address|shipping|mailing", d) or "mail" in categories:
        return "ADDRESS/SHIPPING LABELS"
    if "business-card" in categories:
        return "BUSINESS CARDS"
    if "card" in categories:
        return "CARD PRODUCTS"
    if "media" in categories:
        return "DISK/MEDIA LABELS"
    return "MISC LABELS"


def label_shape(frame):
    """(width, height, shape code) of one label, in inches."""
    tag = frame.tag
    if tag == "Label-rectangle":
        w, h = parse_length(frame.get("width")), parse_length(frame.get("height"))
        r = parse_length(frame.get("round", "0"))
        return w, h, "RR" if r > 0 else "SR"
    if tag == "Label-round":
        d = 2 * parse_length(frame.get("radius"))
        return d, d, "EL"
    if tag == "Label-ellipse":
        return parse_length(frame.get("width")), parse_length(frame.get("height")), "EL"
    if tag == "Label-cd":
        if frame.get("width") is not None or frame.get("height") is not None:
            raise Unusable("clipped disc shape")
        d = 2 * parse_length(frame.get("radius"))
        return d, d, "EL"
    raise Unusable("label shape %s" % tag[len("Label-"):] if tag.startswith("Label-") else tag)


def read_layout(el):
    try:
        nx, ny = int(el.get("nx")), int(el.get("ny"))
    except (TypeError, ValueError):
        raise Unusable("unreadable layout")
    if nx < 1 or ny < 1:
        raise Unusable("empty layout")
    return {"nx": nx, "ny": ny,
            "x0": parse_length(el.get("x0", "0")), "y0": parse_length(el.get("y0", "0")),
            "dx": parse_length(el.get("dx", "0")), "dy": parse_length(el.get("dy", "0"))}


def pitch(d, n, size):
    """A pitch of a single row or column is meaningless in glabels (often 0): use the label size."""
    return size if n == 1 and d == 0 else d


def combine_layouts(layouts, width, height):
    """One grid (nx, ny, x0, y0, dx, dy, right offset, lower offset) from one or two layout blocks."""
    if len(layouts) == 1:
        l = layouts[0]
        return (l["nx"], l["ny"], l["x0"], l["y0"], pitch(l["dx"], l["nx"], width),
                pitch(l["dy"], l["ny"], height), Fraction(0), Fraction(0))
    if len(layouts) != 2:
        raise Unusable("more than two layouts")
    a, b = sorted(layouts, key=lambda l: (l["y0"], l["x0"]))
    if (a["nx"], a["ny"]) != (b["nx"], b["ny"]):
        raise Unusable("unequal blocks")
    dx, dy = pitch(a["dx"], a["nx"], width), pitch(a["dy"], a["ny"], height)
    if (pitch(b["dx"], b["nx"], width), pitch(b["dy"], b["ny"], height)) != (dx, dy):
        raise Unusable("unequal blocks")
    if a["y0"] == b["y0"] and b["x0"] > a["x0"]:
        if a["nx"] == 1 and a["dx"] == 0:
            dx = b["x0"] - a["x0"]
        extra = b["x0"] - a["x0"] - a["nx"] * dx
        if extra < 0:
            raise Unusable("overlapping blocks")
        return (2 * a["nx"], a["ny"], a["x0"], a["y0"], dx, dy, extra, Fraction(0))
    if a["x0"] == b["x0"] and b["y0"] > a["y0"]:
        if a["ny"] == 1 and a["dy"] == 0:
            dy = b["y0"] - a["y0"]
        extra = b["y0"] - a["y0"] - a["ny"] * dy
        if extra < 0:
            raise Unusable("overlapping blocks")
        return (a["nx"], 2 * a["ny"], a["x0"], a["y0"], dx, dy, Fraction(0), extra)
    raise Unusable("blocks not side by side or one above the other")


def touching(size, step, count):
    """A label a hair longer than its pitch (rounding in the sheet data) would overlap its neighbour: it
    is cut to the pitch, so neighbours touch and every position stays where the sheet has it."""
    if count > 1 and 0 < step < size:
        if size - step > OVERLAP_LIMIT:
            raise Unusable("overlapping labels")
        return step
    return size


def cut_name(text, limit=NAME_LEN):
    """Text cut to the limit at a word boundary where one is near."""
    if len(text) <= limit:
        return text
    cut = text[:limit]
    space = cut.rfind(" ")
    return cut[:space] if space > limit // 2 else cut


def art_name(part):
    return ("AV%s.BMP" % part) if part in ART_PRODUCTS else ""


def describe_sheet(template, papers):
    """Everything of a record except the name and the product-number fields."""
    size = template.get("size")
    if size in papers:
        page_w, page_h = papers[size]
    elif size == "Other" or size is None:
        page_w, page_h = parse_length(template.get("width")), parse_length(template.get("height"))
    else:
        raise Unusable("unknown paper size")
    code = paper_code(page_w, page_h)
    if code is None:
        raise Unusable("paper size without a code")

    frames = [c for c in template if c.tag.startswith("Label-")]
    if len(frames) != 1:
        raise Unusable("more than one label shape" if frames else "no label shape")
    frame = frames[0]
    width, height, shape = label_shape(frame)
    layouts = [read_layout(l) for l in frame.findall("Layout")]
    if not layouts:
        raise Unusable("no layout")
    nx, ny, x0, y0, dx, dy, right, lower = combine_layouts(layouts, width, height)
    if nx * ny > MAX_LABELS:
        raise Unusable("more than %d labels" % MAX_LABELS)
    width, height = touching(width, dx, nx), touching(height, dy, ny)

    categories = [m.get("category") for m in template.findall("Meta") if m.get("category")]
    description = (template.get("_description") or template.get("description") or "").strip()
    return {
        "description": description or "Labels",
        "LabelHeight": tidy(height), "LabelWidth": tidy(width), "NumAcross": nx, "NumDown": ny,
        "TopMargin": tidy(y0), "LeftMargin": tidy(x0), "HorzPitch": tidy(dx), "VertPitch": tidy(dy),
        "PageWidth": tidy(page_w), "PageHeight": tidy(page_h),
        "RightHalfOffset": tidy(right), "LowerHalfOffset": tidy(lower),
        "PaperSize": code, "LabelShape": shape,
        "Category": category_for(description, categories),
    }


def make_record(part, sheet):
    rec = dict(sheet)
    rec["LayoutName"] = cut_name("Avery %s %s" % (part, sheet["description"]))
    rec["PrinterType"] = printer_type(part)
    rec["ArtName"] = art_name(part)
    del rec["description"]
    for field, limit in (("PrinterType", PRINTER_LEN), ("PaperSize", PAPER_LEN),
                         ("LabelShape", SHAPE_LEN), ("Category", CATEGORY_LEN), ("ArtName", ART_LEN)):
        assert len(rec[field]) <= limit, (field, rec[field])
    return rec


def build(directory, files=SHEET_FILES):
    """Returns (records sorted by name, Counter of reasons for sheets left out)."""
    papers = load_paper_sizes(directory)
    load_category_ids(directory)  # the category list must be present and readable
    records, left_out = [], Counter()
    for name in files:
        root = ET.parse(os.path.join(directory, name)).getroot()
        templates = [t for t in root.iter("Template") if (t.get("brand") or "").lower() == "avery"]
        sheets = {}
        for t in templates:
            if t.get("equiv") is None:
                try:
                    sheets[t.get("part")] = describe_sheet(t, papers)
                except Unusable as e:
                    sheets[t.get("part")] = e
        for t in templates:
            part = t.get("part")
            sheet = sheets.get(t.get("equiv") or part, Unusable("equivalent of an unknown sheet"))
            if isinstance(sheet, Unusable):
                left_out[str(sheet)] += 1
                continue
            records.append(make_record(part, sheet))
    records.sort(key=lambda r: (r["LayoutName"], encode_record(r)))
    return records, left_out


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--templates", default=DEFAULT_TEMPLATES, help="glabels template folder")
    ap.add_argument("--output", default=DEFAULT_OUTPUT, help="catalogue file to write")
    args = ap.parse_args(argv)
    if not os.path.isfile(os.path.join(args.templates, SHEET_FILES[0])):
        sys.exit("glabels templates not found in %s (apt-get install glabels-data)" % args.templates)

    records, left_out = build(args.templates)
    names = Counter(r["LayoutName"] for r in records)
    doubles = sorted(n for n, c in names.items() if c > 1)
    with open(args.output, "wb") as f:
        f.write(encode_catalogue(records))

    print("written: %d records to %s" % (len(records), os.path.normpath(args.output)))
    print("left out: %d" % sum(left_out.values()))
    for reason, count in sorted(left_out.items()):
        print("  %4d  %s" % (count, reason))
    if doubles:
        print("names carried by more than one record: %s" % ", ".join(doubles))
    arts = Counter(r["ArtName"] for r in records if r["ArtName"])
    print("records with art: %s" % (", ".join("%s %d" % a for a in sorted(arts.items())) or "none"))


if __name__ == "__main__":
    main()
