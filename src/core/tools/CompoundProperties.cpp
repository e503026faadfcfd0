// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// libgsf first: its GLib headers must not meet Qt's keyword macros.
#include <gsf/gsf-doc-meta-data.h>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-meta-names.h>
#include <gsf/gsf-msole-utils.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include "CompoundProperties.h"
#include "extraction/FormatModule.h"

#include <QByteArray>
#include <QFile>
#include <QVector>

#include <cstring>
#include <memory>
#include <mutex>

namespace tw {

namespace {

// libgsf fills some tables on first use without a lock: one document at a time.
std::mutex& gsfLock()
{
    // Every entry point holds this mutex for all of its work. The first call also runs gsf_init
    // exactly once through call_once, even when threads race.
    static std::mutex m;
    static std::once_flag init;
    std::call_once(init, [] { gsf_init(); });
    return m;
}

// Drops one GObject reference and ignores null, so a GsfPtr can hold the result of a failed libgsf
// call.
struct Unref {
    void operator()(gpointer p) const
    {
        if (p)
            g_object_unref(p);
    }
};
template <class T> using GsfPtr = std::unique_ptr<T, Unref>;

// Root streams whose names begin with byte 5 are OLE property sets; these are the two that this
// file writes.
const char kSummaryStream[] = "\005SummaryInformation";
const char kDocumentSummaryStream[] = "\005DocumentSummaryInformation";
// Strings of the new sets are stored as UTF-16 (the code page for Unicode), so every
// character survives.
constexpr int kUnicodeCodePage = 1200;

// Takes ownership of err: it returns the message and frees the error. With no error it returns
// fallback.
QString takeError(GError* err, const QString& fallback)
{
    if (!err)
        return fallback;
    const QString why = QString::fromUtf8(err->message);
    g_error_free(err);
    return why;
}

// Every name starting with byte 5 counts, including property sets other than the two written here;
// a null name does not.
bool isPropertySetName(const char* name)
{
    return name && name[0] == '\005';
}

// A plain stream reports a negative child count, so only entries that can hold children count as
// storages.
bool isStorage(GsfInput* child)
{
    return GSF_IS_INFILE(child) && gsf_infile_num_children(GSF_INFILE(child)) >= 0;
}

// input belongs to the caller and must outlive the returned root, which the caller wraps in a
// GsfPtr. On failure, error names the cause and null is returned.
GsfInfile* openCompound(const QString& path, GsfPtr<GsfInput>& input, QString* error)
{
    GError* err = nullptr;
    input.reset(gsf_input_stdio_new(QFile::encodeName(path).constData(), &err));
    if (!input) {
        *error = takeError(err, QStringLiteral("cannot be opened"));
        return nullptr;
    }
    GsfInfile* root = gsf_infile_msole_new(input.get(), &err);
    if (!root)
        *error = QStringLiteral("not a readable compound document (%1)")
                     .arg(takeError(err, QStringLiteral("unknown structure")));
    return root;
}

struct Property {
    const char* name;
    QString value;
};

// Author fills both the creator and the last-saved-by property, the template is always written
// empty, and the generator comes from metadataApplicationName.
QVector<Property> summaryProperties(const DocumentProperties& p)
{
    return {{GSF_META_NAME_TITLE, p.Title},          {GSF_META_NAME_SUBJECT, p.Subject},
            {GSF_META_NAME_CREATOR, p.Author},       {GSF_META_NAME_KEYWORDS, p.Keywords},
            {GSF_META_NAME_DESCRIPTION, p.Comments}, {GSF_META_NAME_TEMPLATE, QString()},
            {GSF_META_NAME_LAST_SAVED_BY, p.Author}, {GSF_META_NAME_GENERATOR, metadataApplicationName()}};
}

QVector<Property> documentSummaryProperties(const DocumentProperties& p)
{
    return {
        {GSF_META_NAME_CATEGORY, p.Category}, {GSF_META_NAME_MANAGER, p.Manager}, {GSF_META_NAME_COMPANY, p.Company}};
}

bool writeSet(GsfOutfile* root, const char* streamName, const QVector<Property>& properties, bool documentSummary)
{
    // The code page goes in before the strings. gsf_doc_meta_data_insert takes ownership of the
    // duplicated name and the GValue, so both are allocated fresh for each property.
    GsfPtr<GsfDocMetaData> meta(gsf_doc_meta_data_new());
    auto* codePage = g_new0(GValue, 1);
    g_value_init(codePage, G_TYPE_INT);
    g_value_set_int(codePage, kUnicodeCodePage);
    gsf_doc_meta_data_insert(meta.get(), g_strdup(GSF_META_NAME_CODEPAGE), codePage);
    for (const Property& p : properties) {
        auto* value = g_new0(GValue, 1);
        g_value_init(value, G_TYPE_STRING);
        // g_value_set_string copies the text, so the temporary UTF-8 buffer may end with this
        // statement.
        g_value_set_string(value, p.value.toUtf8().constData());
        gsf_doc_meta_data_insert(meta.get(), g_strdup(p.name), value);
    }
    GsfPtr<GsfOutput> stream(gsf_outfile_new_child(root, streamName, FALSE));
    if (!stream)
        return false;
    // documentSummary selects the document summary layout instead of the summary one. The stream
    // is closed even when writing failed, and both steps must succeed.
    const bool written = gsf_doc_meta_data_write_to_msole(meta.get(), stream.get(), documentSummary);
    return gsf_output_close(stream.get()) && written;
}

// Copies every child of from into to; at the root the property sets are left out.
bool copyStorage(GsfInfile* from, GsfOutfile* to, bool root, QString* error)
{
    // Each storage's class id is carried over when it has one, and compareStorage checks it later.
    guint8 clsid[16];
    if (gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(from), clsid))
        gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(to), clsid);
    const int count = gsf_infile_num_children(from);
    for (int i = 0; i < count; ++i) {
        const char* name = gsf_infile_name_by_index(from, i);
        // Property sets are dropped only at the root, where new ones replace them. Nested storages
        // are copied whole, with root false.
        if (root && isPropertySetName(name))
            continue;
        GsfPtr<GsfInput> child(gsf_infile_child_by_index(from, i));
        if (!child || !name) {
            *error = QStringLiteral("entry %1 of the document cannot be read").arg(i);
            return false;
        }
        const bool storage = isStorage(child.get());
        GsfPtr<GsfOutput> out(gsf_outfile_new_child(to, name, storage));
        if (!out) {
            *error = QStringLiteral("\"%1\" cannot be written").arg(QString::fromUtf8(name));
            return false;
        }
        const bool copied = storage ? copyStorage(GSF_INFILE(child.get()), GSF_OUTFILE(out.get()), false, error)
                                    : gsf_input_copy(child.get(), out.get());
        const bool closed = gsf_output_close(out.get());
        if (!copied || !closed) {
            // A message from a nested call, naming the deeper failure, is kept. This depends on
            // error being empty when the top-level call starts.
            if (error->isEmpty())
                *error = QStringLiteral("the stream \"%1\" cannot be copied (the document may be damaged)")
                             .arg(QString::fromUtf8(name));
            return false;
        }
    }
    return true;
}

