// oculet: shows one share picture in a small window of its own. The main
// program starts one viewer per layer of a combine.

#include "base/Version.h"
#include "oculetDlg.h"

#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <optional>

namespace oculet {

constexpr const char* kUsage = "usage: oculet [--cascade N] [SHARE.bmp]\n";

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
    int InitInstance() {
        QStringList args = arguments().mid(1);
        // --cascade N: the viewer of the Nth layer (from 0) of a combine.
        int cascade = 0;
        if (args.size() >= 2 && args.at(0) == QLatin1String("--cascade")) {
            bool isNumber = false;
            cascade = args.at(1).toInt(&isNumber);
            if (!isNumber || cascade < 0)
                return Usage();
            args = args.mid(2);
        }
        if (args.size() > 1 || (!args.isEmpty() && args.at(0).startsWith(QLatin1String("--"))))
            return Usage();
        std::optional<QString> sharePath;
        if (args.size() == 1)
            sharePath = args.at(0);
        CViewerDlg dialog(sharePath);
        dialog.PlaceInCascade(cascade);
        dialog.exec();
        return 0;
    }

private:
    static int Usage() {
        std::fputs(kUsage, stderr);
        return 2;
    }
};

} // namespace oculet

int main(int argc, char** argv) {
    if (const std::optional<int> answered = oculet::AnswerInfoOption(argc, argv))
        return *answered;
    oculet::CViewerApp app(argc, argv);
    return app.InitInstance();
}
