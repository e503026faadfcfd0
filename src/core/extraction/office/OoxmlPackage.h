// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Read access to an Open Packaging (zip) file: parts, relationships and parsed XML.
// Sizes are checked while inflating, so a zip bomb ends in an error, not in a full memory.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

#include <pugixml.hpp>

namespace tw {

class OoxmlPackage {
public:
    struct Relationship {
        QString id;
        QString type;    // full type URI
        QString target;  // part name without leading '/', or the raw target when external
        bool external = false;
    };

    // Together with the budget of parsed XML (XmlMemory.h) these keep one document under
    // 1.5 GB of memory however its parts are laid out.
    static constexpr qint64 kMaxPartSize = qint64(256) << 20;   // inflated per part
    static constexpr qint64 kMaxTotalSize = qint64(256) << 20;  // inflated per package, all parts read

    OoxmlPackage();
    ~OoxmlPackage();
    OoxmlPackage(const OoxmlPackage&) = delete;
    OoxmlPackage& operator=(const OoxmlPackage&) = delete;

    bool open(const QString& path, QString* error = nullptr);
    bool openData(const QByteArray& zipBytes, QString* error = nullptr);
    bool isOpen() const;
    void close();

    QStringList partNames() const;
    bool hasPart(const QString& name) const;
    bool readPart(const QString& name, QByteArray& out, QString* error = nullptr) const;
    // Parses a part, keeping whitespace-only text (a run holding a single space is text).
    bool loadXml(const QString& name, pugi::xml_document& doc, QString* error = nullptr) const;

    // Relationships of a part ("" for the package's own), targets resolved to part names.
    QVector<Relationship> relationships(const QString& partName) const;
    // First relationship of a part whose type ends with typeSuffix (e.g. "/officeDocument").
    Relationship relationshipOfType(const QString& partName, const QString& typeSuffix) const;
    Relationship relationshipById(const QString& partName, const QString& id) const;
    // The main part: the target of the package's officeDocument relationship.
    QString mainPart() const;

    static QString resolveTarget(const QString& sourcePart, const QString& target);
    static QString relsPartOf(const QString& partName);

private:
    struct Sink;
    bool inflate(const QString& name, Sink& sink, QString* error) const;

    struct Zip;
    std::unique_ptr<Zip> m_zip;
    QByteArray m_data;  // backing store for openData
    QHash<QString, qint64> m_index;  // part name -> zip entry index
    mutable qint64 m_inflated = 0;
    mutable QHash<QString, QVector<Relationship>> m_relsCache;
};

// Helpers for pugixml with Qt strings.
inline QString xmlText(const char* s) { return QString::fromUtf8(s); }
inline QString xmlAttr(const pugi::xml_node& n, const char* name) { return QString::fromUtf8(n.attribute(name).value()); }
// Local name of an element ("w:p" -> "p").
const char* localName(const pugi::xml_node& n);

} // namespace tw
