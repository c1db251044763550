// SPDX-License-Identifier: MIT
// The editor's interactive steps, each with the paint that follows it: the
// digit strip redrawn for a new font size at both resolutions, the resolution
// switched with a font-drawn strip, the background dialog's preview of a
// 240 x 186 picture, the largest project opened into the window, a keystroke
// and a delete with its undo in the largest theme; and Create
// theme on the largest theme beside the same build as the compiler runs it.

#include "LargestTheme.h"
#include "ProcessMemory.h"

#include "app/TForm1.h"
#include "app/ThemePreview.h"
#include "database/ThemeBuild.h"
#include "ui/BackgroundsPage.h"
#include "ui/Dialogs.h"
#include "ui/Tbackdialog.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace
{

using namespace vk;

// Answers every dialog at once: the open and save dialogs with `path`.
class AnsweringDialogs : public Dialogs
{
public:
    QString path;
    QString lastError;
    std::optional<QString> openFile(QWidget*, const FileDialogRequest&) override { return path; }
    std::optional<QString> saveFile(QWidget*, const FileDialogRequest&) override { return path; }
    std::optional<WinColor> chooseColor(QWidget*, WinColor) override { return std::nullopt; }
    bool confirm(QWidget*, const QString&) override { return true; }
    SaveChoice askSave(QWidget*, const QString&) override { return SaveChoice::Discard; }
    void information(QWidget*, const QString&) override {}
    void error(QWidget*, const QString& text) override { lastError = text; }
    int runModal(QDialog&) override { return QDialog::Rejected; }
};

// The editor's window, shown (on the offscreen platform), with a project open.
struct Editor {
    AnsweringDialogs dialogs;
    TForm1 form{dialogs};

    explicit Editor(const QString& project)
    {
        form.show();
        open(project);
    }

    void open(const QString& project)
    {
        dialogs.path = project;
        form.Load1Click();
        QCoreApplication::processEvents();
    }

    QTabWidget& pages() { return *form.findChild<QTabWidget*>(); }
    template <typename T> T& control(const char* name)
    {
        return *form.findChild<T*>(QString::fromLatin1(name));
    }
    // Every paint the last step asked for.
    static void paint() { QCoreApplication::processEvents(); }
};

const QString kHarbour = QStringLiteral(VK_SOURCE_DIR "/examples/harbour/harbour.ovt");

// Argument: 1 for a high-resolution theme. The strip is drawn from its font.
void BM_DigitStripFontSizeChange(benchmark::State& state)
{
    Editor editor(kHarbour);
    if (state.range(0))
        editor.control<QCheckBox>("CheckBox3").click();
    editor.pages().setCurrentIndex(2); // Numbers
    Editor::paint();
    auto& size = editor.control<QSpinBox>("SpinEdit1");
    int value = size.value();
    for (auto _ : state) {
        value = value == 36 ? 37 : 36;
        size.setValue(value);
        Editor::paint();
    }
    if (!editor.form.document().NumbersImagePresent)
        state.SkipWithError("no font-drawn strip: is DejaVu Sans installed?");
}
BENCHMARK(BM_DigitStripFontSizeChange)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("high")
    ->Unit(benchmark::kMillisecond);

void BM_SwitchResolutionWithFontStrip(benchmark::State& state)
{
    Editor editor(kHarbour);
    auto& highResolution = editor.control<QCheckBox>("CheckBox3");
    for (auto _ : state) {
        highResolution.click();
        Editor::paint();
    }
}
BENCHMARK(BM_SwitchResolutionWithFontStrip)->Unit(benchmark::kMillisecond);

// A 240 x 186 photograph-like picture reduced to 256 colours for the preview.
void BM_BackgroundDialogPreview(benchmark::State& state)
{
    QTemporaryDir dir;
    QImage photo(240, 186, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y,
                           qRgb(int(128 + 100 * std::sin(x * 0.05)), (x * y) & 255,
                                int(128 + 100 * std::cos(y * 0.07))));
    const QString path = dir.filePath("photo.bmp");
    photo.save(path, "BMP");

    Editor editor(kHarbour);
    Tbackdialog& dialog = editor.form.backgroundsPage().backdialog();
    dialog.RequiredWidth = 240;
    dialog.RequiredHeight = 186;
    dialog.PreviewDepth = kDepth256;
    for (auto _ : state) {
        bool action = true;
        dialog.FilenameEdit1AfterDialog(path, action);
        Editor::paint();
        if (!action)
            state.SkipWithError("the preview refused the picture");
    }
}
BENCHMARK(BM_BackgroundDialogPreview)->Unit(benchmark::kMillisecond);

// Open, then the Backgrounds page with its grid on screen. Each time the
// window held a small project before, so the grid is filled afresh.
void BM_OpenLargestProject(benchmark::State& state)
{
    bench::LargestTheme& theme = bench::largestTheme();
    Editor editor(kHarbour);
    for (auto _ : state) {
        state.PauseTiming();
        editor.open(kHarbour);
        editor.pages().setCurrentIndex(1);
        Editor::paint();
        state.ResumeTiming();
        editor.open(theme.project);
        editor.pages().setCurrentIndex(1); // Backgrounds
        Editor::paint();
    }
    state.counters["backgrounds"] = double(editor.form.document().Backgrounds.size());
}
BENCHMARK(BM_OpenLargestProject)->Unit(benchmark::kMillisecond);

void sendKey(QWidget& target, int key, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&target, &release);
}

