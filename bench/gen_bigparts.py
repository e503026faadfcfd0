#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tallywise developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes packages whose parts inflate to hundreds of megabytes from a few megabytes, the
shapes that used to take many gigabytes: one huge dense document.xml, one huge text-heavy
document.xml, several huge headers, a huge sheet and shared-string table.

usage: gen_bigparts.py KIND OUTPUT MEGABYTES
KIND: dense-docx | text-docx | headers-docx | sheet-xlsx | odt
"""
import sys
import zipfile

W = 'xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" ' \
    'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
CT = ('<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
      '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
      '<Default Extension="xml" ContentType="application/xml"/></Types>')


def stream(z, name, head, unit, tail, megabytes):
    """Writes head, then unit repeated to about megabytes, then tail, without holding it."""
    with z.open(name, "w", force_zip64=True) as f:
        f.write(head.encode())
        block = (unit * max(1, (1 << 20) // len(unit))).encode()
        for _ in range(megabytes * (1 << 20) // len(block)):
            f.write(block)
        f.write(tail.encode())


def main():
    kind, out, mb = sys.argv[1], sys.argv[2], int(sys.argv[3])
    z = zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED, compresslevel=1)
    z.writestr("[Content_Types].xml", CT)
    # Sentences of ordinary length, as real text has.
    text = "Some words make a sentence here. " * 300
    if kind.endswith("docx"):
        z.writestr("_rels/.rels", '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   '<Relationship Id="rId1" Type="%sofficeDocument" Target="word/document.xml"/></Relationships>' % REL)
        head = '<?xml version="1.0" encoding="UTF-8"?><w:document %s><w:body>' % W
        if kind == "dense-docx":
            stream(z, "word/document.xml", head, "<w:p/>", "</w:body></w:document>", mb)
        elif kind == "text-docx":
            stream(z, "word/document.xml", head, "<w:p><w:r><w:t>%s</w:t></w:r></w:p>" % text, "</w:body></w:document>", mb)
        else:
            refs = "".join('<w:headerReference w:type="%s" r:id="rH%d"/>' % (t, i) for i, t in enumerate(["default", "first", "even"]))
            z.writestr("word/document.xml", head + '<w:p><w:r><w:t>Body</w:t></w:r></w:p><w:sectPr>%s<w:titlePg/></w:sectPr></w:body></w:document>' % refs)
            z.writestr("word/_rels/document.xml.rels",
                       '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                       + "".join('<Relationship Id="rH%d" Type="%sheader" Target="header%d.xml"/>' % (i, REL, i) for i in range(3))
                       + '</Relationships>')
            for i in range(3):
                stream(z, "word/header%d.xml" % i, '<?xml version="1.0"?><w:hdr %s>' % W,
                       "<w:p><w:r><w:t>%s</w:t></w:r></w:p>" % text, "</w:hdr>", mb)
    elif kind == "sheet-xlsx":
        main_ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
        z.writestr("_rels/.rels", '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   '<Relationship Id="rId1" Type="%sofficeDocument" Target="xl/workbook.xml"/></Relationships>' % REL)
        z.writestr("xl/_rels/workbook.xml.rels", '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                   '<Relationship Id="rS" Type="%sworksheet" Target="worksheets/sheet1.xml"/>'
                   '<Relationship Id="rT" Type="%ssharedStrings" Target="sharedStrings.xml"/></Relationships>' % (REL, REL))
        z.writestr("xl/workbook.xml", '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="S" sheetId="1" r:id="rS"/></sheets></workbook>'
                   % (main_ns, REL[:-1]))
        stream(z, "xl/sharedStrings.xml", '<sst xmlns="%s">' % main_ns, "<si><t>%s</t></si>" % text, "</sst>", mb)
        stream(z, "xl/worksheets/sheet1.xml", '<worksheet xmlns="%s"><sheetData>' % main_ns,
               '<row><c t="inlineStr"><is><t>%s</t></is></c><c t="s"><v>0</v></c></row>' % text, "</sheetData></worksheet>", mb)
    elif kind == "odt":
        z.writestr("mimetype", "application/vnd.oasis.opendocument.text")
        ns = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
              'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"')
        stream(z, "content.xml", '<?xml version="1.0"?><office:document-content %s><office:body><office:text>' % ns,
               "<text:p>%s</text:p>" % text, "</office:text></office:body></office:document-content>", mb)
    z.close()


main()
