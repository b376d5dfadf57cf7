#include "jobs/Modules.h"

#include "base/Version.h"

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <variant>

namespace lumisplit::jobs {

namespace {

namespace fs = std::filesystem;

// The folder the modules are looked for in (see Modules.h).
std::string ModuleFolder() {
    if (const char* folder = std::getenv("LUMISPLIT_MODULE_DIR"); folder && *folder)
        return folder;
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return LUMISPLIT_MODULE_DIR_FROM_BIN; // beside the current folder, as a last resort
    return (program.parent_path() / LUMISPLIT_MODULE_DIR_FROM_BIN).lexically_normal().string();
}

std::string LoaderReason() {
    const char* reason = ::dlerror();
    return reason ? reason : "no reason given";
}

// The entry's table, or the reason the module cannot be used. The handle is
// never closed: the table's functions live as long as the process.
template <class Table>
std::variant<const Table*, std::string> Load(const char* file, const char* entry) {
    const std::string path = (fs::path(ModuleFolder()) / file).string();
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return LoaderReason();
    using Entry = const Table* (*)();
    const auto find = reinterpret_cast<Entry>(::dlsym(handle, entry));
    if (!find)
        return LoaderReason();
    const Table* table = find();
    if (!table || std::strcmp(table->version, kVersion) != 0)
        return path + " is of another version than " + kVersion;
    return table;
}

template <class Table>
Result<const Table*> Loaded(const std::variant<const Table*, std::string>& loaded, Failure missing,
                            const char* file) {
    if (const auto* table = std::get_if<const Table*>(&loaded))
        return *table;
    return MakeFault(missing, {file, std::get<std::string>(loaded)});
}

} // namespace

Result<const FormatsFunctions*> FormatsModule() {
    // A function's static is made once, by the first thread to get here.
    static const auto loaded = Load<FormatsFunctions>(kFormatsModuleFile, kFormatsModuleEntry);
    return Loaded(loaded, Failure::kFormatsModuleMissing, kFormatsModuleFile);
}

Result<const print::PrintFunctions*> PrintModule() {
    static const auto loaded =
        Load<print::PrintFunctions>(print::kPrintModuleFile, print::kPrintModuleEntry);
    return Loaded(loaded, Failure::kPrintModuleMissing, print::kPrintModuleFile);
}

Result<const TextFunctions*> TextModule() {
    static const auto loaded = Load<TextFunctions>(kTextModuleFile, kTextModuleEntry);
    return Loaded(loaded, Failure::kTextModuleMissing, kTextModuleFile);
}

Result<const align::AlignFunctions*> AlignModule() {
    static const auto loaded =
        Load<align::AlignFunctions>(align::kAlignModuleFile, align::kAlignModuleEntry);
    return Loaded(loaded, Failure::kAlignModuleMissing, align::kAlignModuleFile);
}

} // namespace lumisplit::jobs
