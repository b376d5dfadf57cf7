// The main window's drawing and the whole Encrypt command, run offscreen.

#include "imaging/BmpImage.h"
#include "princip/ShareFrame.h"
#include "shell/Interaction.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <random>

namespace {

using lumisplit::CShareFrame;

// Answers nothing and counts messages: a benchmark that shows one has failed.
class SilentInteraction final : public lumisplit::CInteraction {
public:
    // Keeps only the most recent message; each benchmark reads it after its loop, and any text
    // there, or the wrong text, means the measured command did not go as planned.
    void ShowMessage(QWidget*, const QString& text, const QString&) override { last = text; }
    std::optional<QString> AskFile(QWidget*, const lumisplit::FileRequest&) override {
        return std::nullopt;
    }
    bool RunDialog(QDialog&) override { return false; }
    bool StartDetached(const QString&, const QStringList&) override { return false; }
    // Always answers yes, so a command that asks whether to go on runs straight through without a
    // user.
    bool AskGoOn(QWidget*, const QString&, const QString&, lumisplit::Language) override {
        return true;
    }
    // Blocks until the background work ends, so the timed command includes that work rather than
    // only starting it.
    void WaitForWork(QWidget*, lumisplit::CRunningWork& work) override { work.WaitUntilFinished(); }
    QString last;
};

// A random black-and-white picture in the current folder.
QString WriteNoise(const char* name, int width, int height) {
    lumisplit::CBmpImage image(height, width);
    // A fixed seed writes the same picture on every run, so timings compare across runs.
    std::mt19937 bits(42);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            image.SetPixelBW(r, c, static_cast<int>(bits() & 1U));
    // The name is relative, so the file lands in the current folder, which each benchmark first
    // sets to its temporary folder.
    if (!image.Write(name))
        std::abort(); // the benchmark would measure nothing
    return QDir::current().absoluteFilePath(QString::fromLatin1(name));
}

void ShowOnly(CShareFrame& frame, const QString& path) {
    // Closing everything first leaves the new picture as the only registered image, so repeated
    // calls do not pile up entries in the selector.
    frame.OnCloseAll();
    frame.ImageSelector().setCurrentIndex(frame.RegisterImageName(path, path));
    frame.ShowSelectedImage();
}

void BM_ShowSelectedImage(benchmark::State& state) {
    QTemporaryDir dir;
    // Files written by the benchmark go to this folder, which QTemporaryDir removes when it goes
    // out of scope.
    QDir::setCurrent(dir.path());
    SilentInteraction ui;
    CShareFrame frame(ui);
    ShowOnly(frame, WriteNoise("picture.bmp", 1024, 768));
    for (auto _ : state)
        frame.ShowSelectedImage();
    if (!ui.last.isEmpty())
        state.SkipWithError(ui.last.toUtf8().constData());
}
BENCHMARK(BM_ShowSelectedImage)->Unit(benchmark::kMillisecond);

// Default scheme (2,2) and method (random basis column), from the built shares
// to the first one read back and drawn.
void BM_EncryptCommand(benchmark::State& state) {
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    SilentInteraction ui;
    CShareFrame frame(ui);
    const QString secret = WriteNoise("secret.bmp", 2048, 2048);
    for (auto _ : state) {
        // Resetting the shown picture and the last message happens outside the timed part, so only
        // OnEncrypt is measured.
        state.PauseTiming();
        ShowOnly(frame, secret);
        ui.last.clear();
        state.ResumeTiming();
        frame.OnEncrypt();
    }
    // Only the message left by the last iteration is checked.
    if (!ui.last.startsWith(QStringLiteral("Imagen ENCRIPTADA")))
        state.SkipWithError(ui.last.toUtf8().constData());
}
BENCHMARK(BM_EncryptCommand)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // A platform the caller set is kept; otherwise Qt draws offscreen so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication is built before any widget and takes Qt's own options out of argc and argv
    // before benchmark::Initialize reads the rest.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
