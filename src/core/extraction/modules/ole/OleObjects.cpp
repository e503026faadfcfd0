// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The objects inside binary Office documents, found with libgsf in their compound-file
// structure. A module of its own so that libgsf, GObject and GIO are loaded with the first binary
// document, not at every start.
#include "extraction/FormatModule.h"

#include <QFile>
#include <QString>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>

#include <cstring>

namespace tw {

namespace {

// PowerPoint records: an 8-byte header (version and instance, type, length), then the body;
// a container's body is a run of records.
constexpr quint16 kDocumentContainer = 0x03E8;
constexpr quint16 kExObjList = 0x0409;
constexpr quint16 kExOleEmbedContainer = 0x0FCC;

struct RecordHeader {
    quint16 type = 0;
    quint32 length = 0;
};

bool readHeader(GsfInput* in, RecordHeader& h)
{
    const guint8* b = gsf_input_read(in, 8, nullptr);
    if (!b)
        return false;
    h.type = quint16(b[2] | (b[3] << 8));
    h.length = quint32(b[4]) | (quint32(b[5]) << 8) | (quint32(b[6]) << 16) | (quint32(b[7]) << 24);
    return true;
}

// Looks for an embedded object in the children of the container that ends at end, descending
// along path (the record types of the containers still to enter).
bool findInChildren(GsfInput* in, gsf_off_t end, const quint16* path, int depth)
{
    RecordHeader h;
    while (gsf_input_tell(in) + 8 <= end && readHeader(in, h)) {
        const gsf_off_t bodyEnd = gsf_input_tell(in) + gsf_off_t(h.length);
        if (bodyEnd > end)
            return false;  // damaged: a record past its container
        if (h.type == path[0]) {
            if (depth == 0 || findInChildren(in, bodyEnd, path + 1, depth - 1))
                return true;
        }
        if (gsf_input_seek(in, bodyEnd, G_SEEK_SET))
            return false;
    }
    return false;
}

bool powerPointHoldsEmbeddedObjects(GsfInfile* root)
{
    GsfInput* stream = gsf_infile_child_by_name(root, "PowerPoint Document");
    if (!stream)
        return false;
    static const quint16 path[] = {kDocumentContainer, kExObjList, kExOleEmbedContainer};
    const bool found = findInChildren(stream, gsf_input_size(stream), path, 2);
    g_object_unref(stream);
    return found;
}

bool holdsEmbeddedObjects(const QString& path)
{
    GError* error = nullptr;
    GsfInput* input = gsf_input_stdio_new(QFile::encodeName(path).constData(), &error);
    if (!input) {
        g_clear_error(&error);
        return false;
    }
    GsfInfile* root = gsf_infile_msole_new(input, &error);
    g_object_unref(input);
    if (!root) {
        g_clear_error(&error);
        return false;
    }
    bool found = false;
    // Word keeps each object in a storage of its own under "ObjectPool" (often there, empty).
    if (GsfInput* pool = gsf_infile_child_by_name(root, "ObjectPool")) {
        found = GSF_IS_INFILE(pool) && gsf_infile_num_children(GSF_INFILE(pool)) > 0;
        g_object_unref(pool);
    }
    // Excel names the storage of each object "MBD" and eight hex digits.
    for (int i = 0; !found && i < gsf_infile_num_children(root); ++i) {
        const char* name = gsf_infile_name_by_index(root, i);
        found = name && std::strncmp(name, "MBD", 3) == 0;
    }
    if (!found)
        found = powerPointHoldsEmbeddedObjects(root);
    g_object_unref(root);
    return found;
}

}  // namespace

}  // namespace tw

extern "C" TW_MODULE_EXPORT int tallywise_module_abi()
{
    return tw::kFormatModuleAbi;
}

// Callers have checked the compound file signature; anything unreadable gives false.
extern "C" TW_MODULE_EXPORT bool tallywise_holds_embedded_objects(const QString& path)
{
    return tw::holdsEmbeddedObjects(path);
}
