// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Embedded objects found in binary Office documents by their compound-file structure, on
// files built here; damaged record lengths end the search without a hang.
#include "extraction/office/CompoundFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-output.h>

namespace {

using Entries = QVector<QPair<QByteArray, QByteArray>>;

// Builds one record of the binary PowerPoint stream: an 8-byte header then the body. Byte 0 takes
// the version, byte 1 stays zero, bytes 2–3 hold the type low byte first, and bytes 4–7 hold the
// body length low byte first. For example, record(0x0FC3, 12 zero bytes, 1) gives 01 00 C3 0F 0C
// 00 00 00 followed by the 12 bytes, 20 bytes in all. In the rows below, records that hold other
// records keep the default 0xF, and leaf records pass their own version.
QByteArray record(quint16 type, const QByteArray& body, quint16 version = 0xF)
{
    // Zero-filled so that byte 1, which is never written, reads as zero.
    QByteArray h(8, '\0');
    h[0] = char(version);
    h[2] = char(type & 0xFF);
    h[3] = char(type >> 8);
    // The length counts only the body, never the 8 header bytes, so a parent's length is the sum
    // of its children's full sizes.
    const quint32 n = quint32(body.size());
    for (int i = 0; i < 4; ++i)
        h[4 + i] = char((n >> (8 * i)) & 0xFF);
    return h + body;
}

// A compound file: each entry "a/b/c" is a stream with those bytes; a trailing "/" makes a
// storage with nothing in it.
bool writeCompound(const QString& path, const Entries& entries)
{
    // Writes a compound file at path from the entries, in order, and returns false if the stdio
    // output cannot be created or the root fails to close.
    GError* error = nullptr;
    GsfOutput* out = gsf_output_stdio_new(QFile::encodeName(path).constData(), &error);
    if (!out)
        return false;
    GsfOutfile* root = gsf_outfile_msole_new(out);
    // From here the stdio output is reached only through root.
    g_object_unref(out);
    // Storages are created anew for every entry, so the entries in the rows never share a parent
    // storage.
    for (const auto& [name, bytes] : entries) {
        GsfOutfile* dir = root;
        // For example, "ObjectPool/_1234/Ole" splits into three names, and "ObjectPool/" splits
        // into "ObjectPool" and an empty name, which the next step drops.
        QList<QByteArray> parts = name.split('/');
        const bool storageOnly = name.endsWith('/');
        if (storageOnly)
            parts.removeLast();
        QList<GsfOutfile*> opened;
        // For a stream, every name but the last becomes a storage; for a storage-only entry, every
        // name does. "ObjectPool/_1234/Ole" opens two storages, "ObjectPool/" opens one, and
        // "WordDocument" opens none.
        for (int i = 0; i + 1 < parts.size() || (storageOnly && i < parts.size()); ++i) {
            // TRUE asks for a storage, and the FALSE below asks for a stream.
            GsfOutput* child = gsf_outfile_new_child(dir, parts.at(i).constData(), TRUE);
            dir = GSF_OUTFILE(child);
            opened << dir;
        }
        if (!storageOnly) {
            GsfOutput* stream = gsf_outfile_new_child(dir, parts.last().constData(), FALSE);
            // The stream is written, closed and released before any of its parent storages is
            // closed.
            gsf_output_write(stream, size_t(bytes.size()), reinterpret_cast<const guint8*>(bytes.constData()));
            gsf_output_close(stream);
            g_object_unref(stream);
        }
        // Storages close innermost first, so each child is closed before its parent.
        for (auto it = opened.rbegin(); it != opened.rend(); ++it) {
            gsf_output_close(GSF_OUTPUT(*it));
            g_object_unref(*it);
        }
    }
    // The root's close writes the whole file, so its result is the function's result.
    const bool ok = gsf_output_close(GSF_OUTPUT(root));
    g_object_unref(root);
    return ok;
}

} // namespace

// A data-driven test in which each row builds a compound file, checks that it is recognised as
// one, and compares whether embedded objects are found.
class TestCompoundObjects : public QObject {
    Q_OBJECT
private slots:
    void found_data();
    void found();
};