// Compares sizes first, then contents in chunks of at most 65536 bytes; a 150000-byte stream is
// read as 65536, 65536 and 18928. Any failed read counts as a difference.
bool sameBytes(GsfInput* a, GsfInput* b)
{
    gsf_off_t left = gsf_input_size(a);
    if (left != gsf_input_size(b))
        return false;
    QByteArray chunk;
    while (left > 0) {
        const size_t n = size_t(std::min<gsf_off_t>(left, 1 << 16));
        const guint8* pa = gsf_input_read(a, n, nullptr);
        if (!pa)
            return false;
        chunk = QByteArray(reinterpret_cast<const char*>(pa), qsizetype(n));
        const guint8* pb = gsf_input_read(b, n, nullptr);
        if (!pb || std::memcmp(chunk.constData(), pb, n) != 0)
            return false;
        left -= gsf_off_t(n);
    }
    return true;
}

// Each entry of from, except root property sets, must exist in copy under the same name, be of the
// same kind and hold the same bytes, checked recursively. Both sides must carry the same class id,
// or neither may have one.
bool compareStorage(GsfInfile* from, GsfInfile* copy, bool root, QString* error)
{
    guint8 a[16], b[16];
    const bool hasA = gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(from), a);
    const bool hasB = gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(copy), b);
    if (hasA != hasB || (hasA && std::memcmp(a, b, 16) != 0)) {
        *error = QStringLiteral("a class id was not kept");
        return false;
    }
    int kept = 0;
    const int count = gsf_infile_num_children(from);
    for (int i = 0; i < count; ++i) {
        const char* name = gsf_infile_name_by_index(from, i);
        if (root && isPropertySetName(name))
            continue;
        ++kept;
        GsfPtr<GsfInput> original(gsf_infile_child_by_index(from, i));
        GsfPtr<GsfInput> copied(name ? gsf_infile_child_by_name(copy, name) : nullptr);
        if (!original || !copied || isStorage(original.get()) != isStorage(copied.get())) {
            *error = QStringLiteral("\"%1\" is missing in the new version").arg(QString::fromUtf8(name));
            return false;
        }
        if (isStorage(original.get())) {
            if (!compareStorage(GSF_INFILE(original.get()), GSF_INFILE(copied.get()), false, error))
                return false;
        } else if (!sameBytes(original.get(), copied.get())) {
            *error = QStringLiteral("the stream \"%1\" differs in the new version").arg(QString::fromUtf8(name));
            return false;
        }
    }
    // Once every original has been found by name, equal counts mean copy holds no added entries.
    // Root property sets are left out of this count.
    int others = 0;
    for (int i = 0; i < gsf_infile_num_children(copy); ++i)
        others += root && isPropertySetName(gsf_infile_name_by_index(copy, i)) ? 0 : 1;
    if (others != kept) {
        *error = QStringLiteral("the new version holds other streams than the original");
        return false;
    }
    return true;
}

