// SPDX-License-Identifier: MIT
#pragma once

#include "database/ThemeReader.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QThreadPool>
#include <QWidget>

class QComboBox;
class QLabel;
class QLayout;
class QScrollArea;
class QTimer;
class QVBoxLayout;

namespace vk
{

class TThemeDocument;
struct DecodedBitmap;

// "Theme preview": what the theme database holds, as the handheld gets it.
// It builds the theme in memory with the build of "Create theme" (nothing is
// written), reads every picture record back with the database reader and
// shows each background with the set, page and hours it is shown in, the
// digit strip and the symbols strip at their encoded depths, transparent
// pixels as a checkerboard, and the database's size and record count. A
// theme that cannot be built shows the build's error instead.
//
// Not modal; it follows the document on its own: while shown, it looks for
// a change every moment (the fields, the strips and the background files)
// and builds again when it finds one.
class ThemePreview : public QWidget
{
    Q_OBJECT
public:
    explicit ThemePreview(const TThemeDocument& doc, QWidget* parent = nullptr);
    ~ThemePreview() override;

    // Builds and shows the theme now, whether or not it changed.
    void refreshNow();

    // One picture record as shown: its record index and its picture at 1x,
    // transparent pixels already drawn as the checkerboard.
    struct Shown {
        int record = 0;
        QImage picture;
        QWidget* view = nullptr; // shows the picture at the zoom
    };
    const QList<Shown>& shownPictures() const { return m_shown; }
    // The database that was built; empty when the build failed.
    const QByteArray& database() const { return m_database; }
    // The build's error; empty when it succeeded.
    const QString& errorText() const { return m_error; }
    int zoom() const { return m_zoom; }
    // A build of a change runs in the background.
    bool building() const { return m_building; }
    // How many builds the window has started, in the background or not.
    int builds() const { return m_buildNumber; }

    // How often the window looks for a change, in milliseconds.
    static constexpr int kFollowInterval = 300;

    // The picture of a decoded record with its transparent pixels replaced
    // by the checkerboard (squares of 4 pixels, white and light gray).
    static QImage withCheckerboard(const DecodedBitmap& bitmap);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // A build and what the database reader made of it, the pictures with
    // their checkerboards; or the build's error.
    struct BuiltTheme {
        QByteArray bytes;
        ThemeDatabase theme;
        QString error;
    };
    static BuiltTheme buildTheme(const TThemeDocument& doc);

    // Starts a build in the background when the document changed.
    void followDocument();
    // Builds and shows the theme at once.
    void rebuild();
    void showBuilt(const BuiltTheme& built);
    void showError();
    void addPicture(const ThemeImage& image, QLayout* into);
    void showBackgrounds(const ThemeDatabase& theme);
    void showStrip(const QString& title, const QList<ThemeImage>& cells, const QList<int>& order);
    void showZoom();
    void clearContent();
    QByteArray fingerprint() const;

    const TThemeDocument& m_doc;
    QLabel* m_summary = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    QTimer* m_follow = nullptr;

    QByteArray m_builtFrom;  // fingerprint of the document last built
    bool m_building = false; // a build runs in the background
    int m_buildNumber = 0;   // of the latest build; older results are dropped
    QByteArray m_database;
    QString m_error;
    QList<Shown> m_shown;
    int m_zoom = 2;
    QThreadPool m_worker; // last: the destructor waits for it first
};

} // namespace vk
