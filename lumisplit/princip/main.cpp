// lumisplit: the front dialog "Criptografía Visual" over the hidden main window.

#include "imaging/AtomicFile.h"
#include "princip/ShareApp.h"

#include <csignal>

int main(int argc, char** argv) {
    if (const std::optional<int> answered = lumisplit::CShareApp::AnswerInfoOption(argc, argv))
        return *answered;
    // A write past a file-size limit fails and is reported, instead of killing us.
    std::signal(SIGXFSZ, SIG_IGN);
    // Killed while writing, we leave no half-written temporary.
    lumisplit::RemoveTemporariesOnSignals();
    lumisplit::CShareApp app(argc, argv);
    return app.InitInstance();
}
