// SPDX-License-Identifier: MIT
#include "app/EditorCommandLine.h"

#include "app/TForm1.h"
#include "platform/Licence.h"
#include "ui/WindowPlacement.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

namespace vk
{

namespace
{

// The translation context of the texts of this file.
struct Texts {
    // Gives the free functions here a static tr() with a context of its own, since none of them
    // belongs to a QObject class.
    Q_DECLARE_TR_FUNCTIONS(vk::EditorCommandLine)
};

// The options QGuiApplication and QApplication take for themselves, with
// whether each takes a value. Known here only so that they are not taken
// for mistakes, or their values for the project.
struct QtOption {
    // Without leading dashes, the form in which the parser registers option names.
    const char* name;
    bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},
    {"qwindowtitle", true},    {"reverse", false},
    {"session", true},         {"display", true},
    {"geometry", true},        {"style", true},
    {"stylesheet", true},      {"widgetcount", false},
    {"nograb", false},         {"dograb", false},
    {"sync", false},
};

// The first line ends with its own newline, so the licence notice starts on a line of its own.
QString versionText()
{
    return Texts::tr("vesterkit (Orvella Vesterkit) %1\n").arg(QStringLiteral(VK_VERSION)) +
           licenceNotice();
}

// The platform plug-in names asked for, in the order Qt tries them; empty
// when nothing is named and Qt takes its default.
QStringList namedPlatforms(const QStringList& arguments, const QProcessEnvironment& environment)
{
    // The environment is only the starting value: a platform option on the command line replaces
    // it, and the last such option wins.
    QString named = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    // Starts after the program name and stops one short of the end, so that arguments[i + 1]
    // exists; a trailing "-platform" without a value is ignored.
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("-platform") ||
            arguments[i] == QLatin1String("--platform"))
            named = arguments[i + 1];
    }
    QStringList platforms;
    // "wayland;xcb:opts" gives "wayland" and "xcb", in that order.
    for (const QString& entry : named.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        platforms.append(entry.section(QLatin1Char(':'), 0, 0).trimmed()); // "xcb:opts"
    // An entry such as ":opts" or a blank one has no name left. Dropping it lets a list without
    // names count as empty, so the caller uses the defaults.
    platforms.removeAll(QString());
    return platforms;
}

} // namespace

EditorRequest parseEditorArguments(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        Texts::tr("Orvella Vesterkit: design themes for the Orvella clock for Palm OS handhelds\n"
                  "and compile them into Palm theme databases. Themes can also be compiled\n"
                  "without a window, with vesterkit-build."));
    // Qt's own options are single-dash words ("-platform offscreen").
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    for (const QtOption& o : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(o.name));
        // A value name is what makes the parser take the next argument as the option's value.
        // Without it, "-platform offscreen a.ovt" would leave two positional arguments and be
        // refused as two projects.
        if (o.takesValue)
            option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.addPositionalArgument(
        QStringLiteral("file"),
        Texts::tr("The theme project (.ovt) to open, as File > Open does, or the theme "
                  "database (.pdb) to import, as File > Import theme database does."),
        QStringLiteral("[PROJECT.ovt | THEME.pdb]"));

    EditorRequest request;
    // parse() only reports failure, where process() would print and end the program itself. The
    // result is kept until help and version have been looked at, so "--help" beside an unknown
    // option still gives the help.
    const bool understood = parser.parse(arguments);
    // addHelpOption() also registers "help-all", which the returned option does not cover, so it
    // is asked for by name.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        request.action = EditorRequest::Action::Help;
        request.text = parser.helpText();
        return request;
    }
    if (parser.isSet(version)) {
        request.action = EditorRequest::Action::Version;
        request.text = versionText();
        return request;
    }
    const QStringList projects = parser.positionalArguments();
    // A parse error goes first, as its text says more than the count of projects would.
    if (!understood || projects.size() > 1) {
        request.action = EditorRequest::Action::Misuse;
        request.text =
            !understood ? parser.errorText()
                        : Texts::tr("only one project can be opened, not %1").arg(projects.size());
        return request;
    }
    // The open dialog gives a full path; so does the command line.
    if (!projects.isEmpty())
        request.project = QFileInfo(projects.front()).absoluteFilePath();
    // With no file named, the action is still Open and the project is empty.
    return request;
}

bool editorDisplayAvailable(const QStringList& arguments, const QProcessEnvironment& environment)
{
    // A variable that is set but empty counts as missing.
    const auto has = [&](const char* name) {
        return !environment.value(QString::fromLatin1(name)).isEmpty();
    };
    QStringList platforms = namedPlatforms(arguments, environment);
    if (platforms.isEmpty())
        platforms = {QStringLiteral("xcb"), QStringLiteral("wayland")};
    // One usable platform is enough: for "wayland;xcb" with only DISPLAY set, the first entry
    // fails and the second returns true.
    for (const QString& platform : platforms) {
        if (platform == QLatin1String("xcb")) {
            if (has("DISPLAY"))
                return true;
        } else if (platform.startsWith(QLatin1String("wayland"))) {
            if (has("WAYLAND_DISPLAY"))
                return true;
        } else {
            return true; // offscreen, vnc, eglfs, ...: no display server to find
        }
    }
    return false;
}

void showEditor(TForm1& form, const EditorRequest& request)
{
    // The size is settled before centring, which would otherwise work from an outdated one.
    form.adjustSize();
    centreWindowOver(&form, nullptr);
    form.show();
    // The zero timer fires only once the event loop runs. The path is copied because the request
    // may be gone by then, and the form as context object cancels the call if it is destroyed
    // first.
    if (!request.project.isEmpty())
        QTimer::singleShot(0, &form,
                           [&form, project = request.project] { form.openOrImport(project); });
}

QString noDisplayText()
{
    return Texts::tr("vesterkit: no display is available; the editor needs a graphical session "
                     "(to compile a theme without one: vesterkit-build PROJECT.ovt)");
}

} // namespace vk
