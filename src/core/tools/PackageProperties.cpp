// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PackageProperties.h"

#include "extraction/ZipLibrary.h"
#include "extraction/office/OoxmlPackage.h"

#include <QFile>
#include <QSet>

#include <cstring>
#include <sstream>

namespace tw {

namespace {

const char kCoreType[] = "/metadata/core-properties";
const char kAppType[] = "/extended-properties";
const char kCustomType[] = "/custom-properties";
const char kCoreContentType[] = "application/vnd.openxmlformats-package.core-properties+xml";
const char kAppContentType[] = "application/vnd.openxmlformats-officedocument.extended-properties+xml";
const char kRelationshipsNs[] = "http://schemas.openxmlformats.org/package/2006/relationships";
const char kAppNs[] = "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties";

// Writes the tree without indentation and without pugixml's own declaration, then prepends a UTF-8
// declaration marked standalone and ended by CRLF, so every rewritten part starts with the same
// header.
QByteArray serialize(const pugi::xml_document& doc)
{
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n")
        + QByteArray::fromStdString(out.str());
}

// An element with text, left out when the value is empty (an absent and an empty property
// read the same).
void addText(pugi::xml_node parent, const char* name, const QString& value)
{
    // Empty values are skipped, so a field cleared by the user disappears from the part instead of
    // being stored as an empty element.
    if (!value.isEmpty())
        parent.append_child(name).text().set(value.toUtf8().constData());
}

// Creates the document element with its namespace declarations in the given order and returns it
// for the caller to fill.
pugi::xml_node addRoot(pugi::xml_document& doc, const char* name,
                       std::initializer_list<std::pair<const char*, const char*>> attributes)
{
    pugi::xml_node root = doc.append_child(name);
    for (const auto& [attribute, value] : attributes)
        root.append_attribute(attribute) = value;
    return root;
}

// True when text ends with suffix; a suffix longer than text never matches, which also keeps the
// pointer arithmetic below inside the string.
bool endsWith(const char* text, const char* suffix)
{
    const size_t a = std::strlen(text), b = std::strlen(suffix);
    return a >= b && std::strcmp(text + a - b, suffix) == 0;
}

// Normalised part name used as the lookup key throughout: one leading slash dropped, then lower
// case, so "/docProps/Core.xml" and "docprops/core.xml" give the same key.
QString partKey(const QString& name)
{
    return (name.startsWith(QLatin1Char('/')) ? name.mid(1) : name).toLower();
}

// Builds a new core properties part from scratch, so nothing of the old part survives. A null
// summary or document summary leaves its whole group of elements out.
QByteArray coreXml(const DocumentProperties* summary, const DocumentProperties* documentSummary)
{
    pugi::xml_document doc;
    pugi::xml_node root =
        addRoot(doc, "cp:coreProperties",
                {{"xmlns:cp", "http://schemas.openxmlformats.org/package/2006/metadata/core-properties"},
                 {"xmlns:dc", "http://purl.org/dc/elements/1.1/"},
                 {"xmlns:dcterms", "http://purl.org/dc/terms/"},
                 {"xmlns:dcmitype", "http://purl.org/dc/dcmitype/"},
                 {"xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance"}});
    if (summary) {
        addText(root, "dc:title", summary->Title);
        addText(root, "dc:subject", summary->Subject);
        addText(root, "dc:creator", summary->Author);
        addText(root, "cp:keywords", summary->Keywords);
        addText(root, "dc:description", summary->Comments);
        // The last modifier is written from the same Author value as the creator.
        addText(root, "cp:lastModifiedBy", summary->Author);
    }
    if (documentSummary)
        addText(root, "cp:category", documentSummary->Category);
    return serialize(doc);
}

// ns becomes the default namespace of the root: either kAppNs or the namespace the existing part
// declared.
QByteArray appXml(const char* ns, const DocumentProperties* summary, const DocumentProperties* documentSummary)
{
    pugi::xml_document doc;
    pugi::xml_node root =
        addRoot(doc, "Properties",
                {{"xmlns", ns}, {"xmlns:vt", "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes"}});
    if (documentSummary) {
        addText(root, "Manager", documentSummary->Manager);
        addText(root, "Company", documentSummary->Company);
    }
    // The application name goes in only with the summary group, the group that also carries title
    // and author.
    if (summary)
        addText(root, "Application", metadataApplicationName());
    return serialize(doc);
}

// Plans the edits for an Office Open XML package without writing anything. Custom property
// relationships are dropped, the core and extended parts are located or created, content types are
// adjusted and both property parts are regenerated. Only parts that actually change end up in
// edits.replaced.
bool planOfficeOpenXml(const OoxmlPackage& pkg, const DocumentProperties* summary,
                       const DocumentProperties* documentSummary, PackageEdits& edits, QString* error)
{
    pugi::xml_document rels, types;
    if (!pkg.loadXml(QStringLiteral("_rels/.rels"), rels)
        || !pkg.loadXml(QStringLiteral("[Content_Types].xml"), types)) {
        *error = QStringLiteral("not a readable Office Open XML package (no relationships or content types)");
        return false;
    }
    QString corePart, appPart;
    QSet<QString> customParts;
    pugi::xml_node relsRoot = rels.document_element();
    QSet<QString> ids;
    // next is taken before the body runs because remove_child detaches r; the loop then continues
    // from the saved sibling.
    for (pugi::xml_node r = relsRoot.first_child(); r;) {
        const pugi::xml_node next = r.next_sibling();
        const char* type = r.attribute("Type").value();
        // Every Id is collected, including those of relationships removed just below, so a new Id
        // never reuses one of them.
        ids << xmlAttr(r, "Id");
        const bool external = std::strcmp(r.attribute("TargetMode").value(), "External") == 0;
        const QString target = OoxmlPackage::resolveTarget(QString(), xmlAttr(r, "Target"));
        // External targets are never treated as parts. Every custom relationship is removed, but
        // only the first core and the first extended relationship are kept as the parts to
        // rewrite.
        if (!external && endsWith(type, kCustomType)) {
            customParts << target.toLower();
            relsRoot.remove_child(r);
        } else if (!external && endsWith(type, kCoreType) && corePart.isEmpty()) {
            corePart = target;
        } else if (!external && endsWith(type, kAppType) && appPart.isEmpty()) {
            appPart = target;
        }
        r = next;
    }
    // Picks the lowest unused Id of the form rIdTwN: with rIdTw1 taken the new relationship gets
    // rIdTw2. The new Id goes into ids, so a second call moves on to the next number.
    const auto addRelationship = [&](const char* type, const QString& target) {
        int n = 1;
        while (ids.contains(QStringLiteral("rIdTw%1").arg(n)))
            ++n;
        ids << QStringLiteral("rIdTw%1").arg(n);
        pugi::xml_node r = relsRoot.append_child("Relationship");
        r.append_attribute("Id") = QStringLiteral("rIdTw%1").arg(n).toUtf8().constData();
        r.append_attribute("Type") = type;
        r.append_attribute("Target") = target.toUtf8().constData();
    };
    // Computed before the missing parts are filled in below, because a missing core or extended
    // part means a relationship will be added.
    const bool relsChanged = !customParts.isEmpty() || corePart.isEmpty() || appPart.isEmpty();
    if (corePart.isEmpty()) {
        corePart = QStringLiteral("docProps/core.xml");
        addRelationship("http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties",
                        corePart);
    }
    const char* appNs = kAppNs;
    pugi::xml_document oldApp;
    std::string keptNs;
    if (appPart.isEmpty()) {
        appPart = QStringLiteral("docProps/app.xml");
        addRelationship("http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties",
                        appPart);
    } else if (pkg.loadXml(appPart, oldApp) && *oldApp.document_element().attribute("xmlns").value()) {
        // A strict package keeps the namespace it uses.
        keptNs = oldApp.document_element().attribute("xmlns").value();
        // keptNs holds a copy of the namespace, so appNs points to storage that stays valid until
        // appXml uses it below.
        appNs = keptNs.c_str();
    }
    // The relationships part is serialized only when something changed, so an untouched .rels
    // keeps its original bytes in the copy.
    if (relsChanged) {
        if (std::strcmp(relsRoot.name(), "Relationships") != 0 || !*relsRoot.attribute("xmlns").value())
            relsRoot.append_attribute("xmlns") = kRelationshipsNs;
        edits.replaced.insert(QStringLiteral("_rels/.rels"), serialize(rels));
    }

    // Content types: the custom part's goes, the two property parts get theirs.
    pugi::xml_node typesRoot = types.document_element();
    QSet<QString> overridden;
    bool typesChanged = false;
    // next is saved before a possible removal, as in the relationships loop. Only Override entries
    // are examined; Default entries stay as they are.
    for (pugi::xml_node o = typesRoot.first_child(); o;) {
        const pugi::xml_node next = o.next_sibling();
        if (std::strcmp(localName(o), "Override") == 0) {
            const QString part = partKey(xmlAttr(o, "PartName"));
            // customParts holds lowered targets and partKey lowers too, so this match ignores
            // case.
            if (customParts.contains(part)) {
                typesRoot.remove_child(o);
                typesChanged = true;
            } else {
                overridden << part;
            }
        }
        o = next;
    }
    // An Override is added only for a property part that has none yet; an existing Override,
    // whatever content type it names, is left alone.
    for (const auto& [part, type] : {std::pair{corePart, kCoreContentType}, {appPart, kAppContentType}}) {
        if (overridden.contains(part.toLower()))
            continue;
        pugi::xml_node o = typesRoot.append_child("Override");
        o.append_attribute("PartName") = (QLatin1Char('/') + part).toUtf8().constData();
        o.append_attribute("ContentType") = type;
        typesChanged = true;
    }
    // The key is already in partKey form (lowered, no leading slash), because CheckPackageCopy
    // looks up replaced parts by their key exactly as stored.
    if (typesChanged)
        edits.replaced.insert(QStringLiteral("[content_types].xml"), serialize(types));

    for (const auto& [part, bytes] :
         {std::pair{corePart, coreXml(summary, documentSummary)}, {appPart, appXml(appNs, summary, documentSummary)}}) {
        // An existing part is replaced under its lowered name; a new one is added under its name
        // as written, and CheckPackageCopy normalises added names itself.
        if (pkg.hasPart(part))
            edits.replaced.insert(part.toLower(), bytes);
        else
            edits.added.push_back({part, bytes});
    }
    // Each custom part is removed together with its own relationships part, both lowered to match
    // the keys the checker compares.
    for (const QString& part : std::as_const(customParts)) {
        edits.removed << part;
        edits.removed << OoxmlPackage::relsPartOf(part).toLower();
    }
    return true;
}

// Regenerates meta.xml from the summary alone, since this format takes no document summary group.
// Nothing else the old meta.xml held is carried over.
bool planOpenDocument(const OoxmlPackage& pkg, const DocumentProperties* summary, PackageEdits& edits, QString* error)
{
    // The version the document declares, kept for the new meta.xml.
    std::string version = "1.2";
    // meta.xml is tried before content.xml; the first one that loads and names a non-empty
    // office:version decides, otherwise 1.2 is written.
    for (const char* part : {"meta.xml", "content.xml"}) {
        pugi::xml_document doc;
        if (pkg.hasPart(QLatin1String(part)) && pkg.loadXml(QLatin1String(part), doc)
            && *doc.document_element().attribute("office:version").value()) {
            version = doc.document_element().attribute("office:version").value();
            break;
        }
    }
    pugi::xml_document doc;
    pugi::xml_node meta = addRoot(doc, "office:document-meta",
                                  {{"xmlns:office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0"},
                                   {"xmlns:meta", "urn:oasis:names:tc:opendocument:xmlns:meta:1.0"},
                                   {"xmlns:dc", "http://purl.org/dc/elements/1.1/"},
                                   {"xmlns:xlink", "http://www.w3.org/1999/xlink"},
                                   {"office:version", version.c_str()}})
                              .append_child("office:meta");
    if (summary) {
        addText(meta, "meta:generator", metadataApplicationName());
        addText(meta, "dc:title", summary->Title);
        addText(meta, "dc:subject", summary->Subject);
        addText(meta, "meta:initial-creator", summary->Author);
        addText(meta, "dc:creator", summary->Author);
        addText(meta, "meta:keyword", summary->Keywords);
        addText(meta, "dc:description", summary->Comments);
    }
    const QByteArray bytes = serialize(doc);
    // When meta.xml already exists, the manifest is not touched.
    if (pkg.hasPart(QStringLiteral("meta.xml"))) {
        edits.replaced.insert(QStringLiteral("meta.xml"), bytes);
        return true;
    }
    // A package without meta.xml gets one, and its manifest names it.
    pugi::xml_document manifest;
    // A missing or unreadable manifest fails the plan, because the new meta.xml could not be
    // declared in it.
    if (!pkg.loadXml(QStringLiteral("META-INF/manifest.xml"), manifest)) {
        *error = QStringLiteral("not a readable OpenDocument package (no manifest)");
        return false;
    }
    pugi::xml_node entry = manifest.document_element().append_child("manifest:file-entry");
    entry.append_attribute("manifest:full-path") = "meta.xml";
    entry.append_attribute("manifest:media-type") = "text/xml";
    // The manifest's key is lowered like every other key in edits.replaced.
    edits.replaced.insert(QStringLiteral("meta-inf/manifest.xml"), serialize(manifest));
    edits.added.push_back({QStringLiteral("meta.xml"), bytes});
    return true;
}

// Holds one open archive and discards it when it goes out of scope, so both archives in the
// checker are closed without writing on every return path.
struct Archive {
    const ZipFunctions& z;
    zip_t* za = nullptr;
    ~Archive()
    {
        if (za)
            z.zip_discard(za);
    }
};

// Reads one entry in full with a single zip_fread; a failed open or a short read returns false. A
// zero-size entry succeeds without reading.
bool readEntry(const ZipFunctions& z, zip_t* za, zip_uint64_t index, zip_uint64_t size, QByteArray& out)
{
    zip_file_t* f = z.zip_fopen_index(za, index, 0);
    if (!f)
        return false;
    out.resize(qsizetype(size));
    const zip_int64_t got = size ? z.zip_fread(f, out.data(), size) : 0;
    z.zip_fclose(f);
    return got == zip_int64_t(size);
}

}  // namespace

// The mimetype test comes first, so a package with both an OpenDocument mimetype and
// [Content_Types].xml counts as OpenDocument. Anything that does not open as a package is None.
PackageKind packageKindOf(const QString& path)
{
    OoxmlPackage pkg;
    if (!pkg.open(path))
        return PackageKind::None;
    QByteArray mimetype;
    if (pkg.hasPart(QStringLiteral("mimetype")) && pkg.readPart(QStringLiteral("mimetype"), mimetype)
        && mimetype.startsWith("application/vnd.oasis.opendocument."))
        return PackageKind::OpenDocument;
    return pkg.hasPart(QStringLiteral("[Content_Types].xml")) ? PackageKind::OfficeOpenXml : PackageKind::None;
}

// Any kind other than OfficeOpenXml, None included, is planned as OpenDocument, so callers pass
// the kind found by packageKindOf.
bool PlanPackageProperties(const QString& source, PackageKind kind, const DocumentProperties* summary,
                           const DocumentProperties* documentSummary, PackageEdits& edits, QString* error)
{
    OoxmlPackage pkg;
    QString why;
    if (!pkg.open(source, &why)) {
        *error = QStringLiteral("not a readable package (%1)").arg(why);
        return false;
    }
    if (kind == PackageKind::OfficeOpenXml)
        return planOfficeOpenXml(pkg, summary, documentSummary, edits, error);
    return planOpenDocument(pkg, summary, edits, error);
}

bool CheckPackageCopy(const QString& source, const QString& copy, PackageKind kind, const PackageEdits& edits,
                      QString* error)
{
    // The zip functions come from ZipLibrary; when it cannot provide them, its error is passed on
    // unchanged.
    const ZipFunctions* z = ZipLibrary(error);
    if (!z)
        return false;
    Archive a{*z}, b{*z};
    int code = 0;
    a.za = z->zip_open(QFile::encodeName(source).constData(), ZIP_RDONLY, &code);
    // Only the copy is opened with ZIP_CHECKCONS, so the new archive gets consistency checks that
    // the original does not.
    b.za = z->zip_open(QFile::encodeName(copy).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!a.za || !b.za) {
        *error = QStringLiteral("the new version does not open as a package");
        return false;
    }
    // Maps the copy's entry names to their indices by partKey, so name case and a leading slash do
    // not matter in the comparisons below.
    QHash<QString, zip_uint64_t> copied;
    const zip_int64_t n = z->zip_get_num_entries(b.za, 0);
    for (zip_int64_t i = 0; i < n; ++i)
        if (const char* name = z->zip_get_name(b.za, zip_uint64_t(i), ZIP_FL_ENC_RAW))
            copied.insert(partKey(QString::fromUtf8(name)), zip_uint64_t(i));
    // Parts with planned content: replaced ones are already keyed in partKey form, and added ones
    // are normalised here.
    QHash<QString, QByteArray> expected = edits.replaced;
    for (const auto& part : edits.added)
        expected.insert(partKey(part.first), part.second);
    const zip_int64_t m = z->zip_get_num_entries(a.za, 0);
    for (zip_int64_t i = 0; i < m; ++i) {
        zip_stat_t sa;
        if (z->zip_stat_index(a.za, zip_uint64_t(i), ZIP_FL_ENC_RAW, &sa) != 0) {
            *error = QStringLiteral("the document cannot be read");
            return false;
        }
        const QString key = partKey(QString::fromUtf8(sa.name));
        // Edited parts are skipped in this pass; their content is checked in the loop after it.
        if (expected.contains(key))
            continue;
        const auto it = copied.constFind(key);
        // A part listed as removed must be missing from the copy, and any other part must be
        // present; a mismatch either way fails.
        if (edits.removed.contains(key) != (it == copied.cend())) {
            *error = QStringLiteral("the part %1 was not copied as intended").arg(QString::fromUtf8(sa.name));
            return false;
        }
        zip_stat_t sb;
        // Unedited parts are compared by stored size and CRC only, without reading their bytes.
        if (it != copied.cend()
            && (z->zip_stat_index(b.za, *it, ZIP_FL_ENC_RAW, &sb) != 0 || sb.size != sa.size || sb.crc != sa.crc)) {
            *error = QStringLiteral("the part %1 differs in the new version").arg(QString::fromUtf8(sa.name));
            return false;
        }
    }
    for (auto e = expected.cbegin(); e != expected.cend(); ++e) {
        const auto it = copied.constFind(e.key());
        zip_stat_t sb;
        QByteArray bytes;
        // Each planned part must exist in the copy and decompress to exactly the planned bytes.
        if (it == copied.cend() || z->zip_stat_index(b.za, *it, 0, &sb) != 0 || !readEntry(*z, b.za, *it, sb.size, bytes)
            || bytes != e.value()) {
            *error = QStringLiteral("the new part %1 does not read back").arg(e.key());
            return false;
        }
    }
    if (kind == PackageKind::OpenDocument) {
        // "mimetype" stays the first entry, stored as it was (uncompressed in a proper package).
        zip_stat_t was, now;
        // Compares entry 0 of both archives by name and compression method only, not by content.
        if (z->zip_stat_index(a.za, 0, ZIP_FL_ENC_RAW, &was) != 0 || z->zip_stat_index(b.za, 0, ZIP_FL_ENC_RAW, &now) != 0
            || std::strcmp(was.name, now.name) != 0 || was.comp_method != now.comp_method) {
            *error = QStringLiteral("the new version does not begin with the mimetype as the original does");
            return false;
        }
    }
    return true;
}

}  // namespace tw