// A key typed into the name of the largest theme, and taken back: each
// keystroke copies the document before and after it for the undo history.
void BM_TypeNameInLargest(benchmark::State& state)
{
    bench::LargestTheme& theme = bench::largestTheme();
    Editor editor(theme.project);
    editor.pages().setCurrentIndex(0);
    auto& name = editor.control<QLineEdit>("Edit1");
    name.setFocus();
    name.end(false);
    Editor::paint();
    for (auto _ : state) {
        sendKey(name, Qt::Key_A, QStringLiteral("a"));
        Editor::paint();
        sendKey(name, Qt::Key_Backspace);
        Editor::paint();
    }
    state.counters["backgrounds"] = double(editor.form.document().Backgrounds.size());
}
BENCHMARK(BM_TypeNameInLargest)->Unit(benchmark::kMicrosecond);

// Delete of the first background of the largest theme, with the grid shown,
// then Undo: each step keeps a copy of the list. The resident memory each
// step adds is taken over the stack's 100 steps.
void BM_DeleteAndUndoInLargest(benchmark::State& state)
{
    bench::LargestTheme& theme = bench::largestTheme();
    Editor editor(theme.project);
    editor.pages().setCurrentIndex(1);
    Editor::paint();
    BackgroundsPage& page = editor.form.backgroundsPage();
    for (auto _ : state) {
        page.Button4Click();
        Editor::paint();
        editor.form.Undo1Click();
        Editor::paint();
    }
    // After the timed loop, which has ended.
    const double before = bench::statusKilobytes("VmRSS:");
    for (int i = 0; i < 100; ++i)
        page.Button4Click();
    state.counters["kB_per_step"] = (bench::statusKilobytes("VmRSS:") - before) / 100;
    state.counters["backgrounds"] = double(editor.form.document().Backgrounds.size());
}
BENCHMARK(BM_DeleteAndUndoInLargest)->Unit(benchmark::kMillisecond);

// Resident size in MB: "VmHWM:" (the peak) or "VmRSS:".
double statusMegabytes(const char* field)
{
    return bench::statusKilobytes(field) / 1024;
}
using bench::resetPeak;

// The event loop, turn by turn, until `done` holds after a turn; the
// longest turn (the longest time the window did not take input) goes into
// `longest`, in milliseconds. Returns false after `seconds` without `done`.
template <typename Done> bool turnUntil(const Done& done, double& longest, double seconds = 600)
{
    using Clock = std::chrono::steady_clock;
    auto* dispatcher = QAbstractEventDispatcher::instance();
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
        const auto start = Clock::now();
        const bool worked = dispatcher->processEvents(QEventLoop::AllEvents);
        longest = std::max(longest,
                           std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (done(worked))
            return true;
        if (!worked)
            QThread::usleep(200); // the build's thread posts its result
    }
    return false;
}

