#!/usr/bin/env python3
"""Decodes the template catalogue data/QMTPL.dat, checks it and prints a summary.

Usage: check_catalogue.py [FILE] [--show NAME-PART ...] [--selftest]

Checks: the value tags and lengths, the 18 fields of every record, text limits, that neighbouring
labels do not overlap (a pitch smaller than the label), that the product filter words find every record, and that every art name has its picture in data/art and in art.qrc.
--selftest also checks the generator's encoding and sheet combination on made-up sheets.
Exits non-zero when a check fails.
"""

import argparse
import os
import re
import struct
import sys
import xml.etree.ElementTree as ET
from collections import Counter
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.normpath(os.path.join(HERE, "..", "data"))

FIELDS = ("LayoutName", "LabelHeight", "LabelWidth", "NumAcross", "NumDown", "TopMargin",
          "LeftMargin", "HorzPitch", "VertPitch", "PageWidth", "PageHeight", "RightHalfOffset",
          "LowerHalfOffset", "PrinterType", "PaperSize", "LabelShape", "Category", "ArtName")
KINDS = "sffiiffffffffsssss"  # s text, f length, i integer
LIMITS = {"LayoutName": 60, "PrinterType": 2, "PaperSize": 5, "LabelShape": 2, "Category": 25,
          "ArtName": 12}
PRODUCT_WORDS = ("ADDRESS", "CARD", "DISK", "FILE", "INDEX", "MISC")


class StreamError(Exception):
    pass


class Reader:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def take(self, n):
        if n > len(self.data) - self.pos:
            raise StreamError("truncated at byte %d" % self.pos)
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def tag(self):
        return self.take(1)[0]

    def peek(self):
        if self.pos >= len(self.data):
            raise StreamError("truncated at byte %d" % self.pos)
        return self.data[self.pos]

    def value(self, kind):
        at, tag = self.pos, self.tag()
        if kind == "s" and tag == 0x06:
            return self.take(self.tag()).decode("cp1252")
        if kind == "s" and tag == 0x0C:
            return self.take(struct.unpack("<I", self.take(4))[0]).decode("cp1252")
        if tag in (0x02, 0x03, 0x04) and kind in "if":
            fmt = {0x02: "<b", 0x03: "<h", 0x04: "<i"}[tag]
            return struct.unpack(fmt, self.take(struct.calcsize(fmt)))[0]
        if tag == 0x05 and kind == "f":
            return extended_to_fraction(self.take(10))
        raise StreamError("unexpected tag 0x%02X at byte %d" % (tag, at))


def extended_to_fraction(raw):
    significand, top = struct.unpack("<QH", raw)
    sign, exponent = -1 if top & 0x8000 else 1, top & 0x7FFF
    if exponent == 0x7FFF:
        raise StreamError("infinite or NaN length")
    if exponent == 0 and significand == 0:
        return Fraction(0)
    return sign * Fraction(significand) * Fraction(2) ** (exponent - 16383 - 63)


def decode(data):
    r = Reader(data)
    if r.tag() != 0x01:
        raise StreamError("catalogue does not start with a list")
    records = []
    while r.peek() != 0x00:
        records.append({f: r.value(k) for f, k in zip(FIELDS, KINDS)})
    r.tag()
    if r.pos != len(data):
        raise StreamError("%d bytes after the end of the list" % (len(data) - r.pos))
    return records


def fmt_length(value):
    """General format with up to 15 significant digits, as the template dialog shows lengths."""
    return "%.15g" % float(value)


def show(rec):
    for f in FIELDS:
        v = rec[f]
        print("    %-16s %s" % (f, repr(v) if isinstance(v, str) else
                                 v if isinstance(v, int) else fmt_length(v)))


