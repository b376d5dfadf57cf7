/*
 * Entry point of lumisplit-cli. It answers help and version itself, sets up signal handling, then
 * passes the remaining arguments to the command named first. It also defines UsageError and
 * Refused, which the commands use to print on stderr and to pick exit status 2 or 1.
 */
#include "base/Version.h"
#include "cli/Cli.h"
#include "imaging/AtomicFile.h"

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "Usage: lumisplit-cli COMMAND [ARGS]\n"
    "\n"
    "Visual cryptography: split any picture into shares for any access\n"
    "structure (threshold or general), print them at true size on transparencies,\n"
    "and only a qualified group of them laid on each other shows the picture.\n"
    "\n"
    "Commands:\n"
    "  split   split a secret picture into share files capa1.bmp ... capaN.bmp\n"
    "  stack   stack share files as printed transparencies would (resultado.bmp)\n"
    "  basis   show or check the basis matrices of an access structure\n"
    "  print   lay share files out on paper-sized PDF, SVG or PNG sheets at true size\n"
    "  bw      convert a picture of any format to black and white\n"
    "  info    what a share set says of itself (its description beside the shares)\n"
    "  text    make a secret picture from words: drawn in letters, or a QR code\n"
    "  align   find where one found share lies on another, and stack them there\n"
    "  scan    read a printed share back from a scan or photograph of its sheet\n"
    "\n"
    "Run 'lumisplit-cli COMMAND --help' for the options of a command,\n"
    "'lumisplit-cli --version' for the version.\n"
    "Exit status: 0 success, 1 refused or failed, 2 wrong command line.\n";

} // namespace

namespace lumisplit::cli {

// Returns kExitUsage, so a caller can print and return in one step.
int UsageError(std::string_view message) {
    std::cerr << "lumisplit-cli: " << message << "\n"
              << "Try 'lumisplit-cli --help' for more information.\n";
    return kExitUsage;
}

// Always kExitFailed; ReportEnd also uses it for notes and discards the status.
int Refused(const Fault& fault) {
    std::cerr << "lumisplit-cli: " << fault.Text() << '\n';
    return kExitFailed;
}

} // namespace lumisplit::cli

int main(int argc, char** argv) {
    using namespace lumisplit::cli;
    // argv[0], the program's path, is dropped, and the views point into argv, which lasts for the
    // whole run.
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty())
        return UsageError("no command given");
    const std::string_view command = args.front();
    // Help and version are recognised only as the first argument, before signals are set up.
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kUsage;
        return kExitOk;
    }
    if (command == "--version" || command == "-V") {
        std::cout << "lumisplit-cli " << lumisplit::kVersion << '\n';
        return kExitOk;
    }
    // Past a file-size limit a write then fails with EFBIG and is reported like
    // any other failed write, instead of the signal killing us without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    // Ctrl-C, a TERM or a closed terminal leaves no half-written temporary.
    lumisplit::RemoveTemporariesOnSignals();
    // Each command sees only the arguments after its own name.
    const std::span<const std::string_view> rest(args.data() + 1, args.size() - 1);
    // An exception escaping any command is printed with its what() text and ends with status 1
    // instead of terminating the program.
    try {
        if (command == "stack")
            return RunStack(rest);
        if (command == "basis")
            return RunBasis(rest);
        if (command == "split")
            return RunSplit(rest);
        if (command == "print")
            return RunPrint(rest);
        if (command == "bw")
            return RunBw(rest);
        if (command == "align")
            return RunAlign(rest);
        if (command == "text")
            return RunText(rest);
        if (command == "info")
            return RunInfo(rest);
        if (command == "scan")
            return RunScan(rest);
    } catch (const std::exception& e) {
        std::cerr << "lumisplit-cli: " << e.what() << '\n';
        return kExitFailed;
    }
    // Reached only when no command name matched, since each branch returns.
    return UsageError("unknown command '" + std::string(command) + "'");
}
