// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramInfo.h"

#include <QStringList>

namespace tw {

QString ProgramName() { return QStringLiteral("Tallywise"); }

QString ProgramVersion()
{
    // The build's version may have fewer than four parts: the missing ones read 0.
    QStringList parts = QStringLiteral(TALLYWISE_VERSION).split(QLatin1Char('.'));
    QStringList out;
    for (int i = 0; i < 4; ++i)
        out << QString::number(i < parts.size() ? parts.at(i).toUInt() : 0u);
    return out.join(QLatin1Char('.'));
}

QString MakerHomePage()
{
    return QStringLiteral(TALLYWISE_HOMEPAGE);
}

QString CopyrightLine()
{
    return QStringLiteral("Copyright (C) 2026 The Tallywise developers");
}

QString LicenceNotice()
{
    return CopyrightLine()
        + QStringLiteral("\nLicense GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
                         "This is free software: you are free to change and redistribute it.\n"
                         "There is NO WARRANTY, to the extent permitted by law.\n");
}

} // namespace tw