bool setReadsBack(GsfInfile* root, const char* streamName, const QVector<Property>& properties, QString* error)
{
    GsfPtr<GsfInput> stream(gsf_infile_child_by_name(root, streamName));
    GsfPtr<GsfDocMetaData> meta(gsf_doc_meta_data_new());
    if (!stream) {
        *error = QStringLiteral("the new property set is missing");
        return false;
    }
    if (GError* err = gsf_doc_meta_data_read_from_msole(meta.get(), stream.get())) {
        *error = QStringLiteral("the new property set cannot be read (%1)").arg(takeError(err, QString()));
        return false;
    }
    // The set must hold exactly the written properties plus the code page; for the summary that is
    // 8 + 1 = 9.
    if (gsf_doc_meta_data_size(meta.get()) != size_t(properties.size()) + 1) {  // and the code page
        *error = QStringLiteral("the new property set holds other properties");
        return false;
    }
    for (const Property& p : properties) {
        GsfDocProp* prop = gsf_doc_meta_data_lookup(meta.get(), p.name);
        const GValue* value = prop ? gsf_doc_prop_get_val(prop) : nullptr;
        // Each property must read back as a string equal to the text written, so any change in the
        // round trip fails here.
        if (!value || !G_VALUE_HOLDS_STRING(value) || QString::fromUtf8(g_value_get_string(value)) != p.value) {
            *error = QStringLiteral("a new property reads back differently");
            return false;
        }
    }
    return true;
}

