/*
 * Opens the file in the editor named by $VISUAL, then $EDITOR, trying each in turn, and falls back
 * to the desktop's handler for the file when neither starts.
 */
#include "UserEditor.h"

#include "shell/DialogHooks.h"

#include <QProcess>
#include <QUrl>

namespace tw::gui {

bool openInEditor(const QString& file)
{
    for (const char* variable : {"VISUAL", "EDITOR"}) {
        QStringList words = QProcess::splitCommand(qEnvironmentVariable(variable));
        if (words.isEmpty())
            continue;
        const QString program = words.takeFirst();
        words << file;
        if (QProcess::startDetached(program, words))
            return true;
    }
    return openExternalUrl(QUrl::fromLocalFile(file));
}

}  // namespace tw::gui