// F5 as the user presses it on a large theme: the editor holds the theme
// and the preview window is on screen (its first build is not counted);
// each iteration presses F5 and turns the event loop until the first rows
// are painted (first_rows_ms) and until nothing is left to do (the
// iteration's time; the view lays its rows out a batch a turn). Counters:
// the longest turn of the event loop meanwhile (longest_turn_ms: no input
// is taken for that long) and the peak resident size of the whole program
// during the iteration (peak_MB). Arguments: high resolution, and how many
// of the theme's backgrounds (0: all 10,922).
void BM_PreviewLargest(benchmark::State& state)
{
    bench::LargestTheme& theme = bench::largestTheme(state.range(0) != 0);
    Editor editor(theme.project);
    if (state.range(1) > 0)
        editor.form.document().Backgrounds.resize(state.range(1));
    editor.form.Previewtheme1Click();
    ThemePreview* preview = editor.form.themePreview();
    double longest = 0, ignored = 0, firstRows = 1e9, peak = 0, before = 0;
    const auto idle = [&](bool worked) { return !worked && !preview->building(); };
    if (!turnUntil(idle, ignored)) {
        state.SkipWithError("the first build did not end");
        return;
    }
    for (auto _ : state) {
        using Clock = std::chrono::steady_clock;
        before = statusMegabytes("VmRSS:");
        if (!resetPeak()) {
            state.SkipWithError("the peak resident size cannot be reset here");
            break;
        }
        int rebuilt = 0;
        const QMetaObject::Connection counting =
            QObject::connect(preview, &ThemePreview::rebuilt, [&rebuilt] { ++rebuilt; });
        const auto start = Clock::now();
        editor.form.Previewtheme1Click(); // F5
        const bool painted = turnUntil(
            [&](bool) { return rebuilt > 0 && preview->model().decodedPictures() > 0; }, longest);
        firstRows = std::min(
            firstRows, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        int quiet = 0;
        const bool settled = turnUntil(
            [&](bool worked) {
                quiet = worked ? 0 : quiet + 1;
                return quiet >= 3;
            },
            longest);
        peak = std::max(peak, statusMegabytes("VmHWM:"));
        QObject::disconnect(counting);
        if (!painted || !settled || !preview->errorText().isEmpty()) {
            state.SkipWithError("the preview did not show the theme");
            break;
        }
    }
    state.counters["first_rows_ms"] = firstRows;
    state.counters["longest_turn_ms"] = longest;
    state.counters["peak_MB"] = peak;
    state.counters["rss_before_MB"] = before;
    state.counters["backgrounds"] = double(editor.form.document().Backgrounds.size());
}
BENCHMARK(BM_PreviewLargest)
    ->ArgNames({"high", "backgrounds"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({0, 1000})
    ->Args({0, 4000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The preview of the largest theme left on screen: the whole program's
// processor time over 5 s of its event loop with nothing changing, as a
// share of one core (idle_core_percent). Every background file and its
// folder are watched meanwhile (watched_paths).
void BM_PreviewIdle(benchmark::State& state)
{
    bench::LargestTheme& theme = bench::largestTheme();
    Editor editor(theme.project);
    editor.form.Previewtheme1Click();
    ThemePreview* preview = editor.form.themePreview();
    double ignored = 0;
    int quiet = 0;
    turnUntil(
        [&](bool worked) {
            quiet = worked || preview->building() ? 0 : quiet + 1;
            return quiet >= 100;
        },
        ignored);
    const auto cpuSeconds = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
    };
    double share = 0;
    const int builds = preview->builds();
    for (auto _ : state) {
        const double before = cpuSeconds();
        QEventLoop loop;
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
        share = (cpuSeconds() - before) / 5.0 * 100;
    }
    if (preview->builds() != builds)
        state.SkipWithError("the preview built again with nothing changed");
    state.counters["idle_core_percent"] = share;
    state.counters["watched_paths"] = preview->watchedPaths();
}
BENCHMARK(BM_PreviewIdle)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// What vesterkit-build does with the same theme: every progress text a line,
// flushed at once (to a discarding file here).
class LineProgress : public ProgressSink
{
public:
    LineProgress() : m_file(QStringLiteral("/dev/null"))
    {
        (void)m_file.open(QIODevice::WriteOnly);
        m_stream.setDevice(&m_file);
    }
    void SetText(const QString& text) override
    {
        m_stream << text << '\n';
        m_stream.flush();
    }

private:
    QFile m_file;
    QTextStream m_stream;
};

// Each iteration runs Create theme in the window, then the compiler's build
// of the same document; the counters give the fastest of each and their
// ratio, measured in one run.
void BM_CreateThemeEditorOverCompiler(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    bench::LargestTheme& theme = bench::largestTheme();
    Editor editor(theme.project);
    LineProgress progress;
    double fastestEditor = 1e9, fastestCompiler = 1e9;
    for (auto _ : state) {
        const auto start = Clock::now();
        editor.form.CreateThemeDatabase(theme.output);
        const auto edited = Clock::now();
        CreateThemeDatabase(editor.form.document(), theme.output, &progress);
        const auto compiled = Clock::now();
        fastestEditor = std::min(fastestEditor,
                                 std::chrono::duration<double, std::milli>(edited - start).count());
        fastestCompiler = std::min(
            fastestCompiler, std::chrono::duration<double, std::milli>(compiled - edited).count());
    }
    state.counters["editor_ms"] = fastestEditor;
    state.counters["compiler_ms"] = fastestCompiler;
    state.counters["editor_over_compiler"] = fastestEditor / fastestCompiler;
}
BENCHMARK(BM_CreateThemeEditorOverCompiler)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

} // namespace
