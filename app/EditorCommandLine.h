// SPDX-License-Identifier: MIT
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace vk
{

class TForm1;

// What the editor's command line asks for: `vesterkit [PROJECT.ovt | THEME.pdb]`.
struct EditorRequest {
    enum class Action { Open, Help, Version, Misuse };
    Action action = Action::Open;
    QString project; // for Open: the project to open or database to import, absolute; or empty
    QString text;    // for Help and Version: what to print; for Misuse: the problem
};

// Reads the command line, program name first. Qt's own window options
// (-platform, -style, ...) are let through for the application object.
// Needs a QCoreApplication for the program's name in the help text.
EditorRequest parseEditorArguments(const QStringList& arguments);

// Whether the Qt platform the editor would start on can open a window: the
// one named by -platform or QT_QPA_PLATFORM (any of a ";" list), else X11 or
// Wayland, each of which needs its display.
bool editorDisplayAvailable(const QStringList& arguments, const QProcessEnvironment& environment);

// Shows the main window centred on its screen and, once it is on screen,
// opens the request's project as File > Open opens a chosen file, or imports
// its theme database as File > Import theme database does.
void showEditor(TForm1& form, const EditorRequest& request);

// The one line the editor prints when it cannot open its window.
QString noDisplayText();

} // namespace vk
