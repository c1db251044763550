// SPDX-License-Identifier: MIT
#include "ui/ThemeEdits.h"

#include "document/ThemeDocument.h"

#include <QApplication>
#include <QUndoCommand>
#include <QUndoStack>
#include <QWidget>

namespace vk
{

namespace
{

// Enough steps back for any session; a step of a theme with 10,000
// backgrounds that changed the list holds one copy of the list (about a
// third of a megabyte), the rest of the theme shared with its neighbours.
constexpr int kUndoLimit = 100;
constexpr int kTypingId = 1;

} // namespace

// One step: the theme before and after it.
class ThemeSnapshotCommand : public QUndoCommand
{
public:
    ThemeSnapshotCommand(ThemeEdits& edits, const QString& name, const TThemeDocument& before,
                         const TThemeDocument& after, const QWidget* field, int session)
        : QUndoCommand(name), m_edits(edits), m_before(before), m_after(after), m_field(field),
          m_session(session)
    {
    }

    void undo() override { m_edits.restore(m_before); }
    void redo() override
    {
        // Pushed after the change was made: the first redo has nothing to do.
        if (m_made) {
            m_made = false;
            return;
        }
        m_edits.restore(m_after);
    }
    int id() const override { return m_field ? kTypingId : -1; }
    bool mergeWith(const QUndoCommand* other) override
    {
        const auto* typed = static_cast<const ThemeSnapshotCommand*>(other);
        if (typed->m_field != m_field || typed->m_session != m_session)
            return false;
        m_after = typed->m_after;
        // Typed and taken back: no step at all.
        setObsolete(m_after.sameTheme(m_before));
        return true;
    }

private:
    ThemeEdits& m_edits;
    TThemeDocument m_before;
    TThemeDocument m_after;
    const QWidget* m_field; // the field typed into, or null
    int m_session;          // which spell of typing in it
    bool m_made = true;
};

ThemeEdits::ThemeEdits(TThemeDocument& doc, QObject* parent)
    : QObject(parent), m_doc(doc), m_stack(new QUndoStack(this))
{
    m_stack->setUndoLimit(kUndoLimit);
    connect(qApp, &QApplication::focusChanged, this, &ThemeEdits::focusChanged);
}

ThemeEdits::~ThemeEdits() = default;

void ThemeEdits::record(const QString& name, const std::function<void()>& change)
{
    push(name, change, nullptr);
}

void ThemeEdits::recordTyping(QWidget* field, const QString& name,
                              const std::function<void()>& change)
{
    push(name, change, field);
}

void ThemeEdits::push(const QString& name, const std::function<void()>& change, QWidget* field)
{
    // A change inside another one (or made while a step is put back) is part
    // of that one.
    if (m_restoring || m_recording) {
        change();
        return;
    }
    if (field != m_typingField)
        endTyping();
    m_typingField = field;
    const TThemeDocument before = m_doc;
    const auto commit = [&] {
        m_recording = false;
        if (m_doc.sameTheme(before))
            return;
        m_stack->push(new ThemeSnapshotCommand(*this, name, before, m_doc, field, m_session));
    };
    m_recording = true;
    try {
        change();
    } catch (...) {
        commit();
        throw;
    }
    commit();
}

void ThemeEdits::endTyping()
{
    m_typingField = nullptr;
    ++m_session;
}

void ThemeEdits::restore(const TThemeDocument& snapshot)
{
    endTyping();
    m_restoring = true;
    const QString fileName = m_doc.FileName;
    m_doc = snapshot;
    m_doc.FileName = fileName;
    if (showDocument)
        showDocument();
    m_restoring = false;
}

void ThemeEdits::focusChanged(QWidget* old, QWidget* now)
{
    if (!m_typingField || !old)
        return;
    const auto inField = [this](QWidget* w) {
        return w && (w == m_typingField || m_typingField->isAncestorOf(w));
    };
    if (inField(old) && !inField(now))
        endTyping();
}

void ThemeEdits::markSaved()
{
    endTyping();
    m_stack->setClean();
}

void ThemeEdits::startAfresh()
{
    endTyping();
    m_stack->clear();
    // An empty stack is left as it is by clear(), unsaved mark and all.
    m_stack->setClean();
}

void ThemeEdits::markUnsaved()
{
    startAfresh();
    m_stack->resetClean();
}

} // namespace vk