void TestCompoundObjects::found_data()
{
    QTest::addColumn<Entries>("entries");
    // The expected result of tw::HoldsEmbeddedObjects for the row.
    QTest::addColumn<bool>("objects");
    const QByteArray text("words");
    QTest::newRow("Word, no object pool") << Entries{{"WordDocument", text}} << false;
    // An ObjectPool storage with nothing inside does not count as an object; one holding an Ole
    // stream under a child storage does.
    QTest::newRow("Word, empty object pool") << Entries{{"WordDocument", text}, {"ObjectPool/", {}}} << false;
    QTest::newRow("Word, one object") << Entries{{"WordDocument", text}, {"ObjectPool/_1234/Ole", QByteArray(20, '\0')}} << true;
    QTest::newRow("Excel, no object") << Entries{{"Workbook", text}} << false;
    // In a workbook, the object is a top-level storage holding an Ole stream, with no ObjectPool
    // at all.
    QTest::newRow("Excel, one object") << Entries{{"Workbook", text}, {"MBD0012ABCD/Ole", QByteArray(20, '\0')}} << true;

    // embed is a 0x0FCC container around a 12-byte 0x0FC3 record (8 + 20 = 28 bytes). list is a
    // 0x0409 container holding a 16-byte 0x040A record and embed (8 + 44 = 52 bytes). slide is a
    // 0x03EE container of 40 bytes.
    const QByteArray embed = record(0x0FCC, record(0x0FC3, QByteArray(12, '\0'), 1));
    const QByteArray list = record(0x0409, record(0x040A, QByteArray(8, '\0'), 0) + embed);
    const QByteArray slide = record(0x03EE, record(0x03EF, QByteArray(24, '\0'), 2));
    // A slide record comes before the 0x03E8 container, so the search must step over top-level
    // records it does not want; inside the container, the list follows a 48-byte record.
    QTest::newRow("PowerPoint, embedded object")
        << Entries{{"PowerPoint Document", slide + record(0x03E8, record(0x03E9, QByteArray(40, '\0'), 1) + list)}} << true;
    // The same stream without the list must report no object.
    QTest::newRow("PowerPoint, no object list")
        << Entries{{"PowerPoint Document", slide + record(0x03E8, record(0x03E9, QByteArray(40, '\0'), 1))}} << false;
    // A macro project is stored in a record of the object-storage type, outside the object list.
    QTest::newRow("PowerPoint, macros only")
        << Entries{{"PowerPoint Document", record(0x1011, QByteArray(64, 'x'), 0) + record(0x03E8, {})}} << false;
    // The 0x03E8 container around list is 60 bytes, and its length field reads 52.
    QByteArray past = record(0x03E8, list);
    // Setting bytes 4 and 5 makes the length field 0xFFFF, that is 65535, against the 52 body
    // bytes the 60-byte stream holds.
    past[4] = char(0xFF);  // the container claims far more bytes than the stream has
    past[5] = char(0xFF);
    QTest::newRow("PowerPoint, length past the end") << Entries{{"PowerPoint Document", past}} << false;
    QByteArray inner = record(0x03E8, list);
    // Byte 12 is the low byte of the list's own length field; it changes from 44 to 127, while its
    // container leaves room for only 44.
    inner[8 + 4] = char(0x7F);  // the list claims more than its container
    QTest::newRow("PowerPoint, child past its container") << Entries{{"PowerPoint Document", inner}} << false;
    // Three bytes are the start of a 0x03E8 container header, short of the 8 bytes a header needs.
    QTest::newRow("PowerPoint, cut header") << Entries{{"PowerPoint Document", QByteArray("\x0f\x00\xe8", 3)}} << false;
}

// Each row writes file.bin in a fresh temporary directory, which is removed when the function
// returns.
void TestCompoundObjects::found()
{
    QFETCH(Entries, entries);
    QFETCH(bool, objects);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file.bin"));
    QVERIFY(writeCompound(path, entries));
    QVERIFY(tw::IsCompoundFile(path));
    QCOMPARE(tw::HoldsEmbeddedObjects(path), objects);
}

QTEST_GUILESS_MAIN(TestCompoundObjects)
#include "tst_compoundobjects.moc"
