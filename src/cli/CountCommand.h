#pragma once

#include <QStringList>
#include <QTextStream>

namespace tw::cli {

// tallywise-cli count [options] FILE...
class CountCommand {
public:
    CountCommand(QTextStream& out, QTextStream& err) : m_out(out), m_err(err) {}
    int run(const QStringList& args);

private:
    QTextStream& m_out;
    QTextStream& m_err;
};

} // namespace tw::cli
