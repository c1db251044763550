// SPDX-License-Identifier: MIT
#pragma once

#include "ui/Dialogs.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstring>
#include <deque>
#include <functional>

namespace vk::test
{

// Answers the editor's dialogs from scripted replies and records what was
// asked, so that tests run without a person. A dialog asked with no reply
// queued is cancelled (and a message box is simply recorded).
class FakeDialogs : public Dialogs
{
public:
    std::deque<std::optional<QString>> fileReplies;   // for openFile and saveFile
    std::deque<std::optional<WinColor>> colorReplies; // for chooseColor
    std::deque<bool> confirmReplies;                  // for confirm
    std::deque<SaveChoice> saveReplies;               // for askSave

    QList<FileDialogRequest> fileRequests;
    int colorRequests = 0;
    QList<WinColor> colorInitials; // the colour each colour dialog opened on
    QStringList confirmations;
    QStringList saveQuestions;
    QStringList informations;
    QStringList errors;

    std::optional<QString> openFile(QWidget*, const FileDialogRequest& request) override
    {
        return nextFile(request);
    }
    std::optional<QString> saveFile(QWidget*, const FileDialogRequest& request) override
    {
        return nextFile(request);
    }
    std::optional<WinColor> chooseColor(QWidget*, WinColor initial) override
    {
        ++colorRequests;
        colorInitials.append(initial);
        if (colorReplies.empty())
            return cancelledColor();
        const auto reply = colorReplies.front();
        colorReplies.pop_front();
        return reply ? reply : cancelledColor();
    }
    // A cancelled colour dialog, with the bytes of a colour nobody chose
    // behind the empty reply: code that takes the colour of a cancelled
    // dialog shows as that colour, not as whatever was there before.
    static std::optional<WinColor> cancelledColor()
    {
        std::optional<WinColor> reply;
        const struct {
            WinColor value;
            bool engaged;
        } bytes{kCancelledColor, false};
        static_assert(sizeof(bytes) == sizeof(reply));
        std::memcpy(static_cast<void*>(&reply), &bytes, sizeof(reply));
        return reply;
    }
    static constexpr WinColor kCancelledColor = 0x5A3C1E;
    bool confirm(QWidget*, const QString& text) override
    {
        confirmations.append(text);
        if (confirmReplies.empty())
            return false;
        const bool reply = confirmReplies.front();
        confirmReplies.pop_front();
        return reply;
    }
    SaveChoice askSave(QWidget*, const QString& text) override
    {
        saveQuestions.append(text);
        if (saveReplies.empty())
            return SaveChoice::Cancel;
        const SaveChoice reply = saveReplies.front();
        saveReplies.pop_front();
        return reply;
    }
    void information(QWidget*, const QString& text) override { informations.append(text); }
    void error(QWidget*, const QString& text) override { errors.append(text); }

    // Operates a window of the editor's own while it is shown; without it
    // the window is cancelled at once.
    std::function<int(QDialog&)> modal;
    int runModal(QDialog& dialog) override
    {
        if (modal)
            return modal(dialog);
        return QDialog::Rejected;
    }

private:
    std::optional<QString> nextFile(const FileDialogRequest& request)
    {
        fileRequests.append(request);
        if (fileReplies.empty())
            return std::nullopt;
        const auto reply = fileReplies.front();
        fileReplies.pop_front();
        return reply;
    }
};

} // namespace vk::test
