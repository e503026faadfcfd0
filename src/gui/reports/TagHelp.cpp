// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TagHelp.h"

#include "LocalWebView.h"
#include "dialogs/ErrorDialog.h"

#include <QEvent>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace tw::gui {

// Only the title and close hints are given with Qt::Tool, so the window gets no minimize or
// maximize buttons and stays a small helper window above its parent.
TfrmTags::TfrmTags(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TfrmTags"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_browser = createLocalWebView(QStringLiteral("HTMLTags"), this);
    layout->addWidget(m_browser);
    // The extra 4 pixels in each direction are the two 2-pixel margins set above, which leaves the
    // browser itself 554 by 452.
    resize(554 + 4, 452 + 4);
}

bool TfrmTags::ShowTagHelp(tw::TagHelpKind kind)
{
    QString page, error;
    // The page is written before anything is shown, so on failure the window stays hidden and only
    // the error dialog appears.
    if (!WriteTagHelp(kind, TagHelpFolder(kind), &page, &error)) {
        showError(QStringLiteral("Cannot show the tag help!"), error);
        return false;
    }
    // Subtracting the window's own centre from the screen's centre gives the top-left corner that
    // centres it; with no screen the window keeps its position.
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    m_browser->load(QUrl::fromLocalFile(page));
    show();
    raise();
    activateWindow();
    return true;
}

void TfrmTags::changeEvent(QEvent* event)
{
    // FormDeactivate: another window took the focus.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        close();
    QWidget::changeEvent(event);
}

} // namespace tw::gui
