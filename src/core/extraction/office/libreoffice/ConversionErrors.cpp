// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConversionErrors.h"

#include <QRegularExpression>
#include <QStringList>

#include <initializer_list>

namespace tw {

namespace {

// LibreOffice's ErrCode values as its messages print them ("0x1000f", also "0x0x1000f").
QStringList errorCodes(const QString& details)
{
    static const QRegularExpression code(QStringLiteral("0x(?:0x)?([0-9a-fA-F]+)"));
    QStringList codes;
    for (auto it = code.globalMatch(details); it.hasNext();)
        codes << it.next().captured(1).toLower();
    return codes;
}

bool hasCode(const QStringList& codes, std::initializer_list<const char*> known)
{
    for (const char* k : known)
        if (codes.contains(QLatin1String(k)))
            return true;
    return false;
}

} // namespace

QString WithPath(const QString& text, const QString& path)
{
    return QStringLiteral("%1 (%2)").arg(text, path);
}

bool IsPasswordFailure(const QString& details)
{
    return hasCode(errorCodes(details), {"1000f", "10b11", "11b"});
}

QString ConversionFailureText(const QString& details)
{
    const QStringList codes = errorCodes(details);
    if (hasCode(codes, {"1000f", "10b11", "11b"}))
        return QStringLiteral("The document is password-protected.");
    if (hasCode(codes, {"20d", "e14", "f26"}))
        return QStringLiteral("The document is damaged or its format is not supported.");
    for (const QString& line : details.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (!t.isEmpty()) {
            // What stays is a sentence of ours or LibreOffice's; a source location that
            // follows it says nothing to a user.
            const qsizetype at = t.indexOf(QLatin1String(" at ./"));
            return (at > 0 ? t.left(at) : t).left(300);
        }
    }
    return QStringLiteral("LibreOffice could not convert the file.");
}

} // namespace tw
