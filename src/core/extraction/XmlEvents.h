// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A streaming XML reader for the formats that are read on a few known elements (translation
// files): the document is parsed in pieces as it is read, so neither the whole file nor a tree
// of it is ever held in memory. Parsing is expat's; this gives its events local names and
// namespaces and turns its failures into one-line reasons with the line.

#include <QByteArray>
#include <QString>

#include <string_view>

class QIODevice;

namespace tw {

// One attribute: its namespace ("" when none), its local name and its value, all UTF-8.
struct XmlAttribute {
    std::string_view ns;
    std::string_view name;
    std::string_view value;
};

class XmlEventHandler {
public:
    virtual ~XmlEventHandler() = default;
    // attributes ends with an attribute whose name is empty.
    virtual void startElement(std::string_view ns, std::string_view name, const XmlAttribute* attributes) = 0;
    virtual void endElement(std::string_view ns, std::string_view name) = 0;
    // Character data as written (entities and character references decoded, CDATA included),
    // UTF-8, possibly in several calls for one run of text.
    virtual void text(std::string_view utf8) = 0;
};

class XmlEventReader {
public:
    explicit XmlEventReader(XmlEventHandler& handler);
    ~XmlEventReader();
    XmlEventReader(const XmlEventReader&) = delete;
    XmlEventReader& operator=(const XmlEventReader&) = delete;

    // Parses the whole device (or the bytes). False with error set when the document is not
    // well-formed ("line 12: mismatched tag"), declares an encoding that is not known ("unknown
    // encoding "x-foo"") or cannot be read. UTF-8, UTF-16 (with a byte-order mark or declared),
    // ISO-8859-1, US-ASCII and windows-1252 are read.
    bool parse(QIODevice& device, QString* error);
    bool parse(const QByteArray& data, QString* error);
    // The line (1-based) of the event being handled.
    qint64 line() const;
    // Ends the parse from a handler: parse() then fails with this reason (at the current line).
    void stop(const QString& reason);
    // Ends the parse from a handler without a failure: parse() returns true.
    void finish();

private:
    bool feed(const char* data, qsizetype size, bool last, QString* error);
    bool failed(QString* error) const;

    struct Private;
    Private* d;
};

}  // namespace tw
