// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "OoxmlPackage.h"

#include "XmlMemory.h"
#include "extraction/ZipLibrary.h"

#include <QFile>
#include <cstring>

namespace tw {

// Owns the open archive handle and discards it on destruction; z refers to the loaded library's
// function table.
struct OoxmlPackage::Zip {
    const ZipFunctions& z;
    zip_t* archive = nullptr;
    explicit Zip(const ZipFunctions& functions) : z(functions) { }
    ~Zip()
    {
        if (archive)
            z.zip_discard(archive);
    }
};

// Drops the prefix up to the first colon, so "a:sp" gives "sp"; a name without a colon is returned
// whole.
const char* localName(const pugi::xml_node& n)
{
    const char* name = n.name();
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

OoxmlPackage::OoxmlPackage() = default;
OoxmlPackage::~OoxmlPackage() = default;

bool OoxmlPackage::isOpen() const { return m_zip && m_zip->archive; }

// This also resets the inflated-byte count, so kMaxTotalSize applies to each opened package on its
// own.
void OoxmlPackage::close()
{
    m_zip.reset();
    m_index.clear();
    m_relsCache.clear();
    m_data.clear();
    m_inflated = 0;
}

// Maps each lower-cased entry name, without its leading '/', to its entry index. Entries with no
// name are skipped, and when two names differ only in case the later entry wins. For example
// "/Word/Document.xml" becomes the key "word/document.xml".
static bool indexArchive(const ZipFunctions& z, zip_t* za, QHash<QString, qint64>& index)
{
    const zip_int64_t n = z.zip_get_num_entries(za, 0);
    if (n < 0)
        return false;
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* name = z.zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!name)
            continue;
        QString key = QString::fromUtf8(name);
        if (key.startsWith(QLatin1Char('/')))
            key.remove(0, 1);
        index.insert(key.toLower(), i);  // part names compare case-insensitively
    }
    return true;
}

bool OoxmlPackage::open(const QString& path, QString* error)
{
    // Closing first means a failed open leaves the package closed, not holding the previous
    // archive.
    close();
    if (!QFile::exists(path)) {
        if (error)
            *error = QStringLiteral("File not found: %1").arg(path);
        return false;
    }
    const ZipFunctions* z = ZipLibrary(error);
    if (!z)
        return false;
    int err = 0;
    zip_t* za = z->zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!za) {
        if (error) {
            zip_error_t ze;
            // libzip's error code is turned into its message, and the error structure is released
            // after use.
            z->zip_error_init_with_code(&ze, err);
            *error = QStringLiteral("Not a readable document package: %1").arg(QString::fromUtf8(z->zip_error_strerror(&ze)));
            z->zip_error_fini(&ze);
        }
        return false;
    }
    m_zip = std::make_unique<Zip>(*z);
    m_zip->archive = za;
    if (!indexArchive(*z, za, m_index)) {
        if (error)
            *error = QStringLiteral("Damaged document package");
        // An archive whose entries cannot be counted is discarded.
        close();
        return false;
    }
    return true;
}

bool OoxmlPackage::openData(const QByteArray& zipBytes, QString* error)
{
    close();
    const ZipFunctions* z = ZipLibrary(error);
    if (!z)
        return false;
    // The bytes are kept in m_data because the buffer source reads from them for as long as the
    // archive is open; the 0 flag leaves freeing to this object.
    m_data = zipBytes;
    zip_error_t ze;
    z->zip_error_init(&ze);
    zip_source_t* src = z->zip_source_buffer_create(m_data.constData(), zip_uint64_t(m_data.size()), 0, &ze);
    zip_t* za = src ? z->zip_open_from_source(src, ZIP_RDONLY, &ze) : nullptr;
    if (!za) {
        // The source is freed here only when opening failed; once the archive is open it owns the
        // source.
        if (src)
            z->zip_source_free(src);
        if (error)
            *error = QStringLiteral("Not a readable document package: %1").arg(QString::fromUtf8(z->zip_error_strerror(&ze)));
        z->zip_error_fini(&ze);
        return false;
    }
    z->zip_error_fini(&ze);
    m_zip = std::make_unique<Zip>(*z);
    m_zip->archive = za;
    indexArchive(*z, za, m_index);
    return true;
}

