// SPDX-License-Identifier: MIT
#pragma once

#include "imaging/PalmPalette.h"

#include <QWidget>

#include <cstdint>

namespace vk
{

// The 256-colour table drawn as a grid of square swatches, ColCount to a row.
// A left click picks col1 (outlined white), a right click col2 (outlined red).
// Entry 255 is shown lime with a black ring. The colour depth the table's
// mapping works in is the mode property.
class PalmPaletteView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int ColCount READ ColCount WRITE setColCount)
    Q_PROPERTY(int col1 READ col1 WRITE setcol1)
    Q_PROPERTY(int col2 READ col2 WRITE setcol2)
    Q_PROPERTY(int mode READ mode WRITE setMode)

public:
    explicit PalmPaletteView(QWidget* parent = nullptr);

    int ColCount() const { return m_colCount; }
    // Values below 1 are taken as 1, so that every cell has a column.
    void setColCount(int value);

    int col1() const { return m_col1; }
    void setcol1(int value);
    int col2() const { return m_col2; }
    void setcol2(int value);

    int mode() const { return m_mapping.mode; }
    void setMode(int value) { m_mapping.mode = value; }
    const TPalmPalette& mapping() const { return m_mapping; }

    // Side of one square cell in pixels: width() / ColCount.
    int cellSize() const;
    // The table entry under a point, or -1 where there is none.
    int entryAt(QPoint point) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TPalmPalette m_mapping;
    int m_colCount = 16;
    std::uint8_t m_col1 = 0;
    std::uint8_t m_col2 = 0;
};

} // namespace vk
