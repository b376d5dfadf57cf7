#include "princip/ShareApp.h"

#include "base/Version.h"
#include "princip/ShareFrame.h"
#include "shell/FrontDialog.h"
#include "shell/Interaction.h"
#include "shell/QtInteraction.h"

#include <QIcon>
#include <cstdio>
#include <cstring>
#include <memory>

namespace lumisplit {

CShareApp::CShareApp(int& argc, char** argv) : QApplication(argc, argv) {
    // The caption of every message box shown without one of its own.
    setApplicationName(QString(kApplicationName));
    QIcon icon;
    icon.addFile(QStringLiteral(":/desktop/lumisplit-32.png"), QSize(32, 32));
    icon.addFile(QStringLiteral(":/desktop/lumisplit-16.png"), QSize(16, 16));
    setWindowIcon(icon);
}

CShareApp::~CShareApp() = default;

std::optional<int> CShareApp::AnswerInfoOption(int argc, char** argv) {
    if (argc != 2)
        return std::nullopt;
    const auto is = [&](const char* option) { return std::strcmp(argv[1], option) == 0; };
    if (is("--version") || is("-V")) {
        std::printf("lumisplit %s\n", kVersion);
        return 0;
    }
    if (is("--help") || is("-h")) {
        std::fputs("Usage: lumisplit [--version | --help]\n"
                   "Opens the window \"Criptografía Visual\" to split a black-and-white BMP\n"
                   "picture into shares and to stack shares again. See lumisplit(1).\n",
                   stdout);
        return 0;
    }
    return std::nullopt;
}

int CShareApp::InitInstance() {
    CQtInteraction interaction;
    return InitInstance(interaction);
}

int CShareApp::InitInstance(CInteraction& interaction) {
    CFrontDialog dialog;
    // The main window holds the workspace for the whole run; it is shown only
    // through the front dialog's Avanzado button.
    auto frame = std::make_unique<CShareFrame>(interaction);
    dialog.DoModalWithFrame(frame.get());
    // The viewers started meanwhile are detached and go on running.
    return 0;
}

} // namespace lumisplit
