#pragma once
// tallywise-cli: one class per sub-command, writing through replaceable streams.

#include <QStringList>
#include <QTextStream>

namespace tw::cli {

int run(const QStringList& args);                                       // stdout / stderr
int run(const QStringList& args, QTextStream& out, QTextStream& err);   // captured

} // namespace tw::cli
