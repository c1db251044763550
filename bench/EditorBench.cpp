// SPDX-License-Identifier: MIT
// The editor's interactive steps, each with the paint that follows it: the
// digit strip redrawn for a new font size at both resolutions, the resolution
// switched with a font-drawn strip, the background dialog's preview of a
// 240 x 186 picture, the largest project opened into the window, a keystroke
// and a delete with its undo in the largest theme; and Create
// theme on the largest theme beside the same build as the compiler runs it.

#include "LargestTheme.h"

#include "app/TForm1.h"
#include "app/ThemePreview.h"
#include "database/ThemeBuild.h"
#include "ui/BackgroundsPage.h"
#include "ui/Dialogs.h"
#include "ui/Tbackdialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>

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

// The resident memory of the process, in kilobytes.
double residentKilobytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4 : 0;
}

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
    const double before = residentKilobytes();
    for (int i = 0; i < 100; ++i)
        page.Button4Click();
    state.counters["kB_per_step"] = (residentKilobytes() - before) / 100;
    state.counters["backgrounds"] = double(editor.form.document().Backgrounds.size());
}
BENCHMARK(BM_DeleteAndUndoInLargest)->Unit(benchmark::kMillisecond);

// The theme preview of the largest theme: built, read back and laid out,
// with the paint that follows.
void BM_PreviewLargest(benchmark::State& state)
{
    bench::LargestTheme& theme = bench::largestTheme();
    for (auto _ : state) {
        ThemePreview preview(theme.doc);
        preview.refreshNow();
        preview.show();
        Editor::paint();
        benchmark::DoNotOptimize(preview.shownPictures().size());
    }
}
BENCHMARK(BM_PreviewLargest)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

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
