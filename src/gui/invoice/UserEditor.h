#pragma once
// Opening a file for editing in the user's editor.

#include <QString>

namespace tw::gui {

// $VISUAL, else $EDITOR: its words (split as a shell would split them, but never run through a
// shell) followed by the file as one argument. Without either, or when neither can be started,
// the desktop's default application for the file. False when nothing could be started.
bool openInEditor(const QString& file);

}  // namespace tw::gui
