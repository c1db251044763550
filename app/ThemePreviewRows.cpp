// SPDX-License-Identifier: MIT
#include "app/ThemePreviewRows.h"

#include "imaging/ColorDepth.h"
#include "imaging/PalmBitmapDecode.h"
#include "imaging/PalmPalette.h"
#include "ui/Checkerboard.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QTemporaryFile>
#include <QToolTip>

#include <exception>

namespace vk
{

// Decodes the picture records of a built theme and shows them as rows in a list view. The model
// holds the content and a picture cache keyed by record number; the delegate keeps a reference to
// the model and so must not outlive it. To paint, the delegate lays out a row's rectangles and
// asks the model for each picture, which is decoded on a cache miss. Measuring, painting and tool
// tips rely on matching geometry, so a change of spacing has to reach all three.
QImage withCheckerboard(const DecodedBitmap& bitmap)
{
    // The loop below reads every pixel as a QRgb, which needs a format of 32 bits per pixel.
    QImage picture = bitmap.picture.convertToFormat(QImage::Format_RGB32);
    if (!bitmap.transparent)
        return picture;
    // A pixel is transparent when it is stored as the transparent value: the
    // index at depths -1..2, the 5-6-5 value of the colour at 65k colours.
    TPalmPalette palette;
    palette.mode = bitmap.depth;
    const bool direct = bitmap.depth == kDepth65k;
    // Both sides of the comparison go through the same conversion, so colours are matched at the
    // precision they are stored in.
    const std::uint32_t wanted = direct ? palette.ColorTo16Bit(bitmap.transparentColor)
                                        : std::uint32_t(bitmap.transparentIndex);
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const WinColor c = fromQRgb(row[x]);
            const std::uint32_t value =
                direct ? palette.ColorTo16Bit(c) : std::uint32_t(palette.ColorToIndex(c));
            if (value == wanted)
                row[x] = checkerboardColor(x, y);
        }
    }
    return picture;
}

// --- PreviewModel --------------------------------------------------------------

PreviewModel::PreviewModel(QObject* parent) : QAbstractListModel(parent)
{
    m_cache.setMaxCost(kCacheBytes);
}

int PreviewModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a row has no children.
    return parent.isValid() ? 0 : int(m_content.rows.size());
}

QVariant PreviewModel::data(const QModelIndex& index, int role) const
{
    // row() and its callers index the list unchecked, so this is the place where a stale row
    // number is caught.
    if (!index.isValid() || index.row() >= m_content.rows.size())
        return {};
    // The delegate paints each row and gives each picture its own tip; the
    // text is what a screen reader reads.
    if (role == Qt::DisplayRole)
        return m_content.rows[index.row()].text;
    return {};
}

// The contents are swapped, so the old rows and their file go back to the caller, who decides when
// they are released.
PreviewContent PreviewModel::setContent(PreviewContent content)
{
    // Compared before the swap. The line count stands for a text's height, because textSize()
    // multiplies lines by the line spacing.
    const auto sameShape = [&] {
        if (content.rows.size() != m_content.rows.size())
            return false;
        for (qsizetype i = 0; i < content.rows.size(); ++i)
            if (content.rows[i].kind != m_content.rows[i].kind ||
                content.rows[i].sizes != m_content.rows[i].sizes ||
                content.rows[i].text.count(QLatin1Char('\n')) !=
                    m_content.rows[i].text.count(QLatin1Char('\n')))
                return false;
        return true;
    }();
    // Two empty lists also have the same shape, but there is no first or last index to report, so
    // they take the reset.
    if (sameShape && !content.rows.isEmpty()) {
        // The view keeps its layout and place; every row is painted anew.
        std::swap(m_content, content);
        // Keys are record numbers, and the same number may be another picture in the new database.
        m_cache.clear();
        m_decoded = 0;
        emit dataChanged(index(0), index(int(m_content.rows.size()) - 1));
        return content;
    }
    beginResetModel();
    std::swap(m_content, content);
    m_cache.clear();
    m_decoded = 0;
    endResetModel();
    return content;
}

// The image is returned by value and shares its pixels, so it stays valid when the cache drops its
// entry. A failed decode is not cached and is tried again at the next request.
QImage PreviewModel::picture(int record) const
{
    if (const QImage* cached = m_cache.object(record))
        return *cached;
    QImage picture;
    try {
        picture = withCheckerboard(decodePalmBitmap(recordBytes(m_content.database, record)));
    } catch (const std::exception&) {
        // The build's reading checked every record; a file gone meanwhile
        // shows as an empty place until the next build.
        return {};
    }
    ++m_decoded;
    const qint64 cost = qint64(picture.sizeInBytes());
    // The cost is in bytes: a 320 x 320 picture takes 409600, so 81 of them fit. QCache deletes an
    // object that exceeds the whole limit at once, which is why the local copy is returned.
    m_cache.insert(record, new QImage(picture), cost);
    return picture;
}

// --- PreviewDelegate -----------------------------------------------------------

namespace
{

constexpr int kCaptionGap = 8; // between a background and its caption
constexpr int kCellGap = 1;    // between the cells of a strip

QFont headingFont(QFont font)
{
    font.setBold(true);
    return font;
}

// The widest line gives the width. An empty text still counts as one line.
QSize textSize(const QFontMetrics& metrics, const QString& text)
{
    int width = 0;
    int lines = 0;
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        width = std::max(width, metrics.horizontalAdvance(line.toString()));
        ++lines;
    }
    return {width, lines * metrics.lineSpacing()};
}

