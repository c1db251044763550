// SPDX-License-Identifier: MIT
#pragma once

#include "database/PDBReader.h"

#include <QAbstractListModel>
#include <QCache>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStyledItemDelegate>

#include <memory>

class QTemporaryFile;

namespace vk
{

struct DecodedBitmap;

// The picture of a decoded record with its transparent pixels replaced by
// the checkerboard (squares of 4 pixels, white and light gray).
QImage withCheckerboard(const DecodedBitmap& bitmap);

// One row of the theme preview: a heading, a line of text, a background
// picture with the sets, pages and hours it is shown in, or the cells of a
// strip side by side with a line under them.
struct PreviewRow {
    enum Kind { Heading, Note, Background, Strip };
    Kind kind = Note;
    QString text;        // the heading, the note, or the caption
    QList<int> records;  // the picture records shown, left to right
    QList<QSize> sizes;  // each record's picture size
    QList<QString> tips; // each record's tool tip
};

// What one build of the theme gives the preview: the database (in a
// temporary file, read record by record) and the rows that show it.
struct PreviewContent {
    std::shared_ptr<QTemporaryFile> file; // holds the database's bytes
    PalmDatabase database;                // its index; records stay in the file
    qint64 bytes = 0;
    int records = 0;
    QList<PreviewRow> rows;
};

// The rows of the theme preview. Only what a view asks for is made: a
// picture is decoded from its record when its row is first painted and kept
// in a cache of bounded size, so that a theme of thousands of backgrounds
// costs what is on screen.
class PreviewModel final : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit PreviewModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Replaces what the rows show and returns what they showed. When the
    // rows keep their number and sizes the view keeps its place; otherwise
    // the model is reset.
    [[nodiscard]] PreviewContent setContent(PreviewContent content);
    const PreviewContent& content() const { return m_content; }
    const PreviewRow& row(int i) const { return m_content.rows[i]; }

    // The picture of a record at 1x with transparent pixels drawn as the
    // checkerboard; null when the record cannot be decoded.
    QImage picture(int record) const;
    // How many pictures were decoded since the content was set (each at
    // most once while it stays in the cache).
    int decodedPictures() const { return m_decoded; }

    // The most bytes of decoded pictures kept.
    static constexpr qint64 kCacheBytes = 32 << 20;

private:
    PreviewContent m_content;
    mutable QCache<int, QImage> m_cache;
    mutable int m_decoded = 0;
};

// Paints the preview's rows: pictures at a whole-number zoom, each picture
// pixel a square on screen, drawn from the decoded picture when painted.
class PreviewDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit PreviewDelegate(const PreviewModel& model, QObject* parent = nullptr);

    void setZoom(int zoom) { m_zoom = zoom; }
    int zoom() const { return m_zoom; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The same for a row that need not be one of the model's.
    QSize rowSize(const PreviewRow& row, const QStyleOptionViewItem& option) const;
    void paintRow(QPainter* painter, const QStyleOptionViewItem& option,
                  const PreviewRow& row) const;
    // Where each picture of a row goes inside the row's rectangle.
    QList<QRect> pictureRects(const PreviewRow& row, const QRect& rect) const;

    static constexpr int kMargin = 4;

private:
    void drawText(QPainter* painter, const QRect& rect, const QString& text, const QFont& font,
                  const QPalette& palette) const;

    const PreviewModel& m_model;
    int m_zoom = 2;
};

} // namespace vk
