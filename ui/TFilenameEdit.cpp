// SPDX-License-Identifier: MIT
#include "ui/TFilenameEdit.h"

#include "ui/Dialogs.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace vk
{

// Puts a text line and a browse button in one row and connects the button to browse(). The line
// edit itself holds the name: text() and setText() go straight to it, and browse() reads it before
// the dialog and writes it after the hook.
TFilenameEdit::TFilenameEdit(Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), m_dialogs(dialogs), m_edit(new QLineEdit(this)),
      m_button(new QToolButton(this)), m_dialogTitle(tr("Browse"))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);

    m_button->setText(QStringLiteral("..."));
    m_button->setToolTip(tr("Browse"));
    m_button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    // Focus given to the widget, and a buddy label, lead to the text.
    setFocusProxy(m_edit);

    connect(m_button, &QToolButton::clicked, this, &TFilenameEdit::browse);
}

QString TFilenameEdit::text() const
{
    return m_edit->text();
}

void TFilenameEdit::setText(const QString& text)
{
    m_edit->setText(text);
}

void TFilenameEdit::browse()
{
    FileDialogRequest request;
    request.dialog = objectName();
    request.title = m_dialogTitle;
    request.filter = m_filter;
    request.mustExist = true;
    request.fileName = text();

    const std::optional<QString> chosen = m_dialogs.openFile(window(), request);
    // After a cancel the hook still runs, with the current text and action false.
    QString name = chosen.value_or(text());
    bool action = chosen.has_value();
    m_edit->setFocus();
    // An unset hook is an empty std::function, and calling that would throw.
    if (afterDialog)
        afterDialog(name, action);
    if (action)
        setText(name);
}

} // namespace vk
