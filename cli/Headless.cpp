// SPDX-License-Identifier: MIT
#include "cli/Headless.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace vk
{

namespace
{

QtMessageHandler qtDefaultHandler = nullptr;

void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Without a desktop session Qt warns that it picked a runtime folder of
    // its own; for a command-line tool that is noise on standard error.
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: ")))
        return;
    if (qtDefaultHandler)
        qtDefaultHandler(type, context, message);
}

} // namespace

void PrepareHeadlessQt()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qtDefaultHandler = qInstallMessageHandler(quietHandler);
}

} // namespace vk
