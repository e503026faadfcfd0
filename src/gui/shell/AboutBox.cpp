// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "AboutBox.h"

#include "WebAddresses.h"
#include "clipboard/Desktop.h"

#include <QDate>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace tw::gui {

namespace {

// Underlined and blue while the pointer is over the label, plain and black otherwise, so the
// maker's line behaves like a link.
void setMakerHover(QLabel* label, bool hover)
{
    QFont f = label->font();
    f.setUnderline(hover);
    label->setFont(f);
    label->setStyleSheet(hover ? QStringLiteral("color: blue;") : QStringLiteral("color: black;"));
}

} // namespace

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmAbout"));
    setWindowTitle(QStringLiteral("About"));
    // The fixed-size hint, together with SetFixedSize on the layout below, keeps the dialog from
    // being resized.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* icon = new QLabel(this);
    // Falls back to a standard style icon when no window icon is available, shown at 48 by 48 like
    // a real one.
    icon->setPixmap(windowIcon().isNull() ? style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(48, 48)
                                          : windowIcon().pixmap(48, 48));
    m_version = new QLabel(this);
    m_version->setObjectName(QStringLiteral("LabelVersion"));
    QFont big = m_version->font();
    // The version text is twice the default point size and bold; the build label keeps the normal
    // font.
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    m_version->setFont(big);
    m_build = new QLabel(this);
    m_build->setObjectName(QStringLiteral("LabelBuild"));
    // Bottom alignment puts the smaller build number on the lower edge of the row, next to the
    // large version text.
    m_build->setAlignment(Qt::AlignBottom);
    m_maker = new QLabel(this);
    m_maker->setObjectName(QStringLiteral("LabelMaker"));
    m_maker->setCursor(Qt::PointingHandCursor);
    // The filter makes the label clickable and gives it its hover look; see eventFilter.
    m_maker->installEventFilter(this);
    setMakerHover(m_maker, false);

    auto* home = new QPushButton(QStringLiteral("Visit homepage"), this);
    home->setObjectName(QStringLiteral("BtnHomepage"));
    auto* support = new QPushButton(QStringLiteral("Support"), this);
    support->setObjectName(QStringLiteral("BtnSupport"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BtnOK"));
    ok->setDefault(true);
    // The addresses are loaded on each click, so the buttons always use what WebAddresses::load
    // returns at that moment.
    connect(home, &QPushButton::clicked, this, [] { openInDesktop(WebAddresses::load().productPage); });
    connect(support, &QPushButton::clicked, this, [] {
        openInDesktop(QStringLiteral("mailto:") + WebAddresses::load().supportAddress);
    });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* title = new QHBoxLayout;
    title->addWidget(icon);
    title->addSpacing(8);
    title->addWidget(m_version);
    title->addWidget(m_build);
    title->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(home);
    buttons->addWidget(support);
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(title);
    layout->addWidget(new QLabel(QStringLiteral("Counts and prices the text of your documents."), this));
    layout->addWidget(m_maker);
    // The licence, with its text one click away.
    auto* licence =
        new QLabel(QStringLiteral("Free software under the <a href=\"https://www.gnu.org/licenses/gpl-3.0.html\">"
                                  "GNU General Public License, version 3 or later</a>.<br>"
                                  "There is NO WARRANTY, to the extent permitted by law."),
                   this);
    licence->setObjectName(QStringLiteral("LabelLicense"));
    licence->setTextFormat(Qt::RichText);
    connect(licence, &QLabel::linkActivated, this, [](const QString& link) { openInDesktop(link); });
    layout->addWidget(licence);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // SetFixedSize makes the dialog exactly as large as its layout requires.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString TfrmAbout::versionText() const
{
    const QStringList v = programVersion().split(QLatin1Char('.'));
    return QStringLiteral("Tallywise %1.%2.").arg(v.value(0, QStringLiteral("0")), v.value(1, QStringLiteral("0")));
}

QString TfrmAbout::buildText() const
{
    return programVersion().split(QLatin1Char('.')).value(3, QStringLiteral("0"));
}

void TfrmAbout::showEvent(QShowEvent* event)
{
    // The texts are set on every show rather than in the constructor, so the year in the maker's
    // line is the current one.
    m_version->setText(versionText());
    m_build->setText(buildText());
    m_maker->setText(QStringLiteral("\u00a9 %1 The Tallywise developers").arg(QDate::currentDate().year()));
    if (auto* ok = findChild<QPushButton*>(QStringLiteral("BtnOK")))
        ok->setFocus();
    QDialog::showEvent(event);
}

bool TfrmAbout::eventFilter(QObject* watched, QEvent* event)
{
    // Enter and Leave switch the hover look; releasing a mouse button over the label opens the
    // maker page. The base result is returned, so no event is consumed.
    if (watched == m_maker) {
        if (event->type() == QEvent::Enter)
            setMakerHover(m_maker, true);
        else if (event->type() == QEvent::Leave)
            setMakerHover(m_maker, false);
        else if (event->type() == QEvent::MouseButtonRelease)
            openInDesktop(WebAddresses::load().makerPage);
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmAbout::changeEvent(QEvent* event)
{
    // Clicking elsewhere closes the box.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        reject();
    QDialog::changeEvent(event);
}

} // namespace tw::gui
