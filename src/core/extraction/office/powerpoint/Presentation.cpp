// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Presentation.h"
#include "extraction/office/XmlNodes.h"

#include "extraction/office/SmartArt.h"


namespace tw {

bool Presentation::open(const QString& path, QString* error)
{
    return m_pkg.open(path, error) && load(error);
}

bool Presentation::openData(const QByteArray& zipBytes, QString* error)
{
    return m_pkg.openData(zipBytes, error) && load(error);
}

// m_slides is rebuilt in the order of sldIdLst, and each id is resolved through the main part's
// relationships. An id that resolves to an empty target leaves an empty entry, which shapesOf
// reports as a missing slide part.
bool Presentation::load(QString* error)
{
    m_slides.clear();
    QString main;
    pugi::xml_document doc;
    if (!LoadMainDocument(m_pkg, "presentation", doc, main, error))
        return false;
    const pugi::xml_node root = doc.document_element();
    for (pugi::xml_node id : childLocal(root, "sldIdLst").children())
        if (isLocal(id, "sldId"))
            m_slides << m_pkg.relationshipById(main, QString::fromUtf8(relAttr(id, "id"))).target;
    return true;
}

bool Presentation::shapesOf(const QString& part, QVector<DrawingShape>& out, QString* error) const
{
    out.clear();
    pugi::xml_document doc;
    // Both an empty part name and a failed load return false, but only the empty name writes its
    // own message into error.
    if (part.isEmpty() || !m_pkg.loadXml(part, doc, error)) {
        if (error && part.isEmpty())
            *error = QStringLiteral("Missing slide part");
        return false;
    }
    // The shapes come from the part's cSld/spTree, so slides and notes pages share this path.
    ReadDrawingShapes(m_pkg, part, childLocal(childLocal(doc.document_element(), "cSld"), "spTree"), out);
    return true;
}

bool Presentation::slideShapes(int index, QVector<DrawingShape>& out, QString* error) const
{
    // value() gives an empty name for an index out of range, so such an index fails in shapesOf
    // with the missing-part message.
    return shapesOf(m_slides.value(index), out, error);
}

bool Presentation::slideComments(int index, QStringList& out, QString* error) const
{
    out.clear();
    const QString slide = m_slides.value(index);
    // Every internal relationship ending in /comments is read in turn. If one fails to load, the
    // call returns false with out holding the texts gathered so far.
    for (const OoxmlPackage::Relationship& rel : m_pkg.relationships(slide)) {
        if (rel.external || !rel.type.endsWith(QLatin1String("/comments")))
            continue;
        pugi::xml_document doc;
        if (!m_pkg.loadXml(rel.target, doc, error))
            return false;
        for (pugi::xml_node cm : doc.document_element().children()) {
            if (!isLocal(cm, "cm"))
                continue;
            // A cm with a text child gives that plain text only, and its replies are not read.
            // Otherwise come its txBody text and then each reply's.
            if (pugi::xml_node text = childLocal(cm, "text")) {
                out << QString::fromUtf8(text.child_value());
                continue;
            }
            out << DrawingTextBody(childLocal(cm, "txBody"));
            for (pugi::xml_node reply : childLocal(cm, "replyLst").children())
                if (isLocal(reply, "reply"))
                    out << DrawingTextBody(childLocal(reply, "txBody"));
        }
    }
    return true;
}

bool Presentation::notesShapes(int index, QVector<DrawingShape>& out, QString* error) const
{
    out.clear();
    // An empty target counts as no notes page: the result is true and out stays empty.
    const QString notes = m_pkg.relationshipOfType(m_slides.value(index), QStringLiteral("/notesSlide")).target;
    return notes.isEmpty() || shapesOf(notes, out, error);
}

} // namespace tw
