#pragma once

#include "document/ThemeDocument.h"

#include <QMainWindow>

namespace vk
{

// The editor's main window. It owns the one theme document of the run.
class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    TThemeDocument& document() { return m_document; }

private:
    TThemeDocument m_document;
};

} // namespace vk
