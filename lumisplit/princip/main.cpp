// lumisplit: the front dialog "Criptografía Visual" over the hidden main window.

#include "princip/ShareApp.h"

int main(int argc, char** argv) {
    if (const std::optional<int> answered = lumisplit::CShareApp::AnswerInfoOption(argc, argv))
        return *answered;
    lumisplit::CShareApp app(argc, argv);
    return app.InitInstance();
}
