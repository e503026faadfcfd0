#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tallywise developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the invoice template shipped with Tallywise (a Word template, .dotx).

The package is written by hand from the XML below with fixed zip dates, so the same
script always gives the same bytes:

    scripts/make-invoice-template.py [OUTPUT]   (default: src/core/reports/resources/Invoice.dotx)

The template is an A4 one-page invoice: sender and client blocks to edit, the invoice
tags for the date, the files table, the rate and the amounts.
"""
import os
import sys
import zipfile
from xml.sax.saxutils import escape

W_NS = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
R_NS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
ACCENT = "1F3864"
GREY = "6B6B6B"


def run(text, bold=False, size=None, color=None, caps=False):
    props = ""
    if bold:
        props += "<w:b/><w:bCs/>"
    if caps:
        props += "<w:caps/>"
    if color:
        props += f'<w:color w:val="{color}"/>'
    if size:
        props += f'<w:sz w:val="{size * 2}"/><w:szCs w:val="{size * 2}"/>'
    rpr = f"<w:rPr>{props}</w:rPr>" if props else ""
    return f'<w:r>{rpr}<w:t xml:space="preserve">{escape(text)}</w:t></w:r>'


def para(*runs, align=None, after=None, before=None, keep=False, border=False):
    props = ""
    if keep:
        props += "<w:keepNext/>"
    if border:
        props += (f'<w:pBdr><w:bottom w:val="single" w:sz="8" w:space="4" w:color="{ACCENT}"/></w:pBdr>')
    if after is not None or before is not None:
        props += f'<w:spacing w:before="{before or 0}" w:after="{after or 0}"/>'
    if align:
        props += f'<w:jc w:val="{align}"/>'
    ppr = f"<w:pPr>{props}</w:pPr>" if props else ""
    return f"<w:p>{ppr}{''.join(runs)}</w:p>"


def cell(width, *paragraphs, fill=None):
    shd = f'<w:shd w:val="clear" w:color="auto" w:fill="{fill}"/>' if fill else ""
    return (f'<w:tc><w:tcPr><w:tcW w:w="{width}" w:type="dxa"/>{shd}</w:tcPr>'
            f"{''.join(paragraphs) or '<w:p/>'}</w:tc>")


def layout_table(widths, rows, indent=0):
    """A table without borders, for placing blocks side by side."""
    grid = "".join(f'<w:gridCol w:w="{w}"/>' for w in widths)
    body = "".join(f"<w:tr><w:trPr><w:cantSplit/></w:trPr>{''.join(r)}</w:tr>" for r in rows)
    return (f'<w:tbl><w:tblPr><w:tblW w:w="{sum(widths)}" w:type="dxa"/>'
            f'<w:tblInd w:w="{indent}" w:type="dxa"/>'
            '<w:tblBorders><w:top w:val="nil"/><w:left w:val="nil"/><w:bottom w:val="nil"/>'
            '<w:right w:val="nil"/><w:insideH w:val="nil"/><w:insideV w:val="nil"/></w:tblBorders>'
            '<w:tblLayout w:type="fixed"/>'
            '<w:tblCellMar><w:left w:w="0" w:type="dxa"/><w:right w:w="0" w:type="dxa"/></w:tblCellMar>'
            f"</w:tblPr><w:tblGrid>{grid}</w:tblGrid>{body}</w:tbl>")


TEXT_WIDTH = 11906 - 2 * 1134  # A4 less 2 cm margins: 9638 twips


def document():
    half = TEXT_WIDTH // 2
    sender = [
        para(run("Your company name", bold=True, size=12), after=40),
        para(run("Street and number"), after=0),
        para(run("Postcode and city"), after=0),
        para(run("Phone  \u00b7  e-mail  \u00b7  web site"), after=0),
    ]
    title = [
        para(run("Invoice", bold=True, size=26, color=ACCENT, caps=True), align="right", after=60),
        para(run("Invoice no.: ", color=GREY), run("0001"), align="right", after=0),
        para(run("Date: ", color=GREY), run("<%date%>"), align="right", after=0),
    ]
    client = [
        para(run("Bill to", bold=True, color=ACCENT, caps=True, size=9), after=40),
        para(run("Client name", bold=True), after=0),
        para(run("Street and number"), after=0),
        para(run("Postcode and city"), after=0),
    ]
    terms = [
        para(run("Service", bold=True, color=ACCENT, caps=True, size=9), after=40),
        para(run("Rated by: ", color=GREY), run("<%rating_object_item_size%> <%rating_object_item%>"), after=0),
        para(run("Rate per unit: ", color=GREY), run("<%rate%> <%currency%>"), after=0),
        para(run("Documents: ", color=GREY), run("<%totals_file_count%>"), after=0),
    ]
    label_w, value_w = 2600, 1700
    totals_rows = [
        ("Amount", "<%totals_amount%> <%currency%>", False),
        ("Discount <%discount%> %", "\u2212<%totals_discount_amount%> <%currency%>", False),
        ("Tax <%tax%> %", "<%totals_tax_amount%> <%currency%>", False),
        ("Total due", "<%totals_amount_all%> <%currency%>", True),
    ]
    totals = layout_table(
        [label_w, value_w],
        [[cell(label_w, para(run(label, bold=strong, color=None if strong else GREY), before=40, after=40),
               fill="D9E2F3" if strong else None),
          cell(value_w, para(run(value, bold=strong), align="right", before=40, after=40),
               fill="D9E2F3" if strong else None)]
         for label, value, strong in totals_rows],
        indent=TEXT_WIDTH - label_w - value_w)
    counts = ("Words and numbers: <%totals_words_with_numbers%>   \u00b7   Characters with spaces: "
              "<%totals_characters_with_spaces%>   \u00b7   Lines: <%totals_lines%>   \u00b7   Pages: <%totals_pages%>")
    body = "".join([
        layout_table([half, TEXT_WIDTH - half], [[cell(half, *sender), cell(TEXT_WIDTH - half, *title)]]),
        para(border=True, after=240),
        layout_table([half, TEXT_WIDTH - half], [[cell(half, *client), cell(TEXT_WIDTH - half, *terms)]]),
        para(after=240),
        para(run("Documents", bold=True, color=ACCENT, caps=True, size=9), after=80, keep=True),
        para(run("<%files_data%>", size=9)),
        para(run(counts, size=8, color=GREY), before=60, after=240),
        totals,
        # The closing lines keep together: a long files table moves them to the next page as a
        # block, never one line alone.
        para(run("Please transfer the total due within 14 days to the account below, quoting the invoice number."),
             before=240, after=60, keep=True),
        para(run("Bank: ", color=GREY), run("Bank name  \u00b7  IBAN  \u00b7  BIC"), after=240, keep=True),
        para(run("Thank you for your business.", bold=True, color=ACCENT), after=0, keep=True),
        para(run("Counted with <%program_name%> <%program_version%>", size=7, color=GREY), align="right",
             before=120, after=0),
    ])
    sect = ('<w:sectPr><w:pgSz w:w="11906" w:h="16838"/>'
            '<w:pgMar w:top="1134" w:right="1134" w:bottom="1134" w:left="1134" w:header="567" w:footer="567" '
            'w:gutter="0"/></w:sectPr>')
    return (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'
            f'<w:document xmlns:w="{W_NS}" xmlns:r="{R_NS}"><w:body>{body}{sect}</w:body></w:document>')


STYLES = f'''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r
<w:styles xmlns:w="{W_NS}"><w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii="Liberation Sans" \
w:hAnsi="Liberation Sans" w:eastAsia="Liberation Sans" w:cs="Liberation Sans"/><w:sz w:val="20"/><w:szCs w:val="20"/>\
<w:lang w:val="en-GB" w:eastAsia="en-US" w:bidi="ar-SA"/></w:rPr></w:rPrDefault><w:pPrDefault><w:pPr>\
<w:spacing w:after="0" w:line="264" w:lineRule="auto"/></w:pPr></w:pPrDefault></w:docDefaults>\
<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/><w:qFormat/></w:style>\
<w:style w:type="character" w:default="1" w:styleId="DefaultParagraphFont"><w:name w:val="Default Paragraph Font"/>\
<w:uiPriority w:val="1"/><w:semiHidden/></w:style>\
<w:style w:type="table" w:default="1" w:styleId="TableNormal"><w:name w:val="Normal Table"/><w:semiHidden/>\
<w:tblPr><w:tblInd w:w="0" w:type="dxa"/><w:tblCellMar><w:top w:w="0" w:type="dxa"/><w:left w:w="108" w:type="dxa"/>\
<w:bottom w:w="0" w:type="dxa"/><w:right w:w="108" w:type="dxa"/></w:tblCellMar></w:tblPr></w:style></w:styles>'''

SETTINGS = f'''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r
<w:settings xmlns:w="{W_NS}"><w:defaultTabStop w:val="709"/><w:characterSpacingControl w:val="doNotCompress"/>\
<w:compat><w:compatSetting w:name="compatibilityMode" w:uri="http://schemas.microsoft.com/office/word" w:val="15"/>\
</w:compat></w:settings>'''

CONTENT_TYPES = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">\
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>\
<Default Extension="xml" ContentType="application/xml"/>\
<Override PartName="/word/document.xml" \
ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml"/>\
<Override PartName="/word/styles.xml" \
ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>\
<Override PartName="/word/settings.xml" \
ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml"/>\
<Override PartName="/docProps/core.xml" ContentType="application/vnd.openxmlformats-package.core-properties+xml"/>\
<Override PartName="/docProps/app.xml" \
ContentType="application/vnd.openxmlformats-officedocument.extended-properties+xml"/></Types>'''

PACKAGE_RELS = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">\
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" \
Target="word/document.xml"/>\
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" \
Target="docProps/core.xml"/>\
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties" \
Target="docProps/app.xml"/></Relationships>'''

DOCUMENT_RELS = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">\
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" \
Target="styles.xml"/>\
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings" \
Target="settings.xml"/></Relationships>'''

CORE = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r
<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" \
xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:dcterms="http://purl.org/dc/terms/" \
xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"><dc:title>Invoice</dc:title>\
<dc:creator>Tallywise</dc:creator>\
<dcterms:created xsi:type="dcterms:W3CDTF">2024-01-01T00:00:00Z</dcterms:created>\
<dcterms:modified xsi:type="dcterms:W3CDTF">2024-01-01T00:00:00Z</dcterms:modified></cp:coreProperties>'''

APP = '''<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r
<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties">\
<Template>Invoice.dotx</Template><Application>Tallywise</Application><Pages>1</Pages></Properties>'''


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "src", "core", "reports", "resources",
                                                             "Invoice.dotx")
    parts = [
        ("[Content_Types].xml", CONTENT_TYPES),
        ("_rels/.rels", PACKAGE_RELS),
        ("word/document.xml", document()),
        ("word/_rels/document.xml.rels", DOCUMENT_RELS),
        ("word/styles.xml", STYLES),
        ("word/settings.xml", SETTINGS),
        ("docProps/core.xml", CORE),
        ("docProps/app.xml", APP),
    ]
    with zipfile.ZipFile(out, "w") as z:
        for name, text in parts:
            info = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            z.writestr(info, text.encode("utf-8"))


if __name__ == "__main__":
    main()
