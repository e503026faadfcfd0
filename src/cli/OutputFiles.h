#pragma once
// Files a command writes, named by its options: checked together before any work starts.

#include <QString>
#include <QTextStream>
#include <QVector>

namespace tw::cli {

struct NamedOutput {
    QString option;  // without dashes: "report", "words"
    QString file;    // empty: not asked for
};

// None may be a folder or, without --force, exist already; no two options may name the same
// file. false with a message on err otherwise.
bool CheckOutputFiles(const QVector<NamedOutput>& outputs, bool force, QTextStream& err);

} // namespace tw::cli
