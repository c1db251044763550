// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;

namespace vk
{

class Dialogs;

// A one-line file-name field with a small browse button beside it. The browse
// dialog is asked through Dialogs under the field's objectName, preset with
// the field's text. When it closes, afterDialog runs with the name the field
// would take (the chosen file, or the current text when browsing was
// cancelled) and whether it takes it; the hook may refuse by clearing action.
class TFilenameEdit : public QWidget
{
    Q_OBJECT
public:
    explicit TFilenameEdit(Dialogs& dialogs, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);

    // In Qt's form, e.g. "Windows Bitmaps (*.bmp)".
    QString filter() const { return m_filter; }
    void setFilter(const QString& filter) { m_filter = filter; }
    QString dialogTitle() const { return m_dialogTitle; }
    void setDialogTitle(const QString& title) { m_dialogTitle = title; }

    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* browseButton() const { return m_button; }

    // Runs when the browse dialog has closed: `name` is the file the field
    // would take, `action` comes in true when a file was chosen and says on
    // the way out whether the field takes `name`.
    std::function<void(const QString& name, bool& action)> afterDialog;

public slots:
    // What the browse button does.
    void browse();

private:
    Dialogs& m_dialogs;
    QLineEdit* m_edit;
    QToolButton* m_button;
    QString m_filter;
    QString m_dialogTitle;
};

} // namespace vk
