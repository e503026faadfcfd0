// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test helper: WordprocessingML packages built from XML strings, so each test shows the markup
// it checks. Snippet helpers write the common pieces (paragraphs, text boxes, groups...).

#include "common/RawZip.h"

#include <QString>
#include <QStringList>

namespace tw::test {

// Namespace declarations put on every root element built here; mc:Ignorable lists w14, and x1 is
// bound to an example URN.
inline const char* kWordNamespaces =
    "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
    "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\" "
    "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\" "
    "xmlns:wpg=\"http://schemas.microsoft.com/office/word/2010/wordprocessingGroup\" "
    "xmlns:wpc=\"http://schemas.microsoft.com/office/word/2010/wordprocessingCanvas\" "
    "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
    "xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
    "xmlns:w10=\"urn:schemas-microsoft-com:office:word\" "
    "xmlns:dgm=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\" "
    "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
    "xmlns:m=\"http://schemas.openxmlformats.org/officeDocument/2006/math\" "
    "xmlns:w14=\"http://schemas.microsoft.com/office/word/2010/wordml\" "
    "xmlns:x1=\"urn:example:unknown-extension\" mc:Ignorable=\"w14\"";

// Full relationship type URI from its last segment, e.g. "header" gives .../relationships/header.
inline QString relType(const QString& suffix)
{
    return QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/") + suffix;
}

// ---- snippets -------------------------------------------------------------------------------

inline QString run(const QString& text) { return QStringLiteral("<w:r><w:t xml:space=\"preserve\">%1</w:t></w:r>").arg(text); }
// Text is inserted as given, not escaped, so callers write & and < as entities; empty text gives
// <w:p></w:p> with no run.
inline QString para(const QString& text) { return QStringLiteral("<w:p>%1</w:p>").arg(text.isEmpty() ? QString() : run(text)); }
// One paragraph per string, in order; an empty list gives an empty string.
inline QString paras(const QStringList& texts)
{
    QString s;
    for (const QString& t : texts)
        s += para(t);
    return s;
}
// A paragraph whose content is raw run-level markup.
inline QString praw(const QString& inner) { return QStringLiteral("<w:p>%1</w:p>").arg(inner); }

// Block content of a text box (w:txbxContent).
inline QString txbx(const QStringList& paragraphs) { return QStringLiteral("<w:txbxContent>%1</w:txbxContent>").arg(paras(paragraphs)); }

// A DrawingML word-processing shape; textBox sets cNvSpPr txBox, warp a text warp preset.
inline QString wsp(const QStringList& paragraphs, bool textBox = true, const QString& warp = QString())
{
    // Without a warp preset the body properties stay an empty element.
    const QString body = warp.isEmpty() ? QStringLiteral("<wps:bodyPr/>")
                                        : QStringLiteral("<wps:bodyPr><a:prstTxWarp prst=\"%1\"/></wps:bodyPr>").arg(warp);
    // The txBox attribute is written only when textBox is true, and the w:txbx element is left out
    // entirely when there are no paragraphs.
    return QStringLiteral("<wps:wsp><wps:cNvSpPr%1/><wps:spPr/>%2%3</wps:wsp>")
        .arg(textBox ? QStringLiteral(" txBox=\"1\"") : QString(),
             paragraphs.isEmpty() ? QString() : QStringLiteral("<wps:txbx>%1</wps:txbx>").arg(txbx(paragraphs)), body);
}
// The graphicData URI is the Word 2010 namespace plus uriTail, e.g. wordprocessingShape.
inline QString graphic(const QString& uriTail, const QString& content)
{
    return QStringLiteral("<a:graphic><a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/%1\">%2</a:graphicData></a:graphic>")
        .arg(uriTail, content);
}
// A w:drawing, anchored (floating) or inline, around a graphic.
inline QString drawing(const QString& graphicXml, bool anchored = true)
{
    // Both forms use docPr id 1 and the name "s", so several drawings in one body share that id.
    return anchored ? QStringLiteral("<w:r><w:drawing><wp:anchor><wp:docPr id=\"1\" name=\"s\"/>%1</wp:anchor></w:drawing></w:r>").arg(graphicXml)
                    : QStringLiteral("<w:r><w:drawing><wp:inline><wp:docPr id=\"1\" name=\"s\"/>%1</wp:inline></w:drawing></w:r>").arg(graphicXml);
}
inline QString textBoxDrawing(const QStringList& paragraphs, bool anchored = true)
{
    return drawing(graphic(QStringLiteral("wordprocessingShape"), wsp(paragraphs)), anchored);
}
// members is raw markup placed after the group's property elements, e.g. one or more wsp()
// results.
inline QString groupDrawing(const QString& members, bool anchored = true)
{
    return drawing(graphic(QStringLiteral("wordprocessingGroup"), QStringLiteral("<wpg:wgp><wpg:cNvGrpSpPr/><wpg:grpSpPr/>%1</wpg:wgp>").arg(members)), anchored);
}
// The picture has empty properties and no image relationship.
inline QString pictureDrawing(bool anchored = true)
{
    return drawing(QStringLiteral("<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
                                  "<pic:pic><pic:nvPicPr/><pic:blipFill/><pic:spPr/></pic:pic></a:graphicData></a:graphic>"),
                   anchored);
}
// Only the data relationship id comes from the caller; the layout, style and colour ids are the
// literal "x".
inline QString diagramDrawing(const QString& dataRelId, bool anchored = true)
{
    return drawing(QStringLiteral("<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\">"
                                  "<dgm:relIds r:dm=\"%1\" r:lo=\"x\" r:qs=\"x\" r:cs=\"x\"/></a:graphicData></a:graphic>")
                       .arg(dataRelId),
                   anchored);
}
// A legacy VML text box (floating when absolute).
inline QString vmlTextBox(const QStringList& paragraphs, bool absolute = true)
{
    // Declares shape type 202 and a shape that refers to it; absolute adds position:absolute; to
    // its style.
    return QStringLiteral("<w:r><w:pict><v:shapetype id=\"_x0000_t202\" o:spt=\"202\"/><v:shape type=\"#_x0000_t202\" style=\"%1width:100pt\">"
                          "<v:textbox>%2</v:textbox></v:shape></w:pict></w:r>")
        .arg(absolute ? QStringLiteral("position:absolute;") : QString(), txbx(paragraphs));
}
inline QString vmlWordArt(const QString& text)
{
    // The text goes into an attribute, so a double quote in it must be written as an entity by the
    // caller.
    return QStringLiteral("<w:r><w:pict><v:shape type=\"#_x0000_t136\" style=\"position:absolute\"><v:textpath on=\"t\" string=\"%1\"/></v:shape></w:pict></w:r>")
        .arg(text);
}
// A modern drawing with its VML fallback, the way Word writes text boxes.
inline QString alternateTextBox(const QStringList& paragraphs)
{
    // Word's layout: mc:Choice needs the wps namespace, and mc:Fallback holds VML built from the
    // same paragraphs.
    return QStringLiteral("<w:r><mc:AlternateContent><mc:Choice Requires=\"wps\">%1</mc:Choice><mc:Fallback>%2</mc:Fallback></mc:AlternateContent></w:r>")
        .arg(QString(textBoxDrawing(paragraphs)).remove(QStringLiteral("<w:r>")).remove(QStringLiteral("</w:r>")),
             QString(vmlTextBox(paragraphs)).remove(QStringLiteral("<w:r>")).remove(QStringLiteral("</w:r>")));
}
inline QString oleObject(bool linked = false)
{
    // The shape and the object refer to rIdImg and rIdOle, which exist in the package only if the
    // caller adds them with part().
    return QStringLiteral("<w:r><w:object><v:shape style=\"width:50pt;height:20pt\"><v:imagedata r:id=\"rIdImg\"/></v:shape>"
                          "<o:OLEObject Type=\"%1\" ProgID=\"Excel.Sheet.12\" ShapeID=\"_x0000_i1025\" r:id=\"rIdOle\"/></w:object></w:r>")
        .arg(linked ? QStringLiteral("Link") : QStringLiteral("Embed"));
}
inline QString sectPr(const QString& inner) { return QStringLiteral("<w:sectPr>%1</w:sectPr>").arg(inner); }
// type is written as given (e.g. "default"), and id must match the id passed to header() or
// footer().
inline QString headerRef(const QString& type, const QString& id) { return QStringLiteral("<w:headerReference w:type=\"%1\" r:id=\"%2\"/>").arg(type, id); }
inline QString footerRef(const QString& type, const QString& id) { return QStringLiteral("<w:footerReference w:type=\"%1\" r:id=\"%2\"/>").arg(type, id); }
// A paragraph that ends a section with these properties.
inline QString sectionEnd(const QString& text, const QString& sectPrInner)
{
    // The section properties sit in this paragraph's pPr, so the section ends with this paragraph.
    return QStringLiteral("<w:p><w:pPr>%1</w:pPr>%2</w:p>").arg(sectPr(sectPrInner), run(text));
}

// A diagram data part whose document node has the given tree: nodes as (id, parentId, text).
struct DiagramPoint {
    // parent names another point's id, or "0" for the document node.
    QString id, parent, text;
};
// Each point gets a pt element and a connection from its parent; srcOrd counts across the whole
// list, not per parent, e.g. ("1","0","A"),("2","1","B") give c1 from 0 to 1 with order 0 and c2
// from 1 to 2 with order 1.
inline QByteArray diagramData(const QVector<DiagramPoint>& points)
{
    // The document node always comes first, with model id 0.
    QString pts = QStringLiteral("<dgm:pt modelId=\"0\" type=\"doc\"/>");
    QString cxns;
    int order = 0;
    for (const DiagramPoint& p : points) {
        pts += QStringLiteral("<dgm:pt modelId=\"%1\"><dgm:t><a:bodyPr/><a:p><a:r><a:t>%2</a:t></a:r></a:p></dgm:t></dgm:pt>").arg(p.id, p.text);
        cxns += QStringLiteral("<dgm:cxn modelId=\"c%1\" srcId=\"%2\" destId=\"%1\" srcOrd=\"%3\"/>").arg(p.id, p.parent).arg(order++);
    }
    return QStringLiteral("<dgm:dataModel xmlns:dgm=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\" "
                          "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><dgm:ptLst>%1</dgm:ptLst><dgm:cxnLst>%2</dgm:cxnLst></dgm:dataModel>")
        .arg(pts, cxns)
        .toUtf8();
}

// ---- the package ----------------------------------------------------------------------------

class DocxBuilder {
public:
    explicit DocxBuilder(const QString& bodyXml = QString()) : m_body(bodyXml) { }

