#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tallywise developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes reproducible spreadsheet and presentation packages for the office reader benchmarks.

  gen_office.py xlsx OUT.xlsx CELLS [COLUMNS]   a sheet of CELLS cells: text, numbers, dates, percents
  gen_office.py pptx OUT.pptx SLIDES            SLIDES slides: title, body, a 3x4 table, notes

Only the Python standard library is used; the XML is written directly.
"""
import random
import sys
import zipfile

WORDS = ("alpha beta gamma delta epsilon zeta theta kappa lambda sigma omega north south east west "
         "river stone light water paper glass market value total amount price order").split()
CT = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
      '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
      '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
      '<Default Extension="xml" ContentType="application/xml"/>{}</Types>')
RELS = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
        '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">{}</Relationships>')
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"


def rel(rid, kind, target):
    return '<Relationship Id="%s" Type="%s%s" Target="%s"/>' % (rid, R, kind, target)


def override(part, ctype):
    return '<Override PartName="/%s" ContentType="%s"/>' % (part, ctype)


def col_name(c):
    s = ""
    while c:
        c, r = divmod(c - 1, 26)
        s = chr(65 + r) + s
    return s


def phrase(rng, n):
    return " ".join(rng.choice(WORDS) for _ in range(n))


def xlsx(out, cells, columns):
    rng = random.Random(42)
    strings = [phrase(rng, rng.randint(1, 4)) for _ in range(5000)]
    rows = (cells + columns - 1) // columns
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", CT.format(
            override("xl/workbook.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml")
            + override("xl/worksheets/sheet1.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml")
            + override("xl/sharedStrings.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml")
            + override("xl/styles.xml", "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml")))
        z.writestr("_rels/.rels", RELS.format(rel("rId1", "officeDocument", "xl/workbook.xml")))
        z.writestr("xl/_rels/workbook.xml.rels", RELS.format(
            rel("rId1", "worksheet", "worksheets/sheet1.xml") + rel("rId2", "sharedStrings", "sharedStrings.xml")
            + rel("rId3", "styles", "styles.xml")))
        z.writestr("xl/workbook.xml",
                   '<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
                   'xmlns:r="%s"><sheets><sheet name="Data" sheetId="1" r:id="rId1"/></sheets></workbook>' % R[:-1])
        z.writestr("xl/styles.xml",
                   '<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
                   '<numFmts count="1"><numFmt numFmtId="164" formatCode="0.0%"/></numFmts>'
                   '<fonts count="1"><font/></fonts><fills count="1"><fill/></fills><borders count="1"><border/></borders>'
                   '<cellStyleXfs count="1"><xf/></cellStyleXfs><cellXfs count="4"><xf numFmtId="0"/>'
                   '<xf numFmtId="14" applyNumberFormat="1"/><xf numFmtId="164" applyNumberFormat="1"/>'
                   '<xf numFmtId="4" applyNumberFormat="1"/></cellXfs></styleSheet>')
        z.writestr("xl/sharedStrings.xml",
                   '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="%d" uniqueCount="%d">%s</sst>'
                   % (len(strings), len(strings), "".join("<si><t>%s</t></si>" % s for s in strings)))
        with z.open("xl/worksheets/sheet1.xml", "w") as f:
            f.write(('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
                     '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="%s">'
                     '<dimension ref="A1:%s%d"/><sheetData>' % (R[:-1], col_name(columns), rows)).encode())
            written = 0
            for r in range(1, rows + 1):
                parts = ['<row r="%d">' % r]
                for c in range(1, columns + 1):
                    if written == cells:
                        break
                    ref = "%s%d" % (col_name(c), r)
                    kind = (r + c) % 5
                    if kind in (0, 1):
                        parts.append('<c r="%s" t="s"><v>%d</v></c>' % (ref, rng.randrange(len(strings))))
                    elif kind == 2:
                        parts.append('<c r="%s"><v>%d</v></c>' % (ref, rng.randrange(100000)))
                    elif kind == 3:
                        parts.append('<c r="%s" s="3"><v>%.4f</v></c>' % (ref, rng.uniform(0, 99999)))
                    else:
                        parts.append('<c r="%s" s="%d"><v>%d</v></c>' % (ref, 1 if c % 2 else 2, 40000 + rng.randrange(5000)))
                    written += 1
                parts.append("</row>")
                f.write("".join(parts).encode())
            f.write(b"</sheetData></worksheet>")


def sp(id_, ph, text):
    paras = "".join("<a:p><a:r><a:t>%s</a:t></a:r></a:p>" % t for t in text)
    return ('<p:sp><p:nvSpPr><p:cNvPr id="%d" name="s%d"/><p:cNvSpPr/><p:nvPr>%s</p:nvPr></p:nvSpPr><p:spPr/>'
            '<p:txBody><a:bodyPr/>%s</p:txBody></p:sp>' % (id_, id_, ph, paras))


NS = ('xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:r="%s" '
      'xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main"' % R[:-1])


def tree(root, shapes):
    return ('<p:%s %s><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id="1" name=""/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>'
            '<p:grpSpPr/>%s</p:spTree></p:cSld></p:%s>' % (root, NS, shapes, root))


def pptx(out, slides):
    rng = random.Random(7)
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        overrides = override("ppt/presentation.xml",
                             "application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml")
        pres_rels, ids = [], []
        for s in range(1, slides + 1):
            overrides += override("ppt/slides/slide%d.xml" % s, "application/vnd.openxmlformats-officedocument.presentationml.slide+xml")
            overrides += override("ppt/notesSlides/notesSlide%d.xml" % s,
                                  "application/vnd.openxmlformats-officedocument.presentationml.notesSlide+xml")
            pres_rels.append(rel("rId%d" % (s + 10), "slide", "slides/slide%d.xml" % s))
            ids.append('<p:sldId id="%d" r:id="rId%d"/>' % (255 + s, s + 10))
            cells = "".join(
                '<a:tr h="370840">%s</a:tr>' % "".join(
                    '<a:tc><a:txBody><a:bodyPr/><a:p><a:r><a:t>%s</a:t></a:r></a:p></a:txBody></a:tc>' % phrase(rng, 2)
                    for _ in range(4)) for _ in range(3))
            table = ('<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id="4" name="t"/><p:cNvGraphicFramePr/><p:nvPr/>'
                     '</p:nvGraphicFramePr><p:xfrm/><a:graphic><a:graphicData '
                     'uri="http://schemas.openxmlformats.org/drawingml/2006/table"><a:tbl><a:tblGrid>%s</a:tblGrid>%s'
                     '</a:tbl></a:graphicData></a:graphic></p:graphicFrame>' % ('<a:gridCol w="2000000"/>' * 4, cells))
            z.writestr("ppt/slides/slide%d.xml" % s, tree("sld",
                       sp(2, '<p:ph type="title"/>', ["Slide %d: %s" % (s, phrase(rng, 3))])
                       + sp(3, '<p:ph idx="1"/>', [phrase(rng, 8) for _ in range(5)]) + table))
            z.writestr("ppt/slides/_rels/slide%d.xml.rels" % s,
                       RELS.format(rel("rId1", "notesSlide", "../notesSlides/notesSlide%d.xml" % s)))
            z.writestr("ppt/notesSlides/notesSlide%d.xml" % s, tree("notes",
                       sp(2, '<p:ph type="sldImg"/>', []) + sp(3, '<p:ph type="body" idx="1"/>', [phrase(rng, 12)])))
        z.writestr("[Content_Types].xml", CT.format(overrides))
        z.writestr("_rels/.rels", RELS.format(rel("rId1", "officeDocument", "ppt/presentation.xml")))
        z.writestr("ppt/_rels/presentation.xml.rels", RELS.format("".join(pres_rels)))
        z.writestr("ppt/presentation.xml", '<p:presentation %s><p:sldIdLst>%s</p:sldIdLst>'
                   '<p:sldSz cx="9144000" cy="6858000"/><p:notesSz cx="6858000" cy="9144000"/></p:presentation>'
                   % (NS, "".join(ids)))


if __name__ == "__main__":
    if len(sys.argv) < 4 or sys.argv[1] not in ("xlsx", "pptx"):
        sys.exit(__doc__)
    if sys.argv[1] == "xlsx":
        xlsx(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]) if len(sys.argv) > 4 else 20)
    else:
        pptx(sys.argv[2], int(sys.argv[3]))