// Zoom scales the cells but not the gap: two cells of 10 x 12 at zoom 2 give 20 + 20 + 1 = 41 by
// 24.
QSize picturesSize(const PreviewRow& row, int zoom)
{
    int width = 0, height = 0;
    for (const QSize& s : row.sizes) {
        width += s.width() * zoom;
        height = std::max(height, s.height() * zoom);
    }
    width += kCellGap * int(std::max<qsizetype>(0, row.sizes.size() - 1));
    return {width, height};
}

} // namespace

PreviewDelegate::PreviewDelegate(const PreviewModel& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model)
{
}

// Expects the full row rectangle, since it adds the margin itself. With the left edge at 0 and
// cells 10 wide at zoom 2, they start at 4 and 25.
QList<QRect> PreviewDelegate::pictureRects(const PreviewRow& row, const QRect& rect) const
{
    QList<QRect> rects;
    int x = rect.left() + kMargin;
    for (const QSize& s : row.sizes) {
        rects.append(QRect(QPoint(x, rect.top() + kMargin), s * m_zoom));
        x += s.width() * m_zoom + kCellGap;
    }
    return rects;
}

QSize PreviewDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return rowSize(m_model.row(index.row()), option);
}

QSize PreviewDelegate::rowSize(const PreviewRow& row, const QStyleOptionViewItem& option) const
{
    switch (row.kind) {
    case PreviewRow::Heading:
        // Measured in bold because it is painted in bold. The third margin is the extra space
        // above a heading that paintRow() leaves.
        return textSize(QFontMetrics(headingFont(option.font)), row.text) +
               QSize(2 * kMargin, 2 * kMargin + kMargin);
    case PreviewRow::Note:
        return textSize(option.fontMetrics, row.text) + QSize(2 * kMargin, 2 * kMargin);
    case PreviewRow::Background: {
        const QSize pictures = picturesSize(row, m_zoom);
        const QSize caption = textSize(option.fontMetrics, row.text);
        // The caption stands beside the picture, so the taller of the two sets the height.
        return {pictures.width() + kCaptionGap + caption.width() + 2 * kMargin,
                std::max(pictures.height(), caption.height()) + 2 * kMargin};
    }
    case PreviewRow::Strip: {
        const QSize pictures = picturesSize(row, m_zoom);
        const QSize caption = textSize(option.fontMetrics, row.text);
        // Here the caption stands below, so heights add up and the wider part sets the width.
        return {std::max(pictures.width(), caption.width()) + 2 * kMargin,
                pictures.height() + kMargin + caption.height() + 2 * kMargin};
    }
    }
    return {};
}

void PreviewDelegate::drawText(QPainter* painter, const QRect& rect, const QString& text,
                               const QFont& font, const QPalette& palette) const
{
    painter->setFont(font);
    painter->setPen(palette.color(QPalette::Text));
    painter->drawText(rect, int(Qt::AlignLeft | Qt::AlignTop), text);
}

void PreviewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    paintRow(painter, option, m_model.row(index.row()));
}

void PreviewDelegate::paintRow(QPainter* painter, const QStyleOptionViewItem& option,
                               const PreviewRow& row) const
{
    const QRect inner = option.rect.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    // Font, pen and render hint change below and must not carry over to the caller's next drawing.
    painter->save();
    switch (row.kind) {
    case PreviewRow::Heading:
        drawText(painter, inner.adjusted(0, kMargin, 0, 0), row.text, headingFont(option.font),
                 option.palette);
        break;
    case PreviewRow::Note:
        drawText(painter, inner, row.text, option.font, option.palette);
        break;
    case PreviewRow::Background:
    case PreviewRow::Strip: {
        // Without smoothing, each picture pixel stays a sharp square when enlarged.
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        const QList<QRect> rects = pictureRects(row, option.rect);
        // The rectangles come from sizes, so records must have at least as many entries. A null
        // picture draws nothing and leaves its place empty.
        for (qsizetype i = 0; i < rects.size(); ++i)
            painter->drawImage(rects[i], m_model.picture(row.records[i]));
        const QSize pictures = picturesSize(row, m_zoom);
        // These offsets mirror the ones rowSize() reserves.
        const QRect caption = row.kind == PreviewRow::Background
                                  ? inner.adjusted(pictures.width() + kCaptionGap, 0, 0, 0)
                                  : inner.adjusted(0, pictures.height() + kMargin, 0, 0);
        drawText(painter, caption, row.text, option.font, option.palette);
        break;
    }
    }
    painter->restore();
}

bool PreviewDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (!event || event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // Each picture of a row has its own tip.
    const PreviewRow& row = m_model.row(index.row());
    const QList<QRect> rects = pictureRects(row, option.rect);
    for (qsizetype i = 0; i < rects.size() && i < row.tips.size(); ++i)
        if (rects[i].contains(event->pos())) {
            // Given the picture's rectangle, Qt hides the tip once the cursor leaves it.
            QToolTip::showText(event->globalPos(), row.tips[i], view->viewport(), rects[i]);
            return true;
        }
    // Over a caption or a gap, a tip left from a neighbouring picture goes away.
    QToolTip::hideText();
    return true;
}

} // namespace vk