    // Replaces any earlier body instead of adding to it.
    DocxBuilder& body(const QString& xml)
    {
        m_body = xml;
        return *this;
    }
    // A part related from the main part: name below word/, relationship type suffix, id.
    DocxBuilder& part(const QString& id, const QString& typeSuffix, const QString& name, const QByteArray& xml)
    {
        // The relationship is always recorded; the entry is added only for non-null xml, so
        // QByteArray() leaves a relationship pointing at a missing part, while an empty non-null
        // array adds an empty part.
        m_rels << QStringLiteral("<Relationship Id=\"%1\" Type=\"%2\" Target=\"%3\"/>").arg(id, relType(typeSuffix), name);
        if (!xml.isNull())
            m_entries.push_back({QStringLiteral("word/") + name, xml});
        return *this;
    }
    // A part whose root element (w:hdr, w:footnotes...) holds inner, with the usual namespaces.
    DocxBuilder& rootPart(const QString& id, const QString& typeSuffix, const QString& name, const QString& root, const QString& inner)
    {
        // e.g. root "hdr" gives <w:hdr namespaces>inner</w:hdr>, without an XML declaration.
        return part(id, typeSuffix, name, QStringLiteral("<w:%1 %2>%3</w:%1>").arg(root, QLatin1String(kWordNamespaces), inner).toUtf8());
    }
    DocxBuilder& header(const QString& id, const QString& name, const QString& blocks)
    {
        return rootPart(id, QStringLiteral("header"), name, QStringLiteral("hdr"), blocks);
    }
    DocxBuilder& footer(const QString& id, const QString& name, const QString& blocks)
    {
        return rootPart(id, QStringLiteral("footer"), name, QStringLiteral("ftr"), blocks);
    }
    // Notes and comments: the inner XML of w:footnotes, w:endnotes, w:comments.
    DocxBuilder& footnotes(const QString& inner)
    {
        // Fixed id and name, so calling this twice gives duplicate relationships and duplicate
        // entries.
        return rootPart(QStringLiteral("rIdFn"), QStringLiteral("footnotes"), QStringLiteral("footnotes.xml"), QStringLiteral("footnotes"), inner);
    }
    DocxBuilder& endnotes(const QString& inner)
    {
        return rootPart(QStringLiteral("rIdEn"), QStringLiteral("endnotes"), QStringLiteral("endnotes.xml"), QStringLiteral("endnotes"), inner);
    }
    DocxBuilder& comments(const QString& inner)
    {
        return rootPart(QStringLiteral("rIdCm"), QStringLiteral("comments"), QStringLiteral("comments.xml"), QStringLiteral("comments"), inner);
    }
    DocxBuilder& settings(const QString& inner)
    {
        return rootPart(QStringLiteral("rIdSet"), QStringLiteral("settings"), QStringLiteral("settings.xml"), QStringLiteral("settings"), inner);
    }
    DocxBuilder& styles(const QString& inner)
    {
        return rootPart(QStringLiteral("rIdSty"), QStringLiteral("styles"), QStringLiteral("styles.xml"), QStringLiteral("styles"), inner);
    }
    // docProps/app.xml with this inner XML (Words, Characters...).
    DocxBuilder& app(const QString& inner)
    {
        // Replaces any earlier app part; without a call to this, no app part or relationship is
        // written.
        m_app = QStringLiteral("<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">%1</Properties>")
                    .arg(inner)
                    .toUtf8();
        return *this;
    }
    // A raw entry at any path, with no relationship; it comes after all generated entries.
    DocxBuilder& entry(const QString& name, const QByteArray& data)
    {
        m_entries.push_back({name, data});
        return *this;
    }
    // Replaces the whole word/document.xml, so whatever body() set is ignored.
    DocxBuilder& mainPart(const QByteArray& xml)
    {
        m_mainOverride = xml;
        return *this;
    }

    // Entry order: content types, app part if any, package relationships, main part, main part
    // relationships if any, then the parts and raw entries in the order they were added.
    ZipEntries entries() const
    {
        ZipEntries e;
        // Content types holds only the defaults for rels and xml, with no override for the main
        // part.
        e.push_back({QStringLiteral("[Content_Types].xml"),
                     QByteArrayLiteral("<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                                       "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                                       "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>")});
        QString pkgRels = QStringLiteral("<Relationship Id=\"rId1\" Type=\"%1\" Target=\"word/document.xml\"/>").arg(relType(QStringLiteral("officeDocument")));
        if (!m_app.isEmpty()) {
            pkgRels += QStringLiteral("<Relationship Id=\"rId2\" Type=\"%1\" Target=\"docProps/app.xml\"/>").arg(relType(QStringLiteral("extended-properties")));
            e.push_back({QStringLiteral("docProps/app.xml"), m_app});
        }
        e.push_back({QStringLiteral("_rels/.rels"), rels(pkgRels)});
        e.push_back({QStringLiteral("word/document.xml"),
                     m_mainOverride.isNull() ? QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document %1><w:body>%2</w:body></w:document>")
                                                   .arg(QLatin1String(kWordNamespaces), m_body)
                                                   .toUtf8()
                                             : m_mainOverride});
        // The main part's relationships file is written only when part() or one of its wrappers
        // has been called.
        if (!m_rels.isEmpty())
            e.push_back({QStringLiteral("word/_rels/document.xml.rels"), rels(m_rels.join(QString()))});
        e += m_entries;
        return e;
    }
    QByteArray zip() const { return makeZip(entries()); }

private:
    static QByteArray rels(const QString& inner)
    {
        // Wraps relationship elements in their root, with no encoding in the XML declaration.
        return QStringLiteral("<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">%1</Relationships>")
            .arg(inner)
            .toUtf8();
    }

    // The inner markup of w:body; it is used only while m_mainOverride is null.
    QString m_body;
    // One Relationship element per part() call, joined in call order.
    QStringList m_rels;
    // Parts from part() and raw entries from entry(), in call order.
    ZipEntries m_entries;
    QByteArray m_app;
    QByteArray m_mainOverride;
};

} // namespace tw::test
