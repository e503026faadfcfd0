// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the readers of files made of units share (subtitle cues, resource strings, Markdown
// blocks, stories): each unit is a paragraph of its own, so that no sentence runs from one unit
// into the next; a file that cannot be read is one line that names the file and the reason.

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <functional>

namespace pugi {
class xml_document;
}

namespace tw {

struct BatchContext;
class FileBytes;

class UnitWriter {
public:
    UnitWriter(QString& res, int& usefullChars) : m_res(res), m_usefullChars(usefullChars) { }
    // The unit followed by "\r\n" (two separators), which goes before the unit's trailing white
    // space so that it ends the unit's last sentence; an empty unit adds nothing.
    void add(QStringView unit);
    QString& text() { return m_res; }

private:
    QString& m_res;
    int& m_usefullChars;
};

// "Cannot read "name": reason": the error of a file that is damaged or not of its format.
void reportUnreadable(BatchContext& ctx, const QString& path, const QString& reason);

// Opens the file's bytes; a file that cannot be opened is reported and false returned.
bool openUnitFile(const QString& path, FileBytes& bytes, BatchContext& ctx);

// The units of a file: its bytes handed to parse, whose units reach res only when it read the
// whole file; else the error it gives is reported.
using UnitParser = std::function<bool(QByteArrayView data, UnitWriter& out, QString* error)>;
void readUnits(const QString& path, QString& res, int& usefullChars, BatchContext& ctx, const UnitParser& parse);

// Parses an XML file, its white space kept as written; a file that cannot be read or is not
// well-formed is reported ("line 4: malformed XML (...)") and false returned.
bool loadUnitXml(const QString& path, pugi::xml_document& doc, BatchContext& ctx);
// The same for a document in memory; false with error set.
bool parseUnitXml(QByteArray data, pugi::xml_document& doc, QString* error);

// The line (from 1) of a byte offset.
int lineOfOffset(const char* data, qsizetype size, qsizetype offset);

// Numeric (&#233; &#xE9;) and the named references of the HTML tables, as text formats with
// XML-like markup write them; anything else stays as written.
QString decodeCharacterReferences(QStringView text);

}  // namespace tw
