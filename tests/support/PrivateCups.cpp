/*
 * Runs a private CUPS through the private-cups.sh script and the lp tools. The constructor starts
 * it in a TempDir folder and points CUPS_SERVER at its socket. The destructor stops it. The
 * queries reach it through that variable. Printed PDFs are read from the folder's out subfolder.
 */
#include "support/PrivateCups.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <thread>

namespace lumisplit::test {

namespace fs = std::filesystem;

namespace {

std::string Quoted(const std::string& text) {
    // Single quotes keep a path with spaces as one shell word.
    return "'" + text + "'";
}

} // namespace

PrivateCups::PrivateCups() : m_folder(m_dir.File("cups")) {
    // cupsd's filters run as lp: they must pass through the test's folder.
    ::chmod(m_dir.path().c_str(), 0755);
    const CommandResult started =
        RunCommand(std::string(LUMISPLIT_PRIVATE_CUPS) + " start " + Quoted(m_folder));
    if (started.exitCode != 0) {
        // On failure CUPS_SERVER stays unset and the reason is kept for Unavailable.
        m_unavailable = started.err.empty() ? "private-cups.sh failed" : started.err;
        return;
    }
    ::setenv("CUPS_SERVER", (m_folder + "/cups.sock").c_str(), 1);
}

PrivateCups::~PrivateCups() {
    // Stop runs even when start failed, and its result is ignored.
    RunCommand(std::string(LUMISPLIT_PRIVATE_CUPS) + " stop " + Quoted(m_folder));
    ::unsetenv("CUPS_SERVER");
}

std::string PrivateCups::PendingJobs() const {
    return RunCommand("lpstat -o").out;
}

std::vector<std::string> PrivateCups::PrintedAfterJobs() const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    // Polls every 100 ms; after two minutes it goes on and lists whatever PDFs exist.
    while (!PendingJobs().empty() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::vector<std::pair<fs::file_time_type, std::string>> found;
    for (const auto& entry : fs::directory_iterator(m_folder + "/out"))
        if (entry.path().extension() == ".pdf")
            found.emplace_back(entry.last_write_time(), entry.path().string());
    // Pairs sort by write time, then by path when times are equal.
    std::sort(found.begin(), found.end());
    std::vector<std::string> printed;
    for (const auto& [time, path] : found)
        printed.push_back(path);
    return printed;
}

void PrivateCups::ClearPrinted() const {
    // Every entry in out is removed, whether or not it is a PDF.
    for (const auto& entry : fs::directory_iterator(m_folder + "/out"))
        fs::remove(entry.path());
}

void PrivateCups::SetDefault(const std::string& queue) const {
    RunCommand("lpadmin -d " + Quoted(queue));
}

} // namespace lumisplit::test
