#pragma once
// CShareApp: the application object of lumisplit. Start-up creates the main
// window hidden and runs the front dialog; the program ends with it.

#include <QApplication>
#include <optional>

namespace lumisplit {

class CInteraction;

class CShareApp : public QApplication {
public:
    CShareApp(int& argc, char** argv);

    // Answers --version (-V) and --help (-h) on stdout before any window
    // system is reached: the exit code, or nothing for every other command line.
    static std::optional<int> AnswerInfoOption(int argc, char** argv);
    ~CShareApp() override;

    // The start-up with the real dialogs and message boxes; answers the exit code.
    int InitInstance();
    // The start-up sequence on the given interaction: the hidden main window,
    // then the front dialog until SALIR, Escape or the main window's Exit.
    static int InitInstance(CInteraction& interaction);
};

} // namespace lumisplit
