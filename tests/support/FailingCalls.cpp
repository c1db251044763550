// SPDX-License-Identifier: MIT
// A disk that fails late, for the test program this library is linked to:
// once armed, the system calls that make a file final (write, fsync, syncfs,
// close) fail for the descriptors whose file's path contains a given part,
// as a full disk, a failing disk or a network file system makes them fail,
// rename and linkat fail for the paths they put a file at that contain it,
// and open for the paths that contain it; writes may also be cut short, or
// only noted.
// Every other call, and every call while nothing is armed, goes to the C
// library.

#include "support/FailingCalls.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

std::atomic_bool armed{false};
std::mutex lock;
std::string armedCall;
std::string armedPart;
int armedError = 0;
int armedTimes = 0;             // how many more calls fail; 0: every one
std::vector<std::size_t> noted; // the sizes of the writes noted, or a 0 for each fsync

template <typename F> F real(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Whether `call` on the file at `path` is to fail, and with which errno (0:
// a write that takes nothing).
bool failing(const char* call, const char* path, int& error)
{
    const std::lock_guard<std::mutex> guard(lock);
    if (!armed || armedCall != call || std::strstr(path, armedPart.c_str()) == nullptr)
        return false;
    error = armedError;
    if (armedTimes > 0 && --armedTimes == 0)
        armed = false;
    return true;
}

bool failing(const char* call, int fd, int& error)
{
    if (!armed)
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t size = ::readlink(link, target, sizeof target - 1);
    if (size < 0)
        return false;
    target[size] = '\0';
    return failing(call, target, error);
}

} // namespace

extern "C" void vkFailCalls(const char* call, const char* pathPart, int error)
{
    const std::lock_guard<std::mutex> guard(lock);
    armedCall = call;
    armedPart = pathPart;
    armedError = error;
    armedTimes = 0;
    armed = true;
}

extern "C" void vkFailCallOnce(const char* call, const char* pathPart, int error)
{
    vkFailCalls(call, pathPart, error);
    const std::lock_guard<std::mutex> guard(lock);
    armedTimes = 1;
}

extern "C" void vkSwapOnOpen(const char* pathPart)
{
    vkFailCallOnce("swap open", pathPart, 0);
}

extern "C" void vkShortWrites(const char* pathPart, int most)
{
    vkFailCalls("short write", pathPart, most);
}

extern "C" void vkNoteWrites(const char* pathPart)
{
    vkFailCalls("note write", pathPart, 0);
    const std::lock_guard<std::mutex> guard(lock);
    noted.clear();
}

extern "C" void vkNoteSyncs(const char* pathPart)
{
    vkFailCalls("note fsync", pathPart, 0);
    const std::lock_guard<std::mutex> guard(lock);
    noted.clear();
}

extern "C" std::size_t vkNotedWrites(std::size_t* sizes, std::size_t most)
{
    const std::lock_guard<std::mutex> guard(lock);
    std::copy_n(noted.begin(), std::min(most, noted.size()), sizes);
    return noted.size();
}

extern "C" void vkFailNoCalls()
{
    armed = false;
}

extern "C" ssize_t write(int fd, const void* data, size_t size)
{
    int error = 0;
    if (failing("write", fd, error)) {
        if (error == 0)
            return 0;
        errno = error;
        return -1;
    }
    int most = 0;
    if (failing("short write", fd, most))
        size = std::min(size, size_t(most));
    static const auto call = real<ssize_t (*)(int, const void*, size_t)>("write");
    const ssize_t done = call(fd, data, size);
    if (failing("note write", fd, error) && done > 0) {
        const std::lock_guard<std::mutex> guard(lock);
        noted.push_back(std::size_t(done));
    }
    return done;
}

extern "C" int fsync(int fd)
{
    int error = 0;
    if (failing("fsync", fd, error)) {
        errno = error;
        return -1;
    }
    if (failing("note fsync", fd, error)) {
        const std::lock_guard<std::mutex> guard(lock);
        noted.push_back(0);
    }
    static const auto call = real<int (*)(int)>("fsync");
    return call(fd);
}

extern "C" int syncfs(int fd)
{
    int error = 0;
    if (failing("syncfs", fd, error)) {
        errno = error;
        return -1;
    }
    static const auto call = real<int (*)(int)>("syncfs");
    return call(fd);
}

// The descriptor is closed all the same, as the system does when close
// reports an error.
extern "C" int close(int fd)
{
    int error = 0;
    const bool fails = failing("close", fd, error);
    static const auto call = real<int (*)(int)>("close");
    const int result = call(fd);
    if (!fails)
        return result;
    errno = error;
    return -1;
}

// `to` is the path looked at: the place of the file being put there.
extern "C" int rename(const char* from, const char* to)
{
    int error = 0;
    if (armed && failing("rename", to, error)) {
        errno = error;
        return -1;
    }
    static const auto call = real<int (*)(const char*, const char*)>("rename");
    return call(from, to);
}

// `to` is the name the file gets.
extern "C" int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags)
{
    int error = 0;
    if (armed && failing("linkat", to, error)) {
        errno = error;
        return -1;
    }
    static const auto call = real<int (*)(int, const char*, int, const char*, int)>("linkat");
    return call(fromFolder, from, toFolder, to, flags);
}

namespace
{

int openOrFail(const char* name, const char* path, int flags, va_list arguments)
{
    const mode_t mode = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE
                            ? mode_t(va_arg(arguments, int))
                            : mode_t(0);
    int error = 0;
    if (armed && failing("open", path, error)) {
        errno = error;
        return -1;
    }
    if (armed && failing("swap open", path, error)) {
        // Another process puts an empty regular file at the path first.
        static const auto unlinkCall = real<int (*)(const char*)>("unlink");
        static const auto openCall = real<int (*)(const char*, int, ...)>("open");
        static const auto closeCall = real<int (*)(int)>("close");
        unlinkCall(path);
        const int made = openCall(path, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (made >= 0)
            closeCall(made);
    }
    const auto call = reinterpret_cast<int (*)(const char*, int, ...)>(dlsym(RTLD_NEXT, name));
    return call(path, flags, mode);
}

} // namespace

extern "C" int open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int fd = openOrFail("open", path, flags, arguments);
    va_end(arguments);
    return fd;
}

extern "C" int open64(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const int fd = openOrFail("open64", path, flags, arguments);
    va_end(arguments);
    return fd;
}