def check(records):
    problems = []
    for i, rec in enumerate(records):
        name = rec["LayoutName"]
        for f, limit in LIMITS.items():
            if len(rec[f]) > limit:
                problems.append("%s: %s longer than %d" % (name, f, limit))
        if not name.startswith("Avery "):
            problems.append("%s: name does not begin with 'Avery '" % name)
        if not any(w in rec["Category"].upper() for w in PRODUCT_WORDS):
            problems.append("%s: category %r matches no product word" % (name, rec["Category"]))
        if rec["PrinterType"] not in ("LJ", "IJ"):
            problems.append("%s: printer type %r" % (name, rec["PrinterType"]))
        if rec["PaperSize"] not in ("LTR", "LTRL", "A4", "A4L", "A5"):
            problems.append("%s: paper size %r" % (name, rec["PaperSize"]))
        if rec["LabelShape"] not in ("SR", "RR", "EL"):
            problems.append("%s: label shape %r" % (name, rec["LabelShape"]))
        if not (1 <= rec["NumAcross"] and 1 <= rec["NumDown"]
                and rec["NumAcross"] * rec["NumDown"] <= 501):
            problems.append("%s: %d x %d labels" % (name, rec["NumAcross"], rec["NumDown"]))
        for f in ("LabelHeight", "LabelWidth", "PageWidth", "PageHeight"):
            if rec[f] <= 0:
                problems.append("%s: %s not positive" % (name, f))
        # neighbouring labels may touch, never overlap
        for count, step, size in (("NumAcross", "HorzPitch", "LabelWidth"),
                                  ("NumDown", "VertPitch", "LabelHeight")):
            if rec[count] > 1 and rec[step] < rec[size]:
                problems.append("%s: %s %s is less than %s %s: labels overlap" % (
                    name, step, fmt_length(rec[step]), size, fmt_length(rec[size])))
        # every label must lie on the page
        right = rec["LeftMargin"] + (rec["NumAcross"] - 1) * rec["HorzPitch"] + rec["LabelWidth"] \
            + max(rec["RightHalfOffset"], 0)
        bottom = rec["TopMargin"] + (rec["NumDown"] - 1) * rec["VertPitch"] + rec["LabelHeight"] \
            + max(rec["LowerHalfOffset"], 0)
        slack = Fraction(1, 100)
        if rec["LeftMargin"] < 0 or rec["TopMargin"] < 0 or right > rec["PageWidth"] + slack \
                or bottom > rec["PageHeight"] + slack:
            problems.append("%s: labels run off the page (%s x %s of %s x %s)" % (
                name, fmt_length(right), fmt_length(bottom), fmt_length(rec["PageWidth"]),
                fmt_length(rec["PageHeight"])))
        if i and (records[i - 1]["LayoutName"] > name):
            problems.append("%s: not in name order" % name)
    return problems


def check_proportions(art, path, records):
    """The picture is stretched over the label: its viewBox must have the label's proportions."""
    if not os.path.isfile(path):
        return []
    m = re.search(r'viewBox="\s*[-\d.]+\s+[-\d.]+\s+([\d.]+)\s+([\d.]+)\s*"',
                  open(path, encoding="utf-8").read())
    if not m:
        return ["art %s: picture has no viewBox" % art]
    ratio = float(m.group(1)) / float(m.group(2))
    out = []
    for r in records:
        if r["ArtName"] == art:
            label = float(r["LabelWidth"] / r["LabelHeight"])
            if abs(ratio / label - 1) > 0.02:
                out.append("art %s: picture %.3f wide per high, label %s %.3f" % (
                    art, ratio, r["LayoutName"], label))
    return out