// Holds the libgsf lock throughout. It opens source, creates target, copies every entry except the
// root property sets, then writes only the sets whose member in sets is non-null. The first
// failure's message is kept in why and passed to error only at the end.
bool writeCompoundCopy(const QString& source, const QString& target, const CompoundSets& sets, QString* error)
{
    const std::lock_guard<std::mutex> lock(gsfLock());
    QString why;
    GsfPtr<GsfInput> input;
    GsfPtr<GsfInfile> root(openCompound(source, input, &why));
    if (!root) {
        *error = why;
        return false;
    }
    GError* err = nullptr;
    GsfPtr<GsfOutput> sink(gsf_output_stdio_new(QFile::encodeName(target).constData(), &err));
    if (!sink) {
        *error = takeError(err, QStringLiteral("the new version cannot be written"));
        return false;
    }
    GsfPtr<GsfOutfile> out(gsf_outfile_msole_new(sink.get()));
    // why is still empty at this point, which copyStorage's rule of keeping a deeper message
    // depends on.
    bool ok = copyStorage(root.get(), out.get(), true, &why);
    if (ok && sets.summary && !writeSet(out.get(), kSummaryStream, summaryProperties(*sets.summary), false)) {
        why = QStringLiteral("the summary property set cannot be written");
        ok = false;
    }
    if (ok && sets.documentSummary
        && !writeSet(out.get(), kDocumentSummaryStream, documentSummaryProperties(*sets.documentSummary), true)) {
        why = QStringLiteral("the document summary property set cannot be written");
        ok = false;
    }
    // Closing the compound file writes it out and closes the sink with it.
    const bool closed = gsf_output_close(GSF_OUTPUT(out.get()));
    // The sink is closed here only if closing the compound output has not already closed it.
    const bool sinkClosed = gsf_output_is_closed(sink.get()) || gsf_output_close(sink.get());
    if (ok && !(closed && sinkClosed)) {
        // The sink's own error, when it has one, gives the reason for a failed close.
        const GError* e = gsf_output_error(sink.get());
        why = e ? QString::fromUtf8(e->message) : QStringLiteral("the new version cannot be written");
        ok = false;
    }
    if (!ok)
        *error = why;
    return ok;
}

// Reopens the original and the new file under the lock and requires every entry other than a
// property set to match. It then requires exactly as many root property sets as sets asks for,
// each reading back the values written.
bool checkCompoundCopy(const QString& source, const QString& copy, const CompoundSets& sets, QString* error)
{
    const std::lock_guard<std::mutex> lock(gsfLock());
    GsfPtr<GsfInput> inputA, inputB;
    GsfPtr<GsfInfile> a(openCompound(source, inputA, error));
    if (!a)
        return false;
    QString why;
    GsfPtr<GsfInfile> b(openCompound(copy, inputB, &why));
    if (!b) {
        *error = QStringLiteral("the new version does not open: %1").arg(why);
        return false;
    }
    if (!compareStorage(a.get(), b.get(), true, error))
        return false;
    int found = 0;
    for (int i = 0; i < gsf_infile_num_children(b.get()); ++i)
        found += isPropertySetName(gsf_infile_name_by_index(b.get(), i)) ? 1 : 0;
    // With both members of sets present, the copy must hold exactly two property sets at its root;
    // one carried over from the original would raise the count.
    if (found != (sets.summary ? 1 : 0) + (sets.documentSummary ? 1 : 0)) {
        *error = QStringLiteral("the new version holds other property sets");
        return false;
    }
    if (sets.summary && !setReadsBack(b.get(), kSummaryStream, summaryProperties(*sets.summary), error))
        return false;
    return !sets.documentSummary
        || setReadsBack(b.get(), kDocumentSummaryStream, documentSummaryProperties(*sets.documentSummary), error);
}

}  // namespace

}  // namespace tw

// The entry points of the module tallywise-ole (this file is built into it, not into the core:
// libgsf, GObject and GIO load with the first compound document, see CompoundPropertiesCalls).
extern "C" TW_MODULE_EXPORT bool tallywise_write_compound_copy(const QString& source, const QString& target,
                                                                const tw::CompoundSets& sets, QString* error)
{
    // Exported with C linkage, so the symbol name is unmangled; it only forwards to
    // writeCompoundCopy.
    return tw::writeCompoundCopy(source, target, sets, error);
}

extern "C" TW_MODULE_EXPORT bool tallywise_check_compound_copy(const QString& source, const QString& copy,
                                                                const tw::CompoundSets& sets, QString* error)
{
    // Forwards to checkCompoundCopy in the same way.
    return tw::checkCompoundCopy(source, copy, sets, error);
}
