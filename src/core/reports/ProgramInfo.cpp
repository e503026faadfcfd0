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

QString MakerHomePage() { return QStringLiteral("https://tallywise.example.org/"); }

} // namespace tw