// Lists the names as stored in the archive, not the lower-cased keys, with any leading '/' removed
// and sorted.
QStringList OoxmlPackage::partNames() const
{
    QStringList names;
    if (!isOpen())
        return names;
    for (auto it = m_index.constBegin(); it != m_index.constEnd(); ++it) {
        const char* name = m_zip->z.zip_get_name(m_zip->archive, zip_uint64_t(it.value()), ZIP_FL_ENC_GUESS);
        if (name) {
            QString s = QString::fromUtf8(name);
            if (s.startsWith(QLatin1Char('/')))
                s.remove(0, 1);
            names << s;
        }
    }
    names.sort();
    return names;
}

// Lower-casing the name matches the index keys, so the lookup ignores case.
bool OoxmlPackage::hasPart(const QString& name) const { return m_index.contains(name.toLower()); }

namespace {

// The limit is shown in MB by shifting right 20 bits, so 1 << 26 shows as 64.
QString beyondLimitText(const QString& name, qint64 limit)
{
    return QStringLiteral("Part %1 inflates beyond the size limit of %2 MB").arg(name).arg(limit >> 20);
}

QString overBudgetText(const QString& name)
{
    return QStringLiteral("Part %1 needs more memory than a document may take (%2 MB)").arg(name).arg(kMaxXmlMemory >> 20);
}

} // namespace

// Where inflated bytes go: told the stated size first (-1 when the package states none).
struct OoxmlPackage::Sink {
    virtual ~Sink() = default;
    virtual bool reserve(qint64 stated) = 0;
    virtual bool append(const char* data, qint64 n) = 0;
    virtual qint64 size() const = 0;
};

