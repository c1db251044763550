// SPDX-License-Identifier: MIT
#pragma once

#include "document/ThemeDocument.h"

#include <QMainWindow>

class QAction;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMenu;
class QTabWidget;
class QVBoxLayout;
class QTimer;
class QToolButton;

namespace vk
{

class BackgroundsPage;
class Dialogs;
class NumbersPage;
class Tprogress;
class SymbolsPage;
class ThemeEdits;
class ThemePage;
class ThemePreview;

// The editor's main window: tool buttons, menu and the four pages. It owns
// the one theme document of the run.
class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    explicit TForm1(Dialogs& dialogs, QWidget* parent = nullptr);
    ~TForm1() override;

    TThemeDocument& document() { return m_document; }
    Tprogress& progress() { return *m_progress; }
    BackgroundsPage& backgroundsPage() { return *m_backgrounds; }
    // The theme preview window; null until it was first asked for.
    ThemePreview* themePreview() { return m_preview; }

    // Shows the document's fields in every control of the window and its
    // pages.
    void showDocument();

    // The commands of the menu and the tool buttons. Each has one QAction,
    // which serves its menu item, its shortcut and its tool button, and runs
    // it inside the window's error boundary (runCommand).
    void New1Click();
    void Load1Click();
    // Opens a project as Open does once its dialog is confirmed: loads it,
    // shows what the document then holds, and tells of a failure or of a
    // font that is not installed. The editor's command line uses it too.
    void openProject(const QString& path);
    // File > Import theme database...: asks about unsaved work, then for a
    // theme database, and imports it.
    void Importthemedatabase1Click();
    // Makes the theme database at `path` into a project in a new folder the
    // user confirms and opens it, then tells the import's notes. Unsaved
    // work must have been asked about before. Throws UserError.
    void importDatabase(const QString& path);
    // What a file given on the command line or dropped on the window does:
    // a theme database is imported, anything else opened as a project; both
    // after asking about unsaved work, and inside the error boundary.
    void openOrImport(const QString& path);
    // Whether the project was saved: false when the dialog was cancelled or
    // the save failed (its error shown).
    bool Save1Click();
    bool Saveas1Click();
    void Createtheme1Click();
    // View > Preview theme (F5): shows the theme preview window, made on
    // first use, and brings it up to date.
    void Previewtheme1Click();
    void Exit1Click();
    void About1Click();

    // Compiles the theme in memory into the database at outputPath, showing
    // the progress window, then the result message. Throws UserError.
    void CreateThemeDatabase(const QString& outputPath);

    // Whether the theme differs from its project file as last loaded or
    // saved (from a new theme, when there is none): whether the undo history
    // stands elsewhere than where it was saved. The title shows it.
    bool isThemeModified() const;

    // The undo history of the theme: every change a user makes is a step.
    ThemeEdits& edits() { return *m_edits; }
    // Edit > Undo and Edit > Redo.
    void Undo1Click();
    void Redo1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildActions();
    void buildToolStrip(QVBoxLayout* column);
    void buildPages(QVBoxLayout* column);
    void watchForChanges();
    // The Name field has the focus (at start, after New and Open).
    void focusName();
    void buildMenu();
    void buildToolButtons(QWidget* area);
    void showThemePage();
    // showDocument(); the Backgrounds page stays on its selected entry when
    // `keepSelection` is set and the entry is still there.
    void showPages(bool keepSelection);
    void fitPagesToFont();
    // The title: the project's file name and the mark of unsaved work, or
    // the program's name alone for a theme never saved.
    void showFileInTitle();
    // Whether the drop at `pos` (in the window) would be taken, and what it
    // would do.
    bool acceptsDrop(const QPoint& pos) const;
    // File > Open recent: the projects opened or saved last, and Clear.
    void showRecentProjects();
    void openRecentProject(const QString& path);
    // Before unsaved work would be replaced: asks whether to save it, and
    // saves it when asked to. False when the user cancelled, or the save did
    // not happen; the command then stops.
    bool maybeSaveChanges();

    Dialogs& m_dialogs;
    TThemeDocument m_document;
    ThemeEdits* m_edits = nullptr;
    QMenu* m_recentMenu = nullptr;
    // What is being dragged over the window, read once when it enters.
    struct Dragged {
        QString openable;     // a project or a theme database, alone
        QStringList pictures; // pictures, for the Backgrounds page
    } m_dragged;

    // The commands (buildActions), each named after its menu item; the tool
    // buttons SpeedButton1..SpeedButton4 show four of them.
    QAction* m_new = nullptr;          // New1, Ctrl+N, SpeedButton1
    QAction* m_open = nullptr;         // Load1, Ctrl+O, SpeedButton2
    QAction* m_import = nullptr;       // Importthemedatabase1
    QAction* m_save = nullptr;         // Save1, Ctrl+S, SpeedButton3
    QAction* m_saveAs = nullptr;       // Saveas1, Ctrl+Shift+S
    QAction* m_create = nullptr;       // Createtheme1, F9, SpeedButton4
    QAction* m_exit = nullptr;         // Exit1, Ctrl+Q
    QAction* m_undo = nullptr;         // Undo1, Ctrl+Z
    QAction* m_redo = nullptr;         // Redo1, Ctrl+Shift+Z and Ctrl+Y
    QAction* m_previewTheme = nullptr; // Previewtheme1, F5
    QAction* m_about = nullptr;        // About1

    QTabWidget* PageControl1 = nullptr;       // the four pages, at (8, 32)
    ThemePage* m_theme = nullptr;             // TabSheet1, "Theme"
    BackgroundsPage* m_backgrounds = nullptr; // TabSheet2, "Backgrounds"
    NumbersPage* m_numbers = nullptr;         // TabSheet3, "Numbers"
    SymbolsPage* m_symbols = nullptr;         // TabSheet4, "Symbols"
    Tprogress* m_progress = nullptr;          // the build's progress window
    ThemePreview* m_preview = nullptr;
};

} // namespace vk
