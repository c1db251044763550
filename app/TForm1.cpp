// SPDX-License-Identifier: MIT
#include "app/TForm1.h"

#include "app/ImportDatabase.h"
#include "app/ThemePreview.h"
#include "app/ToolIcons.h"
#include "database/ThemeBuild.h"
#include "database/ThemeReader.h"
#include "document/ProjectFile.h"
#include "platform/FailureText.h"
#include "platform/PathParts.h"
#include "platform/PictureFile.h"
#include "platform/UserError.h"
#include "ui/BackgroundsPage.h"
#include "ui/Dialogs.h"
#include "ui/EditorSettings.h"
#include "ui/NumbersPage.h"
#include "ui/RunCommand.h"
#include "ui/SymbolsPage.h"
#include "ui/ThemeEdits.h"
#include "ui/ThemePage.h"
#include "ui/Tprogress.h"
#include "ui/WindowPlacement.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <QUrl>

#include <exception>
#include <functional>
#include <utility>

namespace vk
{

namespace
{

// The open or save dialog for project files.
FileDialogRequest projectRequest(const QString& dialog, const QString& title)
{
    FileDialogRequest request;
    request.dialog = dialog;
    request.title = title;
    request.filter = TForm1::tr("Orvella theme (*.ovt)");
    request.defaultSuffix = QStringLiteral("ovt");
    return request;
}

// Shows the busy cursor while a command works.
class BusyCursor
{
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Shows a window for as long as it lives: a failure that ends the command
// hides it as surely as success does.
class ShownWhile
{
public:
    explicit ShownWhile(QWidget* window) : m_window(window) { m_window->show(); }
    ~ShownWhile() { m_window->hide(); }
    ShownWhile(const ShownWhile&) = delete;
    ShownWhile& operator=(const ShownWhile&) = delete;

private:
    QWidget* m_window;
};

} // namespace

TForm1::TForm1(Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), m_dialogs(dialogs), m_edits(new ThemeEdits(m_document, this))
{
    setObjectName("Form1");
    setAcceptDrops(true);

    // The client area is 415 x 312: the tool buttons in a strip 32 pixels
    // high, the pages at (8, 32), 401 x 273. A desktop font too large for
    // the pages makes them, and the window, larger; the window's size is
    // never changed by dragging.
    auto* client = new QWidget(this);
    setCentralWidget(client);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    buildToolStrip(column);
    buildPages(column);
    buildMenu();
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    m_progress = new Tprogress(this);

    // A new theme, with the Theme page in front.
    m_document.ResetToDefaults();
    showThemePage();
    showDocument();

    watchForChanges();
    showFileInTitle();
    focusName();
}

// The strip of tool buttons over the pages, under a line as wide as the
// window.
void TForm1::buildToolStrip(QVBoxLayout* column)
{
    auto* strip = new QWidget(centralWidget());
    strip->setFixedHeight(32);
    strip->setMinimumWidth(415);
    column->addWidget(strip);
    auto* line = new QFrame(strip);
    line->setObjectName("RxSplitter1"); // the sunken line along the top, disabled
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setGeometry(0, 0, 4096, 2); // as wide as the window, however wide
    line->setEnabled(false);

    buildActions();
    buildToolButtons(strip);
}

// The four pages at (8, 32), 401 x 273.
void TForm1::buildPages(QVBoxLayout* column)
{
    PageControl1 = new QTabWidget(centralWidget());
    PageControl1->setObjectName("PageControl1");
    PageControl1->setAccessibleName(tr("Pages"));
    auto* pagesRow = new QHBoxLayout;
    pagesRow->setContentsMargins(8, 0, 6, 7);
    pagesRow->addWidget(PageControl1);
    column->addLayout(pagesRow);

    m_theme = new ThemePage(m_document, m_dialogs, m_edits);
    m_theme->setObjectName("TabSheet1");
    PageControl1->addTab(m_theme, tr("Theme"));
    // The resolution changes the size of the pictures the other pages show.
    connect(m_theme, &ThemePage::resolutionChanged, this, &TForm1::showDocument);

    m_backgrounds = new BackgroundsPage(m_document, m_dialogs, m_edits);
    m_backgrounds->setObjectName("TabSheet2");
    PageControl1->addTab(m_backgrounds, tr("Backgrounds"));
    m_numbers = new NumbersPage(m_document, m_dialogs, m_edits);
    m_numbers->setObjectName("TabSheet3");
    PageControl1->addTab(m_numbers, tr("Numbers"));
    m_symbols = new SymbolsPage(m_document, m_dialogs, m_edits);
    m_symbols->setObjectName("TabSheet4");
    PageControl1->addTab(m_symbols, tr("Symbols"));
    PageControl1->setFixedSize(401, 273);
}

void TForm1::watchForChanges()
{
    // Every change to the theme is a step of the history; the title's mark
    // says whether the history stands where the theme was saved.
    QUndoStack& stack = m_edits->stack();
    connect(&stack, &QUndoStack::cleanChanged, this,
            [this](bool clean) { setWindowModified(!clean); });
    // A step put back shows the whole document, on the entry selected before.
    m_edits->showDocument = [this] { showPages(true); };
    const auto showUndo = [this, &stack] {
        m_undo->setEnabled(stack.canUndo());
        m_undo->setText(stack.canUndo() ? tr("&Undo %1").arg(stack.undoText()) : tr("&Undo"));
        m_redo->setEnabled(stack.canRedo());
        m_redo->setText(stack.canRedo() ? tr("&Redo %1").arg(stack.redoText()) : tr("&Redo"));
    };
    // Every change of what can be undone or redone moves the index (clear()
    // too), so that is the one signal to follow.
    connect(&stack, &QUndoStack::indexChanged, this, showUndo);
    showUndo();
    // A text field has an undo of its own, which would take Ctrl+Z from the
    // window's: the window's undoes the typing as well, as one step.
    for (QWidget* field : centralWidget()->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(field) || qobject_cast<QAbstractSpinBox*>(field))
            field->installEventFilter(this);
}

void TForm1::focusName()
{
    m_theme->focusName();
}

TForm1::~TForm1()
{
    // The pages and the preview hold references to the document, a member,
    // which goes before the base class deletes the child widgets; they go
    // first.
    delete m_preview;
    // The history goes while the window is still whole: a history being
    // cleared tells the window, which must not hear it half destroyed.
    disconnect(&m_edits->stack(), nullptr, this, nullptr);
    delete centralWidget();
    delete m_edits;
}

void TForm1::buildActions()
{
    struct Command {
        QAction** action;
        const char* name;
        QString text;
        QKeySequence shortcut;
        std::function<void()> run;
    };
    const Command commands[] = {
        {&m_new, "New1", tr("&New"), QKeySequence(Qt::CTRL | Qt::Key_N), [this] { New1Click(); }},
        {&m_open, "Load1", tr("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O),
         [this] { Load1Click(); }},
        {&m_save, "Save1", tr("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S),
         [this] { Save1Click(); }},
        {&m_saveAs, "Saveas1", tr("Save &as..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
         [this] { Saveas1Click(); }},
        {&m_import, "Importthemedatabase1", tr("&Import theme database..."), QKeySequence(),
         [this] { Importthemedatabase1Click(); }},
        {&m_create, "Createtheme1", tr("&Create theme"), QKeySequence(Qt::Key_F9),
         [this] { Createtheme1Click(); }},
        {&m_exit, "Exit1", tr("&Exit"), QKeySequence(Qt::CTRL | Qt::Key_Q),
         [this] { Exit1Click(); }},
        {&m_undo, "Undo1", tr("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z),
         [this] { Undo1Click(); }},
        {&m_redo, "Redo1", tr("&Redo"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
         [this] { Redo1Click(); }},
        {&m_previewTheme, "Previewtheme1", tr("&Preview theme"), QKeySequence(Qt::Key_F5),
         [this] { Previewtheme1Click(); }},
        {&m_about, "About1", tr("&About"), QKeySequence(), [this] { About1Click(); }},
    };
    for (const Command& c : commands) {
        auto* action = new QAction(c.text, this);
        action->setObjectName(QLatin1String(c.name));
        action->setShortcut(c.shortcut);
        // The window's error boundary: whatever a command throws ends the
        // command and shows in the error box.
        connect(action, &QAction::triggered, this,
                [this, run = c.run] { runCommand(m_dialogs, this, run); });
        *c.action = action;
    }
    m_redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // The four of them that have a tool button, which shows the hint.
    const std::pair<QAction*, std::pair<QIcon, QString>> buttons[] = {
        {m_new, {newThemeIcon(), tr("New theme")}},
        {m_open, {openThemeIcon(), tr("Open theme")}},
        {m_save, {saveThemeIcon(), tr("Save theme")}},
        {m_create, {createThemeIcon(), tr("Create theme")}},
    };
    for (const auto& [action, look] : buttons) {
        action->setIcon(look.first);
        action->setIconVisibleInMenu(false);
        action->setToolTip(look.second);
    }
}

void TForm1::buildToolButtons(QWidget* area)
{
    const std::pair<const char*, QAction*> buttons[] = {
        {"SpeedButton1", m_new},    // New
        {"SpeedButton2", m_open},   // Open
        {"SpeedButton3", m_save},   // Save
        {"SpeedButton4", m_create}, // Create theme
    };
    int x = 0;
    for (const auto& [name, action] : buttons) {
        auto* button = new QToolButton(area);
        button->setObjectName(QLatin1String(name));
        button->setAutoRaise(true);
        button->setIconSize(QSize(16, 16));
        button->setDefaultAction(action);
        button->setGeometry(x, 4, 23, 22);
        // Flat tool buttons take no keyboard focus: Tab goes from field to
        // field, and the menu and shortcuts reach the same commands.
        button->setFocusPolicy(Qt::NoFocus);
        x += 24;
    }
}

void TForm1::buildMenu()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->setObjectName("File1");
    file->addActions({m_new, m_open});
    m_recentMenu = file->addMenu(tr("Open &recent"));
    m_recentMenu->setObjectName("Openrecent1");
    // The list is read when the menu opens, so that it shows what exists.
    connect(file, &QMenu::aboutToShow, this, &TForm1::showRecentProjects);
    showRecentProjects();
    file->addAction(m_import);
    file->addActions({m_save, m_saveAs});
    file->addSeparator();
    file->addAction(m_create);
    file->addSeparator();
    file->addAction(m_exit);

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->setObjectName("Edit1");
    edit->addActions({m_undo, m_redo});

    QMenu* view = menuBar()->addMenu(tr("&View"));
    view->setObjectName("View1");
    view->addAction(m_previewTheme);

    QMenu* help = menuBar()->addMenu(tr("&?"));
    help->setObjectName("N1");
    help->addAction(m_about);
}

void TForm1::showRecentProjects()
{
    m_recentMenu->clear();
    const QStringList projects = recentProjects();
    for (int i = 0; i < projects.size(); ++i) {
        const QString path = projects[i];
        QString text = QDir::toNativeSeparators(path);
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* action = m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(text));
        connect(action, &QAction::triggered, this, [this, path] {
            runCommand(m_dialogs, this, [this, &path] { openRecentProject(path); });
        });
    }
    m_recentMenu->addSeparator();
    QAction* clear = m_recentMenu->addAction(tr("&Clear"));
    clear->setObjectName("Clearrecent1");
    connect(clear, &QAction::triggered, this, [this] {
        clearRecentProjects();
        showRecentProjects();
    });
    m_recentMenu->setEnabled(!projects.isEmpty());
}

void TForm1::openRecentProject(const QString& path)
{
    if (!maybeSaveChanges())
        return;
    openProject(path);
}

void TForm1::fitPagesToFont()
{
    // The pages share the room of the page control; a page whose controls
    // need more with the desktop's font makes it, and the window, larger.
    const QSize room = PageControl1->currentWidget()->size();
    QSize lacking(0, 0);
    for (int i = 0; i < PageControl1->count(); ++i)
        lacking = lacking.expandedTo(PageControl1->widget(i)->minimumSizeHint() - room);
    if (!lacking.isNull())
        PageControl1->setFixedSize(PageControl1->size() + lacking);
}

void TForm1::showThemePage()
{
    PageControl1->setCurrentIndex(0);
}

void TForm1::showDocument()
{
    showPages(false);
}

void TForm1::showPages(bool keepSelection)
{
    m_theme->showDocument();
    m_backgrounds->showDocument(keepSelection);
    m_numbers->showDocument();
    m_symbols->showDocument();
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Once the pages have their room, which the first layout gives them.
    QTimer::singleShot(0, this, &TForm1::fitPagesToFont);
    m_backgrounds->RefreshBackgroundGrid();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // The text fields leave Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y to the window.
    if (event->type() == QEvent::ShortcutOverride) {
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (const QAction* action : {m_undo, m_redo})
            if (action->shortcuts().contains(pressed)) {
                event->ignore();
                return true;
            }
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TForm1::isThemeModified() const
{
    return !m_edits->stack().isClean();
}

void TForm1::Undo1Click()
{
    m_edits->endTyping();
    m_edits->stack().undo();
}

void TForm1::Redo1Click()
{
    m_edits->endTyping();
    m_edits->stack().redo();
}

void TForm1::showFileInTitle()
{
    // The mark shows unsaved work ("harbour.ovt* — Orvella Vesterkit").
    const QString program = tr("Orvella Vesterkit");
    if (m_document.FileName.isEmpty()) {
        setWindowTitle(program + QStringLiteral("[*]"));
        return;
    }
    // "[*][*]" is Qt's way of writing a "[*]" that is no mark.
    QString file = QFileInfo(m_document.FileName).fileName();
    file.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    setWindowTitle(QStringLiteral("%1[*] \u2014 %2").arg(file, program));
}

bool TForm1::maybeSaveChanges()
{
    if (!isThemeModified())
        return true;
    switch (m_dialogs.askSave(this, tr("Save changes to the theme?"))) {
    case Dialogs::SaveChoice::Save:
        return Save1Click();
    case Dialogs::SaveChoice::Discard:
        return true;
    case Dialogs::SaveChoice::Cancel:
        break;
    }
    return false;
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (!maybeSaveChanges()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void TForm1::New1Click()
{
    if (m_document.HasContent() &&
        !m_dialogs.confirm(this, tr("Are you sure to start a new theme?")))
        return;
    m_document.ResetToDefaults();
    m_edits->startAfresh();
    showFileInTitle();
    showThemePage();
    showDocument();
    focusName();
}

void TForm1::Load1Click()
{
    if (!maybeSaveChanges())
        return;
    FileDialogRequest request = projectRequest("OpenDialog1", tr("Load Orvella theme"));
    request.mustExist = true;
    const std::optional<QString> path = m_dialogs.openFile(this, request);
    if (!path)
        return;
    openProject(*path);
}

void TForm1::openProject(const QString& path)
{
    // Whether the load ends normally or not, the window shows what the
    // document holds; an error is shown after that.
    QString failure;
    ProjectLoadNotes notes;
    const TThemeDocument before = m_document;
    try {
        BusyCursor busy;
        notes = LoadProject(m_document, path);
    } catch (const std::exception&) {
        failure = currentFailureText();
    }
    // A new history: what was read is where it starts; a project read only
    // in part is in no file. A file that could not be read at all left the
    // theme, its history and its saved state as they were.
    if (failure.isEmpty())
        m_edits->startAfresh();
    else if (m_document != before)
        m_edits->markUnsaved();
    showFileInTitle();
    showThemePage();
    showDocument();
    focusName();
    if (failure.isEmpty())
        addRecentProject(path);
    if (!failure.isEmpty())
        m_dialogs.error(this, failure);
    else if (!notes.missingFont.isEmpty())
        m_dialogs.information(
            this, tr("The font \"%1\" is not installed, so the theme has no digits. Choose "
                     "a font on the Numbers page, or install the font and open the theme "
                     "again.")
                      .arg(notes.missingFont));
}

void TForm1::Importthemedatabase1Click()
{
    if (!maybeSaveChanges())
        return;
    FileDialogRequest request;
    request.dialog = QStringLiteral("ImportDialog1");
    request.title = tr("Import Orvella theme database");
    request.filter = tr("Orvella theme database (*.pdb)");
    request.defaultSuffix = QStringLiteral("pdb");
    request.mustExist = true;
    const std::optional<QString> path = m_dialogs.openFile(this, request);
    if (path)
        importDatabase(*path);
}

void TForm1::importDatabase(const QString& path)
{
    const std::optional<ImportedProject> imported = importThemeDatabase(m_dialogs, this, path);
    if (!imported)
        return;
    openProject(imported->projectPath);
    if (!imported->notes.isEmpty())
        m_dialogs.information(this, importNotesText(imported->notes));
}

void TForm1::openOrImport(const QString& path)
{
    runCommand(m_dialogs, this, [this, &path] {
        if (!maybeSaveChanges())
            return;
        if (isThemeDatabaseFile(path))
            importDatabase(path);
        else
            openProject(path);
    });
}

namespace
{

// The local files a drag carries (a URL of another kind has no local file
// name, an empty one).
QStringList draggedFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (QFileInfo(url.toLocalFile()).isFile())
            files.append(url.toLocalFile());
    return files;
}

bool isProjectName(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("ovt"), Qt::CaseInsensitive) == 0;
}

} // namespace

void TForm1::dragEnterEvent(QDragEnterEvent* event)
{
    // What the drag holds is read once, here, not on every move.
    m_dragged = {};
    const QStringList files = draggedFiles(event->mimeData());
    if (files.size() == 1 && (isProjectName(files.front()) || isThemeDatabaseFile(files.front())))
        m_dragged.openable = files.front();
    else
        for (const QString& file : files)
            if (declaredPictureSize(file).isValid())
                m_dragged.pictures.append(file);
    dragMoveEvent(event);
}

bool TForm1::acceptsDrop(const QPoint& pos) const
{
    if (!m_dragged.openable.isEmpty())
        return true;
    // Pictures only on the Backgrounds page, which adds them.
    return !m_dragged.pictures.isEmpty() && PageControl1->currentWidget() == m_backgrounds &&
           m_backgrounds->rect().contains(m_backgrounds->mapFrom(this, pos));
}

void TForm1::dragMoveEvent(QDragMoveEvent* event)
{
    if (acceptsDrop(event->position().toPoint()) && (event->possibleActions() & Qt::CopyAction)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TForm1::dropEvent(QDropEvent* event)
{
    if (!acceptsDrop(event->position().toPoint())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The work, with its dialogs, starts once the drop has ended, so that
    // the program the files came from is not kept waiting.
    const Dragged dropped = std::exchange(m_dragged, {});
    QTimer::singleShot(0, this, [this, dropped] {
        if (!dropped.openable.isEmpty()) {
            openOrImport(dropped.openable);
            return;
        }
        for (const QString& picture : dropped.pictures)
            runCommand(m_dialogs, this, [&] { m_backgrounds->addBackground(picture); });
    });
}

bool TForm1::Save1Click()
{
    if (m_document.FileName.isEmpty())
        return Saveas1Click();
    // The title names the file already; the mark of unsaved work goes.
    return runCommand(m_dialogs, this, [this] {
        SaveProject(m_document, m_document.FileName);
        m_edits->markSaved();
        addRecentProject(m_document.FileName);
    });
}

bool TForm1::Saveas1Click()
{
    FileDialogRequest request = projectRequest("SaveDialog1", tr("Save Orvella theme"));
    request.confirmOverwrite = true;
    // The theme's name, made a safe file name, in the project's folder (or
    // the one the dialogs showed last).
    if (!m_document.Name.trimmed().isEmpty()) {
        QString folder = m_document.FileName.isEmpty()
                             ? lastDialogFolder()
                             : QFileInfo(m_document.FileName).absolutePath();
        if (folder.isEmpty())
            folder = QDir::currentPath();
        request.fileName = QDir(folder).filePath(projectFileName(m_document.Name));
    }
    const std::optional<QString> path = m_dialogs.saveFile(this, request);
    if (!path)
        return false;
    return runCommand(m_dialogs, this, [this, &path] {
        SaveProject(m_document, *path);
        m_edits->markSaved();
        showFileInTitle();
        addRecentProject(*path);
    });
}

void TForm1::Previewtheme1Click()
{
    if (!m_preview) {
        // A window of its own beside the editor's; it follows the document
        // while it is shown.
        m_preview = new ThemePreview(m_document, m_dialogs, this);
        m_preview->placeBeside(*this);
    }
    // Shown anew, the window builds the theme when it changed since the last
    // time; already on screen, it builds it again at once.
    const bool shown = m_preview->isVisible();
    m_preview->show();
    m_preview->raise();
    m_preview->activateWindow();
    if (shown)
        m_preview->refreshNow();
}

void TForm1::Createtheme1Click()
{
    if (m_document.FileName.isEmpty() && !Saveas1Click())
        return;
    const QString output = replaceExtension(m_document.FileName, QStringLiteral(".pdb"));
    runCommand(m_dialogs, this, [this, &output] {
        // A project named *.pdb would be replaced by its own database.
        if (output == m_document.FileName)
            throw UserError(tr("The theme database would replace the project file %1; "
                               "save the project under a name ending in .ovt first.")
                                .arg(output));
        CreateThemeDatabase(output);
    });
}

void TForm1::CreateThemeDatabase(const QString& outputPath)
{
    centreWindowOver(m_progress, this);
    {
        const ShownWhile shown(m_progress);
        const BusyCursor busy;
        ::vk::CreateThemeDatabase(m_document, outputPath, m_progress);
    }
    m_dialogs.information(this, themeSavedMessage(m_document.Name, outputPath));
}

void TForm1::Exit1Click()
{
    close();
}

void TForm1::About1Click()
{
    m_dialogs.information(this, tr("Orvella Vesterkit") + '\n' + tr("V1.0 Beta"));
}

} // namespace vk
