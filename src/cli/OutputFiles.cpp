// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputFiles.h"

#include <QFileInfo>

namespace tw::cli {

// Works in two passes: first each named file on its own, then each pair of them. Outputs with an
// empty file are skipped in the first pass, and also when they come first in a pair in the second.
bool CheckOutputFiles(const QVector<NamedOutput>& outputs, bool force, QTextStream& err)
{
    for (const NamedOutput& o : outputs) {
        if (o.file.isEmpty())
            continue;
        const QFileInfo fi(o.file);
        // A folder is refused even with --force; an existing file is refused only without it.
        if (fi.isDir() || (fi.exists() && !force)) {
            err << "tallywise-cli count: " << o.file
                << (fi.isDir() ? " is a folder\n" : " already exists (use --force to replace it)\n");
            return false;
        }
    }
    // Paths are compared after being made absolute, so "out.txt" and "./out.txt" collide. Each
    // pair is compared once, because j starts after i.
    for (int i = 0; i < outputs.size(); ++i) {
        for (int j = i + 1; j < outputs.size(); ++j) {
            const NamedOutput& a = outputs.at(i);
            const NamedOutput& b = outputs.at(j);
            if (!a.file.isEmpty() && QFileInfo(a.file).absoluteFilePath() == QFileInfo(b.file).absoluteFilePath()) {
                err << "tallywise-cli count: --" << a.option << " and --" << b.option << " name the same file\n";
                return false;
            }
        }
    }
    return true;
}

} // namespace tw::cli

#include "io/TextFile.h"
#include "io/FileCommit.h"

#include <QFile>

namespace tw::cli {

bool ParseTextEncoding(const QString& name, TextEncoding* encoding)
{
    // The name is normalised before it is compared: " UTF-8 " becomes "utf8". Other separators
    // such as "utf_8" do not match.
    const QString n = name.trimmed().toLower().remove(QLatin1Char('-'));
    if (n == QLatin1String("utf16"))
        *encoding = TextEncoding::Utf16;
    else if (n == QLatin1String("utf8"))
        *encoding = TextEncoding::Utf8;
    else
        return false;
    return true;
}

bool SaveTextFile(const QString& text, const QString& file, TextEncoding encoding, QString* error)
{
    // UTF-16 goes through the core's own writer; only UTF-8 is written here.
    if (encoding == TextEncoding::Utf16)
        return SaveWideStringToFile(text, file, error);
    // The bytes go to a temporary file beside the target, which replaces the target only after the
    // whole write succeeded. On failure the temporary is removed and the target is left as it was.
    const QString temp = CreateTemporarySibling(file, error);
    if (temp.isEmpty())
        return false;
    QFile f(temp);
    // The suffix of the target, not of the temporary, decides whether the mark is written: only
    // .htm and .html, in any case.
    const QString suffix = QFileInfo(file).suffix().toLower();
    const bool html = suffix == QLatin1String("htm") || suffix == QLatin1String("html");
    QByteArray bytes = text.toUtf8();
    if (html)
        bytes.prepend("\xEF\xBB\xBF");
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(file, f.errorString());
        f.close();
        QFile::remove(temp);
        return false;
    }
    f.close();
    return CommitTemporary(temp, file, error);
}

bool ReencodeTextFile(const QString& file, TextEncoding encoding, QString* error)
{
    // For UTF-8 the UTF-16 file is read back whole and saved again through SaveTextFile, so it too
    // is replaced whole or not at all.
    if (encoding == TextEncoding::Utf16)
        return true;
    QString text;
    return LoadWideStringFromFile(file, text, error) && SaveTextFile(text, file, encoding, error);
}

} // namespace tw::cli
