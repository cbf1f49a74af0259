#include "Plugin.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

namespace tarvo::engine {

namespace {

/** The directory of the binary this code is in. */
std::string ownDirectory() {
    Dl_info info{};
    std::string path;
    if (dladdr(reinterpret_cast<void*>(&ownDirectory), &info) != 0 && info.dli_fname) {
        path = info.dli_fname;
    }
    if (path.find('/') == std::string::npos) {
        // The main program can be named without a directory: ask the kernel where it is.
        char exe[PATH_MAX];
        const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
        path = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string();
    }
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

} // namespace

void* Plugin::entry() {
    std::call_once(once_, [this] { load(); });
    return entry_;
}

const std::string& Plugin::failure() {
    entry();
    return failure_;
}

void Plugin::load() {
    const std::string path = ownDirectory() + "/" + file_;
    void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); // never closed
    if (!lib) {
        const char* why = dlerror();
        failure_ = std::string("cannot load ") + file_ + ": " + (why ? why : path.c_str());
        return;
    }
    entry_ = dlsym(lib, entryName_);
    if (!entry_) {
        failure_ = std::string("cannot load ") + file_ + ": " + path + " has no " + entryName_;
    }
}

} // namespace tarvo::engine
