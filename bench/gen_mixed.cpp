// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a reproducible folder of small documents in mixed formats for the batch benchmarks:
// text in UTF-16, UTF-8 and Latin-1, HTML, XML, PDF (one page, Helvetica), Word (.docx with
// stored statistics), OpenDocument (.odt) and spreadsheets (.xlsx). Usage: tw-gen-mixed FOLDER COUNT [SEED]
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <zip.h>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

// 27 words, three of them with non-ASCII letters written as UTF-8 in the source. All three fit in
// Latin-1, so the Latin-1 .ini files and the PDF keep them.
const char* const kWords[] = {"the", "report", "counts", "words", "and", "sentences", "of", "every", "document",
                              "price", "rate", "page", "line", "Invoice", "translation", "client", "text", "file",
                              "number", "total", "naïve", "café", "Größe", "data", "folder", "batch", "thread"};

// bounded(10) yields 0..9, so a sentence has 3 to 12 vocabulary words. One draw in five appends a
// number below 10000. The sentence ends with '?' only when bounded(6) returns 0, otherwise with
// '.'.
QString sentence(QRandomGenerator& rng)
{
    QStringList w;
    const int n = 3 + int(rng.bounded(10));
    for (int i = 0; i < n; ++i)
        w << QString::fromUtf8(kWords[rng.bounded(int(sizeof kWords / sizeof *kWords))]);
    if (rng.bounded(5) == 0)
        w << QString::number(rng.bounded(10000));
    // Every vocabulary word is non-empty, so the first word always has a first character to
    // capitalise.
    w[0][0] = w[0][0].toUpper();
    return w.join(QLatin1Char(' ')) + QLatin1Char(rng.bounded(6) ? '.' : '?');
}

// Builds 1 to 6 paragraphs. The inner loop counts k down from bounded(5) to 0 inclusive, so each
// paragraph has 1 to 5 sentences joined by spaces.
QStringList paragraphs(QRandomGenerator& rng)
{
    QStringList p;
    const int n = 1 + int(rng.bounded(6));
    for (int i = 0; i < n; ++i) {
        QStringList s;
        for (int k = int(rng.bounded(5)); k >= 0; --k)
            s << sentence(rng);
        p << s.join(QLatin1Char(' '));
    }
    return p;
}

// Succeeds only if the file opens for writing and every byte is written; the QFile closes when it
// goes out of scope.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Creates or truncates the archive and adds the parts in the order given. On the first failing
// part it discards the archive unwritten and returns false. Success is decided by zip_close, which
// is when libzip writes the data.
bool writeZip(const QString& path, const std::vector<std::pair<const char*, QByteArray>>& parts)
{
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z)
        return false;
    for (const auto& part : parts) {
        // With freep 0 libzip neither copies nor frees the buffer. Each part's QByteArray must
        // therefore stay alive until zip_close, which holds here because parts is borrowed for the
        // whole call.
        zip_source_t* src = zip_source_buffer(z, part.second.constData(), zip_uint64_t(part.second.size()), 0);
        const zip_int64_t index = src ? zip_file_add(z, part.first, src, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            zip_source_free(src);
            zip_discard(z);
            return false;
        }
        // OpenDocument wants its mimetype first and stored.
        if (qstrcmp(part.first, "mimetype") == 0)
            zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    // The archive is only written here, so a write error shows up as zip_close failing.
    return zip_close(z) == 0;
}

// Escapes markup characters with Qt's HTML escaping, then encodes as UTF-8, for every XML or HTML
// body written below.
QByteArray escaped(const QString& s) { return s.toHtmlEscaped().toUtf8(); }

