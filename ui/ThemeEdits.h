// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QUndoStack;
class QWidget;

namespace vk
{

class TThemeDocument;

// The undo history of the theme. Every change a user makes goes through
// record(): the document is copied before and after the change (copies share
// their strings, lists and pictures, so a copy costs a few pointers), and the
// step, when the change changed anything, goes onto the stack. Undo and redo
// put the copy back and show the document; they change nothing else (the
// project's file name stays as it is).
class ThemeEdits : public QObject
{
    Q_OBJECT
public:
    explicit ThemeEdits(TThemeDocument& doc, QObject* parent = nullptr);
    ~ThemeEdits() override;

    QUndoStack& stack() { return *m_stack; }

    // Shows the document again after an undo or redo; set by whoever shows it.
    std::function<void()> showDocument;

    // Runs `change` as one step named `name`. A change that leaves the theme
    // as it was is no step. What the change did before it threw is a step
    // too, and the exception goes on.
    void record(const QString& name, const std::function<void()>& change);
    // A change made by typing into `field`: all changes while the field keeps
    // the focus are one step, which ends when the focus leaves it (or any
    // other change is recorded, even one that changed nothing, or a step is
    // undone or redone).
    void recordTyping(QWidget* field, const QString& name, const std::function<void()>& change);
    // Ends the step of typing, so that the next change is a step of its own.
    void endTyping();

    // The theme as it is now is the one in its file (saved), or a history
    // starts afresh (new, opened).
    void markSaved();
    void startAfresh();
    // The theme as it is now is in no file, and no undo leads back to one
    // that is (a project only partly read).
    void markUnsaved();

private:
    friend class ThemeSnapshotCommand;
    void push(const QString& name, const std::function<void()>& change, QWidget* field);
    void restore(const TThemeDocument& snapshot);
    void focusChanged(QWidget* old, QWidget* now);

    TThemeDocument& m_doc;
    QUndoStack* m_stack;
    QPointer<QWidget> m_typingField; // the field whose typing is the open step
    int m_session = 0;               // counts the spells of typing
    bool m_restoring = false;
    bool m_recording = false;
};

} // namespace vk
