#pragma once
// The name filters of the "Add" dialog: every supported format at once, then one filter per
// kind of document, then all files.

#include <QString>

namespace tw::gui {

QString addFileDialogFilter();

} // namespace tw::gui