// Writes one w:p per paragraph and stores statistics in docProps/app.xml computed here. Words
// counts space-separated tokens, so "Price rate 42." gives 3. Characters is the paragraph's length
// in UTF-16 units including spaces, and the same figure is written as CharactersWithSpaces. Lines
// and Paragraphs are both the paragraph count.
bool writeDocx(const QString& path, const QStringList& paras)
{
    QByteArray body;
    int words = 0, chars = 0;
    for (const QString& p : paras) {
        body += "<w:p><w:r><w:t xml:space=\"preserve\">" + escaped(p) + "</w:t></w:r></w:p>";
        words += int(p.split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
        chars += int(p.size());
    }
    const QByteArray ns = "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"";
    // The content types declare document.xml and app.xml, and the package relationships link rId1
    // to the document and rId2 to the extended properties.
    return writeZip(
        path,
        {{"[Content_Types].xml",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
          "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
          "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
          "ContentType=\"application/xml\"/><Override PartName=\"/word/document.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
          "<Override PartName=\"/docProps/app.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/></Types>"},
         {"_rels/.rels",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
          "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
          "Target=\"word/document.xml\"/><Relationship Id=\"rId2\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties\" "
          "Target=\"docProps/app.xml\"/></Relationships>"},
         {"word/document.xml",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document " + ns + "><w:body>" + body + "</w:body></w:document>"},
         {"docProps/app.xml",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Properties "
          "xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\"><Pages>1</Pages><Words>"
              + QByteArray::number(words) + "</Words><Characters>" + QByteArray::number(chars)
              + "</Characters><CharactersWithSpaces>" + QByteArray::number(chars) + "</CharactersWithSpaces><Lines>"
              + QByteArray::number(paras.size()) + "</Lines><Paragraphs>" + QByteArray::number(paras.size())
              + "</Paragraphs></Properties>"}});
}

// Writes one text:p per paragraph. mimetype is listed first because writeZip adds parts in list
// order and stores only that entry uncompressed.
bool writeOdt(const QString& path, const QStringList& paras)
{
    QByteArray body;
    for (const QString& p : paras)
        body += "<text:p>" + escaped(p) + "</text:p>";
    return writeZip(
        path,
        {{"mimetype", "application/vnd.oasis.opendocument.text"},
         {"META-INF/manifest.xml",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><manifest:manifest "
          "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
          "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>"
          "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/></manifest:manifest>"},
         {"content.xml",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content "
          "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
          "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.2\"><office:body>"
          "<office:text>" + body + "</office:text></office:body></office:document-content>"}});
}

// One row per paragraph. Column A holds the text as an inline string, so no shared-strings part is
// needed. Column B holds r*7, so rows 1, 2, 3 get 0, 7, 14.
bool writeXlsx(const QString& path, const QStringList& paras)
{
    QByteArray rows;
    for (int r = 0; r < paras.size(); ++r) {
        const QByteArray ref = "A" + QByteArray::number(r + 1);
        rows += "<row r=\"" + QByteArray::number(r + 1) + "\"><c r=\"" + ref + "\" t=\"inlineStr\"><is><t>"
            + escaped(paras.at(r)) + "</t></is></c><c r=\"B" + QByteArray::number(r + 1) + "\"><v>"
            + QByteArray::number(r * 7) + "</v></c></row>";
    }
    const QByteArray main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // The package relationship points to the workbook, and the workbook's own rId1 points to
    // sheet1, which carries the rows.
    return writeZip(
        path,
        {{"[Content_Types].xml",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
          "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
          "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default Extension=\"xml\" "
          "ContentType=\"application/xml\"/><Override PartName=\"/xl/workbook.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
          "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>"},
         {"_rels/.rels",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
          "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
          "Type=\"" + rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
         {"xl/workbook.xml",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel
              + "\"><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
         {"xl/_rels/workbook.xml.rels",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
          "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
          "Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
         {"xl/worksheets/sheet1.xml",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"" + main + "\"><sheetData>" + rows
              + "</sheetData></worksheet>"}});
}

// One page, one line of Helvetica per paragraph (Latin-1 text; the PDF string escapes).
QByteArray pdf(const QStringList& paras)
{
    // Opens a text block with font F1 at 10 pt, starting at (40, 800) with 12 pt leading. Each
    // paragraph is then shown with Tj and followed by T* to move down one line.
    QByteArray content = "BT /F1 10 Tf 40 800 Td 12 TL\n";
    for (const QString& p : paras) {
        QByteArray line = p.toLatin1();
        // Backslashes are doubled before the parentheses are escaped, so the backslashes added for
        // parentheses are not doubled again.
        line.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)");
        content += "(" + line + ") Tj T*\n";
    }
    content += "ET\n";
    // Object numbers come from array position (1 to 5), so the references such as 2 0 R and 5 0 R
    // depend on this order. /Length is the exact byte size of the content stream.
    const QByteArray objects[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    };
    QByteArray out = "%PDF-1.4\n";
    QList<int> offsets;
    // Records each object's byte offset just before its "N 0 obj" header, as the cross-reference
    // table needs.
    for (int i = 0; i < 5; ++i) {
        offsets << int(out.size());
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const int xref = int(out.size());
    // Six entries: the free head for object 0, then one 20-byte line per object, made of a
    // 10-digit offset, generation 00000 and n.
    out += "xref\n0 6\n0000000000 65535 f \n";
    for (int o : offsets)
        out += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    // /Size 6 matches the table's entries, and startxref gives the byte offset where "xref"
    // begins.
    out += "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FOLDER COUNT [SEED]\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // A count that does not parse becomes 0, and no files are written.
    const int count = QByteArray(argv[2]).toInt();
    // The seed defaults to 42. Every random draw comes from this one generator in a fixed order,
    // so the same seed and count rebuild the same files.
    QRandomGenerator rng(argc > 3 ? QByteArray(argv[3]).toUInt() : 42u);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    const QDir d(folder);
    for (int i = 0; i < count; ++i) {
        const QStringList paras = paragraphs(rng);
        // Plain-text formats join paragraphs with CRLF.
        const QString text = paras.join(QStringLiteral("\r\n"));
        // Names are doc00000, doc00001 and so on, zero-padded to five digits.
        const QString base = d.filePath(QStringLiteral("doc%1").arg(i, 5, 10, QLatin1Char('0')));
        bool ok = true;
        // Formats cycle by i % 9: with COUNT 20, files 0–8 and 9–17 each cover all nine formats,
        // and files 18 and 19 are text in UTF-16 and UTF-8.
        switch (i % 9) {
        case 0: {
            // The FF FE mark is followed by the QString's UTF-16 code units, two bytes each.
            QByteArray b("\xFF\xFE");
            b.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
            ok = writeBytes(base + QStringLiteral(".txt"), b);
            break;
        }
        case 1: ok = writeBytes(base + QStringLiteral(".log"), text.toUtf8()); break;
        case 2: ok = writeBytes(base + QStringLiteral(".ini"), text.toLatin1()); break;
        case 3: {
            QByteArray html = "<html><head><title>Doc</title></head><body>";
            for (const QString& p : paras)
                html += "<p>" + escaped(p) + "</p>\n";
            ok = writeBytes(base + QStringLiteral(".htm"), html + "</body></html>");
            break;
        }
        case 4:
            ok = writeBytes(base + QStringLiteral(".xml"),
                            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><doc><p>" + escaped(text) + "</p></doc>");
            break;
        case 5: ok = writeBytes(base + QStringLiteral(".pdf"), pdf(paras)); break;
        case 6: ok = writeDocx(base + QStringLiteral(".docx"), paras); break;
        case 7: ok = writeOdt(base + QStringLiteral(".odt"), paras); break;
        case 8: ok = writeXlsx(base + QStringLiteral(".xlsx"), paras); break;
        }
        // Stops at the first file that cannot be written; files already written are left in place.
        if (!ok) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(base));
            return 1;
        }
    }
    return 0;
}
