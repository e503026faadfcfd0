// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExcelWorkbook.h"
#include "extraction/office/XmlNodes.h"

#include <QHash>

namespace tw {

namespace {

// Rich text of a comment (t, or the t of each run; phonetic runs left out).
QString richText(const pugi::xml_node& text)
{
    // Only direct t children and the t of each r count, so other children such as phonetic runs
    // add nothing. DecodeXString is applied to the joined text.
    QString out;
    for (pugi::xml_node n : text.children()) {
        if (isLocal(n, "t"))
            out += QString::fromUtf8(n.child_value());
        else if (isLocal(n, "r"))
            out += QString::fromUtf8(childLocal(n, "t").child_value());
    }
    return xlsx::DecodeXString(out);
}

bool loadOptional(const OoxmlPackage& pkg, const QString& part, QByteArray& bytes, QString* error)
{
    // The bytes are cleared first, so a part that is unnamed or not in the package gives true with
    // empty input. Only a failed read of a part that is there gives false.
    bytes.clear();
    return part.isEmpty() || !pkg.hasPart(part) || pkg.readPart(part, bytes, error);
}

} // namespace

QString SpreadsheetShapeText(QString text)
{
    // Both \r and U+000B become line feeds: "A\rB" followed by U+000B and "C" gives "A\nB\nC".
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n')).replace(QChar(0x000B), QLatin1Char('\n'));
}

bool ExcelWorkbook::open(const QString& path, QString* error)
{
    // load runs only when the package opened.
    return m_pkg.open(path, error) && load(error);
}

bool ExcelWorkbook::openData(const QByteArray& zipBytes, QString* error)
{
    return m_pkg.openData(zipBytes, error) && load(error);
}

bool ExcelWorkbook::load(QString* error)
{
    // The sheets are cleared so that opening again does not append to the old list.
    m_sheets.clear();
    QString main;
    pugi::xml_document doc;
    if (!LoadMainDocument(m_pkg, "workbook", doc, main, error))
        return false;
    const pugi::xml_node wb = doc.document_element();
    const bool date1904 = attrTrue(childLocal(wb, "workbookPr"), "date1904");
    // Sheets are taken in the order of the sheets element, and any child other than sheet is
    // skipped.
    for (pugi::xml_node s : childLocal(wb, "sheets").children()) {
        if (!isLocal(s, "sheet"))
            continue;
        ExcelSheet sheet;
        sheet.name = xmlAttr(s, "name");
        const QString state = xmlAttr(s, "state");
        sheet.hidden = state == QLatin1String("hidden") || state == QLatin1String("veryHidden");
        // The sheet's part is resolved through its r:id from the main part, and its kind from the
        // relationship type's suffix. Any other type keeps the kind Other.
        const OoxmlPackage::Relationship rel = m_pkg.relationshipById(main, QString::fromUtf8(relAttr(s, "id")));
        sheet.part = rel.target;
        if (rel.type.endsWith(QLatin1String("/worksheet")))
            sheet.kind = ExcelSheetKind::Worksheet;
        else if (rel.type.endsWith(QLatin1String("/chartsheet")))
            sheet.kind = ExcelSheetKind::ChartSheet;
        m_sheets.push_back(sheet);
    }
    QByteArray bytes;
    // A missing shared-strings part is fine, but a damaged one fails the whole open.
    if (!loadOptional(m_pkg, m_pkg.relationshipOfType(main, QStringLiteral("/sharedStrings")).target, bytes, error)
        || !xlsx::ReadSharedStrings(bytes, m_sharedStrings, error))
        return false;
    // Damaged styles cost the number formats only: the cells are still read, as General.
    m_stylesDamage.clear();
    QString why;
    // When the styles cannot be read, the reason is kept and the styles are rebuilt from an empty
    // buffer. That call's result is not checked.
    if (!loadOptional(m_pkg, m_pkg.relationshipOfType(main, QStringLiteral("/styles")).target, bytes, &why)
        || !xlsx::ReadCellStyles(bytes, date1904, m_styles, &why)) {
        m_stylesDamage = why;
        xlsx::ReadCellStyles(QByteArray(), date1904, m_styles, nullptr);
    }
    return true;
}

bool ExcelWorkbook::cellText(const ExcelSheet& sheet, bool includeHidden, QString& out, QString* error,
                             int* skippedCells) const
{
    out.clear();
    QByteArray bytes;
    // The sheet part is read again on every call; nothing is cached.
    if (!m_pkg.readPart(sheet.part, bytes, error))
        return false;
    return xlsx::ReadSheetCellText(bytes, m_sharedStrings, m_styles, includeHidden, out, error, skippedCells);
}

bool ExcelWorkbook::comments(const ExcelSheet& sheet, QStringList& out, QString* error) const
{
    out.clear();
    // Threaded comments by cell; the note kept beside each for older readers is not user text.
    QHash<QString, QStringList> threads;
    // threadOrder keeps each cell reference in the order it is first seen; the hash alone would
    // lose that order.
    QStringList threadOrder;
    const QString threadedPart = m_pkg.relationshipOfType(sheet.part, QStringLiteral("/threadedComment")).target;
    if (!threadedPart.isEmpty()) {
        pugi::xml_document doc;
        if (!m_pkg.loadXml(threadedPart, doc, error))
            return false;
        for (pugi::xml_node c : doc.document_element().children()) {
            if (!isLocal(c, "threadedComment"))
                continue;
            const QString ref = xmlAttr(c, "ref");
            if (!threads.contains(ref))
                threadOrder << ref;
            // Replies land in the same cell's list, after the comment they answer, in document
            // order.
            threads[ref] << QString::fromUtf8(childLocal(c, "text").child_value());
        }
    }
    const QString notesPart = m_pkg.relationshipOfType(sheet.part, QStringLiteral("/comments")).target;
    if (!notesPart.isEmpty()) {
        pugi::xml_document doc;
        if (!m_pkg.loadXml(notesPart, doc, error))
            return false;
        for (pugi::xml_node c : childLocal(doc.document_element(), "commentList").children()) {
            if (!isLocal(c, "comment"))
                continue;
            const QString ref = xmlAttr(c, "ref");
            // A note at a cell that has a thread gives way to the thread's texts, which take the
            // note's place. take removes the thread, so a second note at the same cell gives its
            // own text.
            if (threads.contains(ref)) {
                out << threads.take(ref);
                threadOrder.removeAll(ref);
            } else {
                out << richText(childLocal(c, "text"));
            }
        }
    }
    // Threads with no matching note come last, in the order their cells first appeared.
    for (const QString& ref : threadOrder)
        out << threads.value(ref);
    return true;
}

bool ExcelWorkbook::drawingOf(const QString& part, QString& drawingPart, pugi::xml_document& doc, QString* error) const
{
    drawingPart = m_pkg.relationshipOfType(part, QStringLiteral("/drawing")).target;
    // Without a drawing relationship the result is true with an empty drawingPart, and doc stays
    // empty.
    if (drawingPart.isEmpty())
        return true;
    return m_pkg.loadXml(drawingPart, doc, error);
}

bool ExcelWorkbook::shapes(const ExcelSheet& sheet, QVector<DrawingShape>& out, QString* error) const
{
    out.clear();
    if (sheet.kind == ExcelSheetKind::Worksheet) {
        QString drawingPart;
        pugi::xml_document doc;
        if (!drawingOf(sheet.part, drawingPart, doc, error))
            return false;
        if (!drawingPart.isEmpty())
            ReadDrawingShapes(m_pkg, drawingPart, doc.document_element(), out);
        return true;
    }
    // Sheets of the kind Other have no shapes, and give true with an empty list.
    if (sheet.kind != ExcelSheetKind::ChartSheet)
        return true;
    // A chart sheet's own shapes are those drawn on its chart.
    QString chartPart;
    // A chart sheet without a chart fails here, and shapes then returns false with that error.
    if (!chartSheetChart(sheet, chartPart, error))
        return false;
    const QString userShapes = m_pkg.relationshipOfType(chartPart, QStringLiteral("/chartUserShapes")).target;
    if (userShapes.isEmpty())
        return true;
    pugi::xml_document doc;
    if (!m_pkg.loadXml(userShapes, doc, error))
        return false;
    ReadDrawingShapes(m_pkg, userShapes, doc.document_element(), out);
    return true;
}

bool ExcelWorkbook::chartSheetChart(const ExcelSheet& sheet, QString& chartPart, QString* error) const
{
    chartPart.clear();
    QString drawingPart;
    pugi::xml_document doc;
    if (!drawingOf(sheet.part, drawingPart, doc, error))
        return false;
    QVector<DrawingShape> frames;
    if (!drawingPart.isEmpty())
        ReadDrawingShapes(m_pkg, drawingPart, doc.document_element(), frames);
    // The first chart frame that names a part is the sheet's chart; any later ones are ignored.
    for (const DrawingShape& s : frames) {
        if (s.type == ShapeType::Chart && !s.chartPart.isEmpty()) {
            chartPart = s.chartPart;
            return true;
        }
    }
    if (error)
        *error = QStringLiteral("Chart sheet without a chart");
    return false;
}

} // namespace tw
