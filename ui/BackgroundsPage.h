// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace vk
{

struct BackgroundData;
class Dialogs;
class TThemeDocument;
class Tbackdialog;
class ThemeEdits;

// The "Backgrounds" tab: the colour depth of every background picture and the
// list of background entries, which are added, edited and deleted through the
// background dialog.
class BackgroundsPage : public QWidget
{
    Q_OBJECT
public:
    // Every change is a step in `edits`; without them the page keeps a
    // history of its own.
    BackgroundsPage(TThemeDocument& doc, Dialogs& dialogs, ThemeEdits* edits = nullptr,
                    QWidget* parent = nullptr);
    ~BackgroundsPage() override;

    // Shows the document's fields: the depth list (without running its change
    // handler) and the grid, on its first entry; or, with `keepSelection`
    // (a step undone or redone), on the entry selected before.
    void showDocument(bool keepSelection = false);
    // Refills backGrid from the document's Backgrounds.
    void RefreshBackgroundGrid();

    // The background dialog, created with the page and kept for its life.
    Tbackdialog& backdialog();

    // Copies the dialog's entry into Backgrounds[index], an entry of the
    // list (the selected one). A drop-down with no
    // item chosen leaves its value as it was.
    void StoreBackgroundEntry(int index);

    // Add: the background dialog with the presets of a new entry and
    // `picture` in its file-name field (empty: the name of its last use);
    // with Ok, the entry is appended and selected, one step.
    void addBackground(const QString& picture = QString());

    // Controls.
    QComboBox* ComboBox1 = nullptr;   // "Colors:", item index = BackDepth
    QCheckBox* backdither = nullptr;  // "Dither": BackDither
    QTableWidget* backGrid = nullptr; // the entries, a row each (gridColumns)
    QLabel* Label3 = nullptr;         // "No backgrounds", under the grid while it is hidden
    QPushButton* Button2 = nullptr;   // "Add": a new entry through the dialog
    QPushButton* Button3 = nullptr;   // "Edit": the selected entry through the dialog
    QPushButton* Button4 = nullptr;   // "Delete": the selected entry, without asking

public slots:
    void Button2Click(); // Add
    void Button3Click(); // Edit
    void Button4Click(); // Delete
    void ComboBox1Change(int index);
    void backditherClick(bool checked);

private:
    // One column of backGrid: its title, its width and what its cell shows
    // of an entry.
    struct GridColumn {
        QString title;
        int width;
        QString (*text)(const BackgroundData& entry);
    };
    // Left to right.
    static QList<GridColumn> gridColumns();

    // The entry of the selected grid row, or -1 when no entry is selected.
    int selectedEntry() const;
    void makeControls();
    void makeGrid();
    void makeButtons();
    void connectControls();
    void prepareDialog();
    int showDialog();

    TThemeDocument& m_doc;
    Dialogs& m_dialogs;
    std::unique_ptr<ThemeEdits> m_ownEdits;
    ThemeEdits& m_edits;
    // No child of the page, so that its controls, named like the page's own,
    // are not found among the window's; it is placed over the window when shown.
    std::unique_ptr<Tbackdialog> m_dialog;
};

} // namespace vk
