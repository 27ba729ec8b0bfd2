/*
 * Opens modules with dlopen the first time they are needed and looks up symbols in them. One
 * Loaded record per name is cached behind a mutex, so a module is tried only once per run, whether
 * that succeeded or failed. Folders are tried in order: beside the running program, then the build
 * folder when one is compiled in.
 */
#include "app/modules.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

namespace corvela {

namespace {

std::vector<std::filesystem::path> moduleFolders()
{
    std::vector<std::filesystem::path> folders;
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        folders.push_back(program.parent_path() / CORVELA_INSTALLED_MODULES);
#ifdef CORVELA_BUILD_MODULES
    folders.emplace_back(CORVELA_BUILD_MODULES);
#endif
    return folders;
}

struct Loaded {
    void* handle = nullptr;
    std::string failure;
};

} // namespace

void* moduleEntry(const std::string& name, const char* symbol, std::string& failure)
{
    static std::mutex mutex;
    static std::map<std::string, Loaded> modules;
    std::lock_guard lock(mutex);
    // try_emplace inserts an empty record only for a new name. On later calls first is false, and
    // the stored handle or failure is reused without searching again.
    auto [place, first] = modules.try_emplace(name);
    Loaded& module = place->second;
    if (first) {
        for (const auto& folder : moduleFolders()) {
            const auto file = folder / (name + ".so");
            // RTLD_NODELETE: a module's libraries (Qt Multimedia, libjack) are not made to be unloaded.
            module.handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
            if (module.handle) {
                module.failure.clear();
                break;
            }
            const char* reason = ::dlerror();
            // Each failed folder adds one line, giving dlerror's text or the file path when
            // dlerror has none.
            module.failure += (module.failure.empty() ? "" : "\n") + std::string(reason ? reason : file.string());
        }
    }
    if (!module.handle) {
        failure = module.failure;
        return nullptr;
    }
    ::dlerror();
    void* entry = ::dlsym(module.handle, symbol);
    if (!entry) {
        const char* reason = ::dlerror();
        failure = reason ? reason : symbol;
    }
    return entry;
}

} // namespace corvela