// Finds the entry, checks the stated size against the per-part and per-package limits, lets the
// sink reserve, then reads in 64 KiB chunks and counts the bytes that actually come out.
bool OoxmlPackage::inflate(const QString& name, Sink& sink, QString* error) const
{
    const auto it = m_index.constFind(name.toLower());
    if (!isOpen() || it == m_index.constEnd()) {
        if (error)
            *error = QStringLiteral("Missing part %1").arg(name);
        return false;
    }
    zip_stat_t st;
    m_zip->z.zip_stat_init(&st);
    // The size stays -1 when the archive states none, and the sink then picks its own starting
    // size.
    qint64 stated = -1;
    if (m_zip->z.zip_stat_index(m_zip->archive, zip_uint64_t(*it), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
        // A part that says it is too large is refused before anything is inflated.
        if (st.size > zip_uint64_t(kMaxPartSize)) {
            if (error)
                *error = beyondLimitText(name, kMaxPartSize);
            return false;
        }
        // m_inflated adds up across every part read from this package, so many moderate parts can
        // still reach kMaxTotalSize.
        if (m_inflated + qint64(st.size) > kMaxTotalSize) {
            if (error)
                *error = beyondLimitText(name, kMaxTotalSize);
            return false;
        }
        stated = qint64(st.size);
    }
    if (!sink.reserve(stated)) {
        if (error)
            *error = overBudgetText(name);
        return false;
    }
    zip_file_t* zf = m_zip->z.zip_fopen_index(m_zip->archive, zip_uint64_t(*it), 0);
    if (!zf) {
        if (error)
            *error = QStringLiteral("Cannot read part %1: %2").arg(name, QString::fromUtf8(m_zip->z.zip_strerror(m_zip->archive)));
        return false;
    }
    // The stated size is not trusted: count what actually comes out.
    char buf[65536];
    bool ok = true;
    for (;;) {
        const zip_int64_t n = m_zip->z.zip_fread(zf, buf, sizeof buf);
        if (n < 0) {
            ok = false;
            if (error)
                *error = QStringLiteral("Damaged part %1: %2").arg(name, QString::fromUtf8(m_zip->z.zip_file_strerror(zf)));
            break;
        }
        if (n == 0)
            break;
        // The chunk is counted before the check, so a refused chunk still counts toward the
        // package total.
        m_inflated += n;
        // More data than the package states is damage (or a bomb): stop at once.
        if ((stated >= 0 && sink.size() + n > stated) || sink.size() + n > kMaxPartSize || m_inflated > kMaxTotalSize) {
            ok = false;
            if (error)
                *error = beyondLimitText(name, m_inflated > kMaxTotalSize ? kMaxTotalSize : kMaxPartSize);
            break;
        }
        if (!sink.append(buf, n)) {
            ok = false;
            if (error)
                *error = overBudgetText(name);
            break;
        }
    }
    // Once the entry is open it is closed on every path, success or failure.
    m_zip->z.zip_fclose(zf);
    return ok;
}

bool OoxmlPackage::readPart(const QString& name, QByteArray& out, QString* error) const
{
    struct ByteSink : Sink {
        QByteArray& out;
        explicit ByteSink(QByteArray& o) : out(o) { }
        bool reserve(qint64 stated) override
        {
            // Nothing is reserved for a stated size of 0 or an unknown size of -1.
            if (stated > 0)
                out.reserve(qsizetype(stated));
            return true;
        }
        bool append(const char* data, qint64 n) override
        {
            out.append(data, qsizetype(n));
            return true;
        }
        qint64 size() const override { return out.size(); }
    } sink(out);
    out.clear();
    if (inflate(name, sink, error))
        return true;
    // On failure the partial bytes are cleared, so out is empty.
    out.clear();
    return false;
}

bool OoxmlPackage::loadXml(const QString& name, pugi::xml_document& doc, QString* error) const
{
    // The part is inflated straight into a buffer of the XML allocator, which the document
    // then parses in place and owns: no second copy, and the bytes count against the budget.
    struct XmlSink : Sink {
        char* data = nullptr;
        qint64 used = 0;
        qint64 capacity = 0;
        ~XmlSink() override { FreeXmlBuffer(data); }
        // Makes a new buffer of at least one byte, copies the used bytes into it and frees the old
        // one. If allocation fails, the old buffer is kept and false reports the memory budget as
        // spent.
        bool grow(qint64 want)
        {
            char* bigger = static_cast<char*>(AllocateXmlBuffer(size_t(qMax<qint64>(want, 1))));
            if (!bigger)
                return false;
            if (used)
                std::memcpy(bigger, data, size_t(used));
            FreeXmlBuffer(data);
            data = bigger;
            capacity = want;
            return true;
        }
        // An unknown size starts at 64 KiB.
        bool reserve(qint64 stated) override { return grow(stated >= 0 ? stated : qint64(1) << 16); }
        bool append(const char* bytes, qint64 n) override
        {
            // Capacity at least doubles; with 65536 used and a chunk of 1000 bytes, the buffer
            // grows to 131072.
            if (used + n > capacity && !grow(qMax(used + n, capacity * 2)))
                return false;
            std::memcpy(data + used, bytes, size_t(n));
            used += n;
            return true;
        }
        qint64 size() const override { return used; }
    } sink;
    if (!inflate(name, sink, error))
        return false;
    char* data = sink.data;
    sink.data = nullptr;  // the document owns it from here, whatever the parse gives
    const pugi::xml_parse_result r =
        doc.load_buffer_inplace_own(data, size_t(sink.used), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!r) {
        if (error) {
            *error = r.status == pugi::status_out_of_memory
                ? overBudgetText(name)
                : QStringLiteral("Damaged XML in %1: %2").arg(name, QString::fromUtf8(r.description()));
        }
        // The partly built tree is dropped, so a failed load leaves doc empty.
        doc.reset();
        return false;
    }
    return true;
}

// The rels part sits in a "_rels" folder beside the part: "word/document.xml" gives
// "word/_rels/document.xml.rels", and "a.xml" gives "_rels/a.xml.rels".
QString OoxmlPackage::relsPartOf(const QString& partName)
{
    const qsizetype slash = partName.lastIndexOf(QLatin1Char('/'));
    const QString dir = slash < 0 ? QString() : partName.left(slash + 1);
    const QString file = partName.mid(slash + 1);
    return dir + QStringLiteral("_rels/") + file + QStringLiteral(".rels");
}

// A target with a leading '/' starts at the package root; any other target starts in the source
// part's folder. ".." removes a folder but never climbs above the root, and "." is dropped. For
// example, "ppt/slides/slide1.xml" with "../media/image1.png" gives "ppt/media/image1.png", with
// no leading slash and case kept.
QString OoxmlPackage::resolveTarget(const QString& sourcePart, const QString& target)
{
    QString t = target;
    QStringList parts;
    if (t.startsWith(QLatin1Char('/'))) {
        t.remove(0, 1);
    } else {
        const qsizetype slash = sourcePart.lastIndexOf(QLatin1Char('/'));
        if (slash >= 0)
            parts = sourcePart.left(slash).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    }
    for (const QString& seg : t.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (seg == QLatin1String("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
        }
        else if (seg != QLatin1String("."))
            parts << seg;
    }
    return parts.join(QLatin1Char('/'));
}

QVector<OoxmlPackage::Relationship> OoxmlPackage::relationships(const QString& partName) const
{
    // The cache is keyed by the part name as given, which is case-sensitive. Empty results are
    // cached too, so a part without relationships is looked up only once.
    const auto cached = m_relsCache.constFind(partName);
    if (cached != m_relsCache.constEnd())
        return *cached;
    QVector<Relationship> rels;
    pugi::xml_document doc;
    // An empty part name stands for the package itself, whose relationships are in "_rels/.rels".
    const QString relsName = partName.isEmpty() ? QStringLiteral("_rels/.rels") : relsPartOf(partName);
    if (hasPart(relsName) && loadXml(relsName, doc)) {
        for (pugi::xml_node r : doc.document_element().children()) {
            if (std::strcmp(localName(r), "Relationship") != 0)
                continue;
            Relationship rel;
            rel.id = xmlAttr(r, "Id");
            rel.type = xmlAttr(r, "Type");
            rel.external = QString::fromUtf8(r.attribute("TargetMode").value()) == QLatin1String("External");
            const QString target = xmlAttr(r, "Target");
            // External targets are kept as written; only internal ones are resolved to part names.
            rel.target = rel.external ? target : resolveTarget(partName, target);
            rels.push_back(rel);
        }
    }
    m_relsCache.insert(partName, rels);
    return rels;
}

// Gives the first relationship whose type ends with the suffix, or an empty Relationship when none
// does.
OoxmlPackage::Relationship OoxmlPackage::relationshipOfType(const QString& partName, const QString& typeSuffix) const
{
    for (const Relationship& r : relationships(partName)) {
        if (r.type.endsWith(typeSuffix))
            return r;
    }
    return {};
}

OoxmlPackage::Relationship OoxmlPackage::relationshipById(const QString& partName, const QString& id) const
{
    for (const Relationship& r : relationships(partName)) {
        if (r.id == id)
            return r;
    }
    return {};
}

QString OoxmlPackage::mainPart() const
{
    // The main part is the target of the package-level relationship whose type ends in
    // "/officeDocument"; it is empty when there is no such relationship.
    return relationshipOfType(QString(), QStringLiteral("/officeDocument")).target;
}

} // namespace tw
