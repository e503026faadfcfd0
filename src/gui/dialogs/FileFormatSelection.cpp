// SPDX-FileCopyrightText: 2026 The Tallywise developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileFormatSelection.h"

#include "options/OptionWidgets.h"
#include "shell/DialogHooks.h"

#include <QFileInfo>
#include <QScreen>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tw::gui {

TfrmFileFormatSelection::TfrmFileFormatSelection(QWidget* parent) : QDialog(parent)
{
    // The dialog is named after its class; the controls below also get fixed object names
    // alongside their captions.
    setObjectName(QStringLiteral("TfrmFileFormatSelection"));
    setWindowTitle(QStringLiteral("Unknown file format"));
    auto* layout = new QVBoxLayout(this);

    auto* nameRow = new QHBoxLayout;
    m_fileName = new QLineEdit(this);
    m_fileName->setObjectName(QStringLiteral("EditFileName"));
    m_fileName->setReadOnly(true);
    m_fileName->setMinimumWidth(360);
    auto* label = new QLabel(QStringLiteral("File name"), this);
    label->setBuddy(m_fileName);
    nameRow->addWidget(label);
    nameRow->addWidget(m_fileName, 1);
    layout->addLayout(nameRow);

    // setFormat and format() cast directly between FileFormatChoice and the item index, so the
    // enum's values must follow this order: Normal text 0, HTML format 1, XML format 2.
    auto* formats = new RadioGroup(QStringLiteral("Treat file contents as:"),
                                   {QStringLiteral("Normal text"), QStringLiteral("HTML format"),
                                    QStringLiteral("XML format")},
                                   3, this);
    formats->setObjectName(QStringLiteral("RadioFormat"));
    m_formats = formats;
    layout->addWidget(formats);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const struct {
        const char* name;
        const char* caption;
        FileFormatAnswer answer;
    } specs[] = {{"BtnThis", "For this file", FileFormatAnswer::ForThisFile},
                 {"BtnAll", "For all files", FileFormatAnswer::ForAllFiles},
                 {"BtnSkip", "Skip file", FileFormatAnswer::SkipFile},
                 {"BtnSkipAll", "Skip all files", FileFormatAnswer::SkipAllFiles}};
    for (const auto& s : specs) {
        auto* b = new QPushButton(QLatin1String(s.caption), this);
        b->setObjectName(QLatin1String(s.name));
        // No button becomes the default by taking focus, and only "For this file" is made the
        // default below, so Enter answers ForThisFile.
        b->setAutoDefault(false);
        const FileFormatAnswer a = s.answer;
        // The answer is copied into the lambda because s refers to a local array that is gone once
        // the constructor returns; each click stores its answer and accepts the dialog.
        connect(b, &QPushButton::clicked, this, [this, a] { answer(a); });
        buttons->addWidget(b);
        if (s.answer == FileFormatAnswer::ForThisFile)
            b->setDefault(true);
    }
    layout->addLayout(buttons);
    // The dialog takes the size its layout asks for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmFileFormatSelection::answer(FileFormatAnswer a)
{
    m_answer = a;
    accept();
}

void TfrmFileFormatSelection::setFormat(FileFormatChoice format) { m_formats->setItemIndex(int(format)); }

// A group with nothing selected (index -1) is read as index 0, Normal text.
FileFormatChoice TfrmFileFormatSelection::format() const { return FileFormatChoice(qMax(0, m_formats->itemIndex())); }

FileFormatDecision TfrmFileFormatSelection::ask(const QString& fileName)
{
    // Cleared so that a button answer from an earlier file does not carry over when this run ends
    // without a button.
    m_answer = FileFormatAnswer::None;
    m_fileName->setText(QFileInfo(fileName).fileName());
    // Each file starts with Normal text selected, whatever was chosen for the previous one.
    m_formats->setItemIndex(0);
    if (QScreen* s = screen()) {
        // The size must be final before centring, because the offset is taken from rect(); the
        // dialog is centred on its screen's available area, not on a parent.
        adjustSize();
        move(s->availableGeometry().center() - rect().center());
    }
    const int result = execDialog(this);
    FileFormatDecision d;
    // Escape or closing the window rejects the dialog and gives None, but the selected format is
    // reported in either case.
    d.answer = result == QDialog::Accepted ? m_answer : FileFormatAnswer::None;
    d.format = format();
    return d;
}

} // namespace tw::gui