def check_art(records):
    problems = []
    art_dir = os.path.join(DATA, "art")
    qrc_path = os.path.join(art_dir, "art.qrc")
    qrc = open(qrc_path, encoding="utf-8").read() if os.path.isfile(qrc_path) else ""
    listed = set(re.findall(r"<file[^>]*>([^<]+)</file>", qrc))
    for art in sorted({r["ArtName"] for r in records if r["ArtName"]}):
        base = art.split(".")[0].upper() + ".svg"
        if not os.path.isfile(os.path.join(art_dir, base)):
            problems.append("art %s: no picture data/art/%s" % (art, base))
        if base not in listed:
            problems.append("art %s: %s not listed in art.qrc" % (art, base))
        problems += check_proportions(art, os.path.join(art_dir, base), records)
    for f in sorted(listed):
        path = os.path.join(art_dir, f)
        if not os.path.isfile(path):
            problems.append("art.qrc lists missing file %s" % f)
            continue
        try:
            root = ET.parse(path).getroot()
            if root.tag != "{http://www.w3.org/2000/svg}svg" or not root.get("viewBox"):
                problems.append("%s is not an SVG picture with a viewBox" % f)
        except ET.ParseError as e:
            problems.append("%s: %s" % (f, e))
    return problems, len(listed)


