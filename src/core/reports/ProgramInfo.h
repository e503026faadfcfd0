#pragma once
// The program's own name, version and web address, as reports and invoices show them.

#include <QString>

namespace tw {

QString ProgramName();     // "Tallywise"
QString ProgramVersion();  // four numbers joined by points: major.minor.release.build
QString MakerHomePage();   // deployment value: the address the report footers link to

} // namespace tw
