// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgressPanel.h"

#include "BatchRunner.h"
#include "workflow/Progress.h"

#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace tw::gui {

namespace {
// Maximum of the bar's int range: larger batches are scaled down into it.
constexpr qint64 kBarRange = 1000000000;
} // namespace

ProgressPanel::ProgressPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("PanelProgresInfo"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    // The size is fixed, and placeCentred relies on width() and height() to centre the panel.
    setFixedSize(380, 150);

    auto* title = new QLabel(QStringLiteral("Please wait"), this);
    title->setObjectName(QStringLiteral("LabelPleaseWait"));
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.2);
    title->setFont(big);
    m_fileName = new QLabel(this);
    m_fileName->setObjectName(QStringLiteral("LabelFileName"));
    m_progress = new QLabel(this);
    m_progress->setObjectName(QStringLiteral("LabelProgress"));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("Bar1"));
    m_bar->setTextVisible(false);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("BtnCancel"));
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &ProgressPanel::cancelClicked);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->addWidget(title);
    layout->addWidget(m_fileName);
    layout->addWidget(m_progress);
    layout->addWidget(m_bar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    // Hidden until begin().
    hide();
}

void ProgressPanel::showState(const ProgressState& state)
{
    // Before the label is laid out its contents width is 0, so a width of 340 is assumed.
    const int width = m_fileName->contentsRect().width() > 0 ? m_fileName->contentsRect().width() : 340;
    const QFontMetrics metrics(m_fileName->font());
    // A non-empty path is shortened to fit that width, measured with the label's own font.
    m_fileName->setText(state.fileName.isEmpty()
                            ? QString()
                            : tw::GetNormalFileName(state.fileName,
                                                    [&metrics](const QString& s) { return metrics.horizontalAdvance(s); },
                                                    width));
    // The file name still follows the batch, but the text and bar stay as showCancelling left
    // them.
    if (!m_cancel->isEnabled())
        return;  // "Cancelling..." stays
    m_progress->setText(state.message);
    qint64 max = state.maximum;
    qint64 pos = state.position;
    // Halving both keeps their ratio while bringing the maximum into int range. For example,
    // 3,000,000,000 and 1,500,000,000 become 750,000,000 and 375,000,000 after two halvings.
    while (max > kBarRange) {
        max /= 2;
        pos /= 2;
    }
    // A negative maximum becomes 0, and the value is clamped to 0..max.
    m_bar->setMaximum(int(qMax<qint64>(max, 0)));
    m_bar->setValue(int(qBound<qint64>(0, pos, max)));
}

void ProgressPanel::begin()
{
    // Each batch starts with Cancel usable and an empty bar.
    m_cancel->setEnabled(true);
    m_bar->setValue(0);
    m_bar->setVisible(true);
    // Centred again on every start, since the parent may have been resized.
    placeCentred();
    show();
    raise();
}

void ProgressPanel::end()
{
    hide();
    m_bar->setValue(0);
    m_fileName->clear();
    m_progress->clear();
    m_cancel->setEnabled(true);
}

void ProgressPanel::showCancelling()
{
    // A disabled Cancel is what showState checks before it leaves the text alone.
    m_cancel->setEnabled(false);
    m_progress->setText(QStringLiteral("Cancelling..."));
}

void ProgressPanel::placeCentred()
{
    if (!parentWidget())
        return;
    const QSize p = parentWidget()->size();
    // For example, a 1000x700 parent and the 380x150 panel give position (310, 275).
    move(p.width() / 2 - width() / 2, p.height() / 2 - height() / 2);
}

} // namespace tw::gui
