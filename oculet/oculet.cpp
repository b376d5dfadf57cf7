// oculet: shows one share picture in a window of its own. The main
// program starts one viewer per layer of a combine.

#include "ViewerMain.h"
#include "base/Version.h"

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <optional>

namespace oculet {

// Answers --version (-V) and --help (-h) on stdout before any window system is
// reached: the exit code, or nothing for every other command line.
std::optional<int> AnswerInfoOption(int argc, char** argv) {
    if (argc != 2)
        return std::nullopt;
    const auto is = [&](const char* option) { return std::strcmp(argv[1], option) == 0; };
    if (is("--version") || is("-V")) {
        std::printf("oculet %s\n", lumisplit::kVersion);
        return 0;
    }
    if (is("--help") || is("-h")) {
        std::fputs(kUsage, stdout);
        std::fputs("Shows SHARE.bmp, or the share named by kov.ini in the current folder.\n"
                   "See oculet(1).\n",
                   stdout);
        return 0;
    }
    return std::nullopt;
}

class CViewerApp : public QApplication {
public:
    CViewerApp(int& argc, char** argv) : QApplication(argc, argv) {}

    // Runs the viewer's window until the user closes it; answers the exit code.
    int InitInstance() { return RunViewer(arguments().mid(1)); }
};

} // namespace oculet

int main(int argc, char** argv) {
    if (const std::optional<int> answered = oculet::AnswerInfoOption(argc, argv))
        return *answered;
    oculet::CViewerApp app(argc, argv);
    return app.InitInstance();
}
