// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes small PDF files for the tests, so each test shows the page text it reads: one page per
// list of lines, Helvetica 12 pt, one line every 14 pt. A "|" in a line switches between
// Helvetica 12 pt and Helvetica-Bold 8 pt without moving the pen (poppler splits words there).

#include <QByteArray>
#include <QList>
#include <QStringList>

struct PdfMaker {
    QList<QStringList> pages;
    bool drawBoxOnEmptyPages = false;  // a page without text gets a filled square
    bool passwordProtected = false;    // an /Encrypt dictionary whose user password is not empty

    QByteArray build() const
    {
        QList<QByteArray> objects;  // object k + 1
        QByteArray kids;
        const int fixed = 4;  // catalog, pages, two fonts
        for (int p = 0; p < pages.size(); ++p)
            kids += QByteArray::number(fixed + 1 + 2 * p) + " 0 R ";
        objects << "<< /Type /Catalog /Pages 2 0 R >>";
        objects << "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size()) + " >>";
        objects << "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
        objects << "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>";
        for (int p = 0; p < pages.size(); ++p) {
            QByteArray content;
            if (pages[p].isEmpty() && drawBoxOnEmptyPages)
                content = "0 0 0 rg 100 100 200 200 re f\n";
            for (int l = 0; l < pages[p].size(); ++l) {
                content += "BT /F1 12 Tf 72 " + QByteArray::number(720 - 14 * l) + " Td ";
                int font = 1;
                for (const QString& run : pages[p][l].split(QLatin1Char('|'))) {
                    content += "/F" + QByteArray::number(font) + (font == 1 ? " 12" : " 8") + " Tf ("
                        + escape(run.toLatin1()) + ") Tj ";
                    font = 3 - font;
                }
                content += "ET\n";
            }
            objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R "
                       "/F2 4 0 R >> >> /Contents "
                           + QByteArray::number(objects.size() + 2) + " 0 R >>";
            objects << "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream";
        }
        QByteArray trailerExtra;
        if (passwordProtected) {
            objects << "<< /Filter /Standard /V 1 /R 2 /O <" + QByteArray(32, '\x5a').toHex() + "> /U <"
                           + QByteArray(32, '\x3c').toHex() + "> /P -44 >>";
            trailerExtra = " /Encrypt " + QByteArray::number(objects.size()) + " 0 R /ID [<"
                + QByteArray(16, '\x11').toHex() + "> <" + QByteArray(16, '\x11').toHex() + ">]";
        }
        QByteArray pdf = "%PDF-1.4\n";
        QList<int> offsets;
        for (int k = 0; k < objects.size(); ++k) {
            offsets << int(pdf.size());
            pdf += QByteArray::number(k + 1) + " 0 obj\n" + objects[k] + "\nendobj\n";
        }
        const int xref = int(pdf.size());
        pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
        for (int off : offsets)
            pdf += QByteArray::number(off).rightJustified(10, '0') + " 00000 n \n";
        pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R" + trailerExtra
            + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        return pdf;
    }

private:
    static QByteArray escape(QByteArray s)
    {
        s.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
        return s;
    }
};
