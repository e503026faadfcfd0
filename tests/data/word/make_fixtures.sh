#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Tallywise developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the Word fixtures of tests/word with real producers (Debian packages python3-docx and
# LibreOffice) and writes the plain text each one holds next to it. Run from anywhere; the
# files are committed, so tests do not need the producers.
set -euo pipefail
cd "$(dirname "$0")"

# report.docx (python-docx): body paragraphs, a table, a page break, two sections with their
# own headers and footers. report.txt: the same body text as a plain text file.
/usr/bin/python3 - <<'PY'
import docx
from docx.enum.section import WD_SECTION
from docx.enum.text import WD_BREAK

body = [
    "Quarterly report",
    "Sales grew by 12 percent in the third quarter, mostly in the northern region.",
    "The team delivered three projects on time and one with a delay of two weeks.",
    "Next quarter we expect steady demand; costs for materials keep rising.",
]
table = [["Region", "Revenue", "Change"], ["North", "1,200", "+15%"], ["South", "900", "+4%"]]
closing = [
    "Outlook",
    "We will hire two engineers and open an office in Lyon.",
    "Questions go to the finance team.",
]
d = docx.Document()
d.add_heading(body[0], level=1)
for t in body[1:]:
    d.add_paragraph(t)
tbl = d.add_table(rows=len(table), cols=len(table[0]))
for r, row in enumerate(table):
    for c, text in enumerate(row):
        tbl.cell(r, c).text = text
p = d.add_paragraph("A page break follows.")
p.add_run().add_break(WD_BREAK.PAGE)
d.sections[0].header.paragraphs[0].text = "ACME Ltd. - internal"
d.sections[0].footer.paragraphs[0].text = "Confidential"
s2 = d.add_section(WD_SECTION.NEW_PAGE)
s2.header.is_linked_to_previous = False
s2.header.paragraphs[0].text = "Appendix"
d.add_heading(closing[0], level=1)
for t in closing[1:]:
    d.add_paragraph(t)
d.save("report.docx")

lines = body + ["\t".join(r) for r in table] + ["A page break follows."] + closing
with open("report.txt", "w", encoding="utf-8") as f:
    f.write("\n".join(lines) + "\n")
PY

# notes.docx (LibreOffice from a flat ODF text): footnote, endnote, comment, a text box, a
# date field, a table, header and footer.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat > "$tmp/notes.fodt" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0"
 xmlns:dc="http://purl.org/dc/elements/1.1/"
 office:version="1.3" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:master-styles>
  <style:master-page style:name="Standard">
   <style:header><text:p>Running head</text:p></style:header>
   <style:footer><text:p>Page footer</text:p></style:footer>
  </style:master-page>
 </office:master-styles>
 <office:body>
  <office:text>
   <text:p>First paragraph with a note<text:note text:id="ftn1" text:note-class="footnote"><text:note-citation>1</text:note-citation><text:note-body><text:p>The footnote text.</text:p></text:note-body></text:note> and more.</text:p>
   <text:p>Second paragraph<text:note text:id="edn1" text:note-class="endnote"><text:note-citation>i</text:note-citation><text:note-body><text:p>The endnote text.</text:p></text:note-body></text:note> ends here.</text:p>
   <text:p>Reviewed<office:annotation><dc:creator>Ann</dc:creator><text:p>Please check this.</text:p></office:annotation> text.</text:p>
   <text:p>Dated <text:date text:date-value="2024-02-01" text:fixed="true">01.02.2024</text:date> today.<draw:frame draw:name="Box" text:anchor-type="paragraph" svg:width="5cm" svg:height="2cm" svg:x="1cm" svg:y="1cm"><draw:text-box><text:p>Inside the box.</text:p></draw:text-box></draw:frame></text:p>
   <table:table table:name="T"><table:table-column table:number-columns-repeated="2"/>
    <table:table-row><table:table-cell><text:p>a1</text:p></table:table-cell><table:table-cell><text:p>b1</text:p></table:table-cell></table:table-row>
   </table:table>
   <text:p>Last.</text:p>
  </office:text>
 </office:body>
</office:document>
XML
soffice --headless -env:UserInstallation=file://"$tmp/profile" --convert-to docx --outdir "$tmp" "$tmp/notes.fodt" >/dev/null
cp "$tmp/notes.docx" notes.docx
