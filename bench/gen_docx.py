#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tallywise developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a reproducible WordprocessingML document of about PAGES pages: per page a heading,
paragraphs of generated prose (with a footnote, a field and a hyperlink now and then), a small
table every fifth page, a text box every tenth; headers and footers in two sections.
Uses only the standard library (zipfile), so it runs anywhere python3 does.

usage: gen_docx.py OUTPUT.docx PAGES [SEED]
"""
import random
import sys
import zipfile
from xml.sax.saxutils import escape

NS = ('xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
      'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" '
      'xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" '
      'xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" '
      'xmlns:wps="http://schemas.microsoft.com/office/word/2010/wordprocessingShape" '
      'xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" '
      'xmlns:v="urn:schemas-microsoft-com:vml"')
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"


def main():
    out, pages = sys.argv[1], int(sys.argv[2])
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 7)
    letters = "etaoinshrdlcumwfgypbvkjxqz"
    vocab = ["".join(rng.choice(letters[: rng.randint(8, 26)]) for _ in range(rng.randint(2, 10))) for _ in range(20000)]

    counted = [0]

    def sentence():
        words = [rng.choice(vocab) if rng.random() > 0.04 else str(rng.randint(0, 99999)) for _ in range(rng.randint(4, 20))]
        words[0] = words[0].capitalize()
        counted[0] += len(words)
        return " ".join(words) + rng.choice([".", ".", ".", "!", "?"])

    def run(text):
        return '<w:r><w:t xml:space="preserve">%s</w:t></w:r>' % escape(text)

    body, notes = [], []
    for page in range(pages):
        body.append('<w:p><w:pPr><w:pStyle w:val="Heading1"/></w:pPr>%s</w:p>' % run("Chapter %d" % (page + 1)))
        for k in range(6):
            runs = [run(" ".join(sentence() for _ in range(3)))]
            if k == 2:
                notes.append(sentence())
                runs.append('<w:r><w:footnoteReference w:id="%d"/></w:r>' % len(notes))
            if k == 3:
                runs.append('<w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText> DATE </w:instrText></w:r>'
                            '<w:r><w:fldChar w:fldCharType="separate"/></w:r>' + run("13.12.2026") + '<w:r><w:fldChar w:fldCharType="end"/></w:r>')
            if k == 4:
                runs.append('<w:hyperlink r:id="rIdLink">%s</w:hyperlink>' % run(" see the appendix"))
            body.append("<w:p>%s</w:p>" % "".join(runs))
        if page % 5 == 4:
            cells = "".join("<w:tc><w:p>%s</w:p></w:tc>" % run(rng.choice(vocab)) for _ in range(4))
            body.append("<w:tbl><w:tblPr/><w:tblGrid/>%s</w:tbl><w:p/>" % ("<w:tr>%s</w:tr>" % cells * 3))
        if page % 10 == 9:
            box = ('<w:p><w:r><mc:AlternateContent><mc:Choice Requires="wps"><w:drawing><wp:anchor><wp:docPr id="%d" name="b"/>'
                   '<a:graphic><a:graphicData uri="http://schemas.microsoft.com/office/word/2010/wordprocessingShape"><wps:wsp>'
                   '<wps:cNvSpPr txBox="1"/><wps:txbx><w:txbxContent><w:p>%s</w:p></w:txbxContent></wps:txbx><wps:bodyPr/></wps:wsp>'
                   '</a:graphicData></a:graphic></wp:anchor></w:drawing></mc:Choice><mc:Fallback><w:pict><v:shape style="position:absolute">'
                   '<v:textbox><w:txbxContent><w:p>%s</w:p></w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback>'
                   '</mc:AlternateContent></w:r></w:p>') % (page, run("Box %d" % page), run("Box %d" % page))
            body.append(box)
        if page == pages // 2:
            body.append('<w:p><w:pPr><w:sectPr><w:headerReference w:type="default" r:id="rIdH1"/>'
                        '<w:footerReference w:type="default" r:id="rIdF1"/></w:sectPr></w:pPr></w:p>')
        elif page + 1 < pages:
            body.append('<w:p><w:r><w:br w:type="page"/></w:r></w:p>')
    body.append('<w:sectPr><w:headerReference w:type="default" r:id="rIdH2"/></w:sectPr>')

    def part(root, inner):
        return '<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:%s %s>%s</w:%s>' % (root, NS, inner, root)

    footnotes = ('<w:footnote w:type="separator" w:id="-1"><w:p><w:r><w:separator/></w:r></w:p></w:footnote>'
                 + "".join('<w:footnote w:id="%d"><w:p><w:r><w:footnoteRef/></w:r>%s</w:p></w:footnote>' % (i + 1, run(" " + t))
                           for i, t in enumerate(notes)))
    rels = [("rIdH1", "header", "header1.xml"), ("rIdH2", "header", "header2.xml"), ("rIdF1", "footer", "footer1.xml"),
            ("rIdFn", "footnotes", "footnotes.xml")]
    rel_xml = "".join('<Relationship Id="%s" Type="%s%s" Target="%s"/>' % (i, REL, t, g) for i, t, g in rels)
    rel_xml += '<Relationship Id="rIdLink" Type="%shyperlink" Target="https://example.org/" TargetMode="External"/>' % REL
    words = counted[0]
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml",
                   '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/>'
                   '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>'
                   '</Types>')
        z.writestr("_rels/.rels", '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   '<Relationship Id="rId1" Type="%sofficeDocument" Target="word/document.xml"/>'
                   '<Relationship Id="rId2" Type="%sextended-properties" Target="docProps/app.xml"/></Relationships>' % (REL, REL))
        z.writestr("docProps/app.xml", '<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties">'
                   '<Pages>%d</Pages><Words>%d</Words><Characters>0</Characters><Lines>0</Lines><Paragraphs>0</Paragraphs>'
                   '<CharactersWithSpaces>0</CharactersWithSpaces></Properties>' % (pages, words))
        z.writestr("word/_rels/document.xml.rels",
                   '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">%s</Relationships>' % rel_xml)
        z.writestr("word/document.xml", part("document", "<w:body>%s</w:body>" % "".join(body)))
        z.writestr("word/header1.xml", part("hdr", "<w:p>%s</w:p>" % run("Generated report - part one")))
        z.writestr("word/header2.xml", part("hdr", "<w:p>%s</w:p>" % run("Generated report - part two")))
        z.writestr("word/footer1.xml", part("ftr", "<w:p>%s</w:p>" % run("Internal")))
        z.writestr("word/footnotes.xml", part("footnotes", footnotes))


if __name__ == "__main__":
    main()