def selftest():
    """The generator's encoding and sheet combination on made-up input."""
    import tempfile
    sys.path.insert(0, HERE)
    import make_catalogue as mk

    failures = []

    def expect(what, got, want):
        if got != want:
            failures.append("%s: got %r, want %r" % (what, got, want))

    expect("1.0 as extended", mk.float80(1).hex(), "0000000000000080ff3f")
    single_265 = Fraction(struct.unpack("<f", struct.pack("<f", 2.65))[0])
    expect("2.65f as extended", mk.float80(single_265), bytes.fromhex("00000000009A99A90040"))
    for v in (Fraction(0), Fraction(1, 3), Fraction(-5, 2), Fraction(2625, 1000), Fraction(11)):
        back = extended_to_fraction(mk.float80(v))
        if abs(back - v) > abs(v) * Fraction(1, 2 ** 63):
            failures.append("extended round trip of %s gave %s" % (v, back))
    expect("int8 tag", mk.enc_int(3), b"\x02\x03")
    expect("int16 tag", mk.enc_int(300), b"\x03\x2c\x01")
    expect("int32 tag", mk.enc_int(70000), b"\x04\x70\x11\x01\x00")
    expect("long string tag", mk.enc_str("x" * 256)[:5], b"\x0c\x00\x01\x00\x00")
    expect("length units", [mk.parse_length(t) for t in ("72", "1in", "25.4mm", "2.54cm", "6pc")],
           [Fraction(1)] * 5)

    sheets = """<?xml version="1.0"?><Glabels-templates>
    <Template brand="Avery" part="1" size="US-Letter" _description="Two Blocks Across">
      <Meta category="mail"/>
      <Label-rectangle id="0" width="2in" height="1in" round="0">
        <Layout nx="2" ny="10" x0="0.25in" y0="0.5in" dx="2in" dy="1in"/>
        <Layout nx="2" ny="10" x0="4.5in" y0="0.5in" dx="2in" dy="1in"/>
      </Label-rectangle></Template>
    <Template brand="Avery" part="2" size="A4" _description="Two Blocks Down">
      <Label-round id="0" radius="10mm">
        <Layout nx="3" ny="2" x0="10mm" y0="20mm" dx="30mm" dy="25mm"/>
        <Layout nx="3" ny="2" x0="10mm" y0="120mm" dx="30mm" dy="25mm"/>
      </Label-round></Template>
    <Template brand="Avery" part="3" size="US-Letter" _description="Uneven">
      <Label-rectangle id="0" width="1in" height="1in" round="0">
        <Layout nx="2" ny="2" x0="0" y0="0" dx="1in" dy="1in"/>
        <Layout nx="3" ny="2" x0="4in" y0="0" dx="1in" dy="1in"/>
      </Label-rectangle></Template>
    <Template brand="Avery" part="4" size="US-Letter" _description="Three Blocks">
      <Label-rectangle id="0" width="1in" height="1in" round="0">
        <Layout nx="1" ny="1" x0="0" y0="0" dx="1in" dy="1in"/>
        <Layout nx="1" ny="1" x0="2in" y0="0" dx="1in" dy="1in"/>
        <Layout nx="1" ny="1" x0="4in" y0="0" dx="1in" dy="1in"/>
      </Label-rectangle></Template>
    <Template brand="Avery" part="5" size="US-Letter" _description="Tiny">
      <Label-rectangle id="0" width="0.2in" height="0.2in" round="0.01in">
        <Layout nx="30" ny="20" x0="0" y0="0" dx="0.25in" dy="0.25in"/>
      </Label-rectangle></Template>
    <Template brand="Avery" part="6" size="US-Letter" _description="Path">
      <Label-path id="0" d="M 0 0 L 1 1"><Layout nx="1" ny="1" x0="0" y0="0"/></Label-path>
    </Template>
    <Template brand="Avery" part="7" size="Other" width="5in" height="5in" _description="Odd Paper">
      <Label-rectangle id="0" width="1in" height="1in"><Layout nx="1" ny="1"/></Label-rectangle>
    </Template>
    <Template brand="Avery" part="8001" size="US-Letter" _description="Landscape Cards">
      <Meta category="card"/>
      <Label-ellipse id="0" width="3in" height="2in">
        <Layout nx="1" ny="1" x0="1in" y0="1in" dx="0" dy="0"/>
      </Label-ellipse></Template>
    <Template brand="Avery" part="18160" size="US-Letter" _description="Hair Over">
      <Label-rectangle id="0" width="2in" height="1.001in" round="0">
        <Layout nx="2" ny="3" x0="0.5in" y0="0.5in" dx="3in" dy="1in"/>
      </Label-rectangle></Template>
    <Template brand="Avery" part="28371" size="US-Letter" _description="Overlapping">
      <Label-rectangle id="0" width="2in" height="1.5in" round="0">
        <Layout nx="1" ny="3" x0="0.5in" y0="0.5in" dx="0" dy="1in"/>
      </Label-rectangle></Template>
    <Template brand="Avery" part="28372" equiv="18160"/>
    <Template brand="Avery" part="J8002" equiv="8001"/>
    <Template brand="Avery" part="9" equiv="6"/>
    <Template brand="Other" part="10" equiv="8001"/>
    </Glabels-templates>"""
    with tempfile.TemporaryDirectory() as tmp:
        for name in ("paper-sizes.xml", "categories.xml"):
            with open(os.path.join(tmp, name), "w") as f:
                f.write(PAPER_XML if name == "paper-sizes.xml" else CATEGORY_XML)
        with open(os.path.join(tmp, "sheets.xml"), "w") as f:
            f.write(sheets)
        records, left_out = mk.build(tmp, ("sheets.xml",))
        decoded = decode(mk.encode_catalogue(records))
    by_name = {r["LayoutName"]: r for r in decoded}
    expect("records written", sorted(by_name), [
        "Avery 1 Two Blocks Across", "Avery 18160 Hair Over", "Avery 2 Two Blocks Down",
        "Avery 28372 Hair Over", "Avery 8001 Landscape Cards", "Avery J8002 Landscape Cards"])
    expect("reasons", dict(left_out), {"unequal blocks": 1, "more than two layouts": 1,
                                       "more than 501 labels": 1, "label shape path": 2,
                                       "paper size without a code": 1, "overlapping labels": 1})
    h = by_name.get("Avery 18160 Hair Over", {})
    expect("a hair over the pitch: cut to touch", (h.get("LabelHeight"), h.get("VertPitch")),
           (Fraction(1), Fraction(1)))
    expect("ink-jet numbers", [by_name.get(n, {}).get("PrinterType") for n in (
        "Avery 18160 Hair Over", "Avery 28372 Hair Over")], ["IJ", "IJ"])
    expect("no problems in the made-up catalogue", check(decoded), [])
    overlapping = dict(h, VertPitch=Fraction(99, 100))
    expect("pitch below the label height is flagged", len(check([overlapping])), 1)
    expect("one row may be any pitch", check([dict(overlapping, NumDown=1)]), [])
    a = by_name.get("Avery 1 Two Blocks Across", {})
    expect("across: counts", (a.get("NumAcross"), a.get("NumDown")), (4, 10))
    expect("across: right half offset", a.get("RightHalfOffset"), Fraction(1, 4))
    expect("across: lower half offset", a.get("LowerHalfOffset"), 0)
    expect("across: category", a.get("Category"), "ADDRESS/SHIPPING LABELS")
    d = by_name.get("Avery 2 Two Blocks Down", {})
    expect("down: counts", (d.get("NumAcross"), d.get("NumDown")), (3, 4))
    expect("down: lower half offset", abs(d.get("LowerHalfOffset", 0) - Fraction(500, 254)) < 1e-6,
           True)
    expect("down: shape, paper", (d.get("LabelShape"), d.get("PaperSize")), ("EL", "A4"))
    c = by_name.get("Avery J8002 Landscape Cards", {})
    expect("ellipse: pitches of a single label", (c.get("HorzPitch"), c.get("VertPitch")),
           (Fraction(3), Fraction(2)))
    expect("printer types", (by_name.get("Avery 8001 Landscape Cards", {}).get("PrinterType"),
                             c.get("PrinterType"), a.get("PrinterType")), ("IJ", "IJ", "LJ"))
    expect("landscape paper", mk.paper_code(Fraction(11), Fraction(17, 2)), "LTRL")
    expect("A4 landscape", mk.paper_code(mk.parse_length("297mm"), mk.parse_length("210mm")), "A4L")
    expect("A5", mk.paper_code(mk.parse_length("148mm"), mk.parse_length("210mm")), "A5")
    expect("long name cut at a word", mk.cut_name("Avery 1234 " + "word " * 20),
           "Avery 1234 word word word word word word word word word")
    for f in failures:
        print("selftest FAILED: " + f)
    print("selftest: %s" % ("ok" if not failures else "%d failures" % len(failures)))
    return not failures


