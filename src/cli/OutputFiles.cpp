#include "OutputFiles.h"

#include <QFileInfo>

namespace tw::cli {

bool CheckOutputFiles(const QVector<NamedOutput>& outputs, bool force, QTextStream& err)
{
    for (const NamedOutput& o : outputs) {
        if (o.file.isEmpty())
            continue;
        const QFileInfo fi(o.file);
        if (fi.isDir() || (fi.exists() && !force)) {
            err << "tallywise-cli count: " << o.file
                << (fi.isDir() ? " is a folder\n" : " already exists (use --force to replace it)\n");
            return false;
        }
    }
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
