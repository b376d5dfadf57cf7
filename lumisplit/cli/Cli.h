#pragma once
// Shared pieces of lumisplit-cli's subcommands.

#include "base/Failure.h"

#include <span>
#include <string_view>

namespace lumisplit::cli {

// Exit codes of every subcommand.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1; // refused or failed; the message is on stderr
inline constexpr int kExitUsage = 2;  // the command line itself is wrong

// Each takes the arguments after its own name.
int RunStack(std::span<const std::string_view> args);
int RunBasis(std::span<const std::string_view> args);
int RunSplit(std::span<const std::string_view> args);
int RunPrint(std::span<const std::string_view> args);
int RunBw(std::span<const std::string_view> args);
int RunInfo(std::span<const std::string_view> args);
int RunText(std::span<const std::string_view> args);
int RunAlign(std::span<const std::string_view> args);
int RunScan(std::span<const std::string_view> args);

// Prints "lumisplit-cli: <message>" and a hint to --help on stderr; answers kExitUsage.
int UsageError(std::string_view message);
// Prints a failure the core answered on stderr; answers the exit status of a refusal.
int Refused(const Fault& fault);

} // namespace lumisplit::cli
