// SPDX-License-Identifier: MIT
#pragma once

#include "app/ThemePreviewRows.h"
#include "document/ThemeDocument.h"

#include <QByteArray>
#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QWidget>

#include <atomic>
#include <memory>

class QComboBox;
class QFileSystemWatcher;
class QLabel;
class QListView;
class QPushButton;
class QTemporaryDir;
class QTimer;

namespace vk
{

class Dialogs;

// "Theme preview": what the theme database holds, as the handheld gets it.
// It builds the theme with the build of "Create theme" into a temporary file
// of its own (nothing of the user's is written), reads it back with the
// database reader and shows each background with the set, page and hours it
// is shown in, the digit strip and the symbols strip at their encoded
// depths, transparent pixels as a checkerboard, and the database's size and
// record count. A theme that cannot be built shows the build's error.
//
// The rows are a model shown by a list view, which makes only the rows on
// screen: a picture is decoded from its record when its row is first
// painted. Every build runs on a thread of its own, the first one too, with
// a progress line in the window; a new build's rows replace the old ones in
// the same view.
//
// Not modal; it follows the document on its own while it is shown: a change
// of what the build reads is noticed at the next look (every
// kFollowInterval, which compares the document with the one last built and
// touches no file), and a change of a background file through a watch on
// the files and their folders.
class ThemePreview : public QWidget
{
    Q_OBJECT
public:
    ThemePreview(const TThemeDocument& doc, Dialogs& dialogs, QWidget* parent = nullptr);
    ~ThemePreview() override;

    // A build under way, and what it gives the window.
    struct Build;
    struct Result;

    // Builds the theme again now, whether or not it changed; in the
    // background, like every build. rebuilt() tells when it is shown.
    void refreshNow();

    // Puts the window beside `editor`, to its right where there is room,
    // and always inside the available area of the editor's screen.
    void placeBeside(const QWidget& editor);

    // "Export picture...": asks for a file and saves picture() there as PNG.
    void exportPicture();
    // What the window shows as one picture, at the zoom: the theme's name
    // and size, then its rows. A theme too tall for one picture keeps its
    // first backgrounds, a line saying how many are left out, and the
    // strips.
    QImage picture() const;
    // The tallest picture() makes.
    static constexpr int kMostPictureHeight = 16384;

    const PreviewModel& model() const { return *m_model; }
    // The picture records the rows show, in their order.
    QList<int> shownRecords() const;
    QListView* view() const { return m_view; }
    // The database that was built (read from the preview's own file); empty
    // when the build failed.
    QByteArray database() const;
    // The build's error; empty when it succeeded.
    const QString& errorText() const { return m_error; }
    int zoom() const;
    // A build runs in the background.
    bool building() const { return m_running != nullptr; }
    // How many builds the window has started.
    int builds() const { return m_buildNumber; }
    // How many files and folders are watched for changes.
    int watchedPaths() const;

    // How often the window compares the document with the one last built,
    // in milliseconds.
    static constexpr int kFollowInterval = 300;

signals:
    // A build's result, its rows or its error, is now shown.
    void rebuilt();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Starts a build of the document as it is now; one already running is
    // told to stop and its result dropped.
    void startBuild();
    void finishBuild(const std::shared_ptr<Result>& result);
    void followDocument();
    void showProgress();
    void release(PreviewContent old);
    void watch(const QStringList& files, const QStringList& folders);
    void addWatchesLater();
    bool sameAsBuilt();

    const TThemeDocument& m_doc;
    Dialogs& m_dialogs;
    QLabel* m_summary = nullptr;
    QLabel* m_progress = nullptr;
    QLabel* m_errorLabel = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QPushButton* m_export = nullptr;
    QListView* m_view = nullptr;
    PreviewModel* m_model = nullptr;
    PreviewDelegate* m_delegate = nullptr;
    QTimer* m_follow = nullptr;
    QTimer* m_progressTimer = nullptr;
    QFileSystemWatcher* m_watcher = nullptr;
    QStringList m_toWatch; // paths still to be added, a batch a turn
    QSet<QString> m_watched;
    int m_keepPlace = -1; // where the rows built again go back to, in pixels

    TThemeDocument m_builtFrom; // what the last build started from
    bool m_haveBuilt = false;
    bool m_filesChanged = false; // a watched file or folder changed since
    QString m_error;
    int m_buildNumber = 0;
    std::shared_ptr<Build> m_running;
    std::unique_ptr<QTemporaryDir> m_files; // the preview's own databases
    QThreadPool m_worker;                   // last: the destructor waits for it first
};

} // namespace vk