PAPER_XML = """<?xml version="1.0"?><Glabels-paper-sizes>
<Paper-size id="A4" width="210mm" height="297mm"/>
<Paper-size id="US-Letter" width="8.5in" height="11in"/>
</Glabels-paper-sizes>"""
CATEGORY_XML = """<?xml version="1.0"?><Glabels-categories>
<Category id="label"/><Category id="mail"/><Category id="card"/>
</Glabels-categories>"""


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("file", nargs="?", default=os.path.join(DATA, "QMTPL.dat"))
    ap.add_argument("--show", nargs="*", default=["5160"],
                    help="print the records whose product number is one of these")
    ap.add_argument("--selftest", action="store_true")
    args = ap.parse_args()

    ok = selftest() if args.selftest else True
    try:
        with open(args.file, "rb") as f:
            records = decode(f.read())
    except (OSError, StreamError, UnicodeDecodeError) as e:
        sys.exit("cannot read %s: %s" % (args.file, e))

    print("%s: %d records, %d bytes" % (args.file, len(records), os.path.getsize(args.file)))
    for title, key in (("paper", "PaperSize"), ("printer", "PrinterType"), ("shape", "LabelShape"),
                       ("category", "Category"), ("art", "ArtName")):
        counts = Counter(r[key] for r in records if r[key])
        print("  by %s: %s" % (title, ", ".join("%s %d" % kv for kv in sorted(counts.items()))))
    print("  found by product word: " + ", ".join(
        "%s %d" % (w, sum(w in r["Category"].upper() for r in records)) for w in PRODUCT_WORDS))
    for part in args.show:
        for r in records:
            if r["LayoutName"].split(" ")[1:2] == [part]:
                print("  record %s:" % r["LayoutName"])
                show(r)

    problems = check(records)
    art_problems, listed = check_art(records)
    print("  art pictures listed in art.qrc: %d" % listed)
    for p in problems + art_problems:
        print("PROBLEM: " + p)
    print("checks: %s" % ("ok" if not problems and not art_problems else
                          "%d problems" % (len(problems) + len(art_problems))))
    sys.exit(0 if ok and not problems and not art_problems else 1)


if __name__ == "__main__":
    main()
