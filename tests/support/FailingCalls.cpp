// SPDX-License-Identifier: MIT
// A disk that fails late, for the test program this library is linked to:
// once armed, the system calls that make a file final (write, fsync, syncfs,
// close) fail for the descriptors whose file's path contains a given part,
// as a full disk, a failing disk or a network file system makes them fail,
// and rename fails for the paths it puts a file at that contain it;
// every other call, and every call while nothing is armed, goes to the C
// library.

#include "support/FailingCalls.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <unistd.h>

namespace
{

std::atomic_bool armed{false};
std::mutex lock;
std::string armedCall;
std::string armedPart;
int armedError = 0;

template <typename F> F real(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Whether `call` on the file at `path` is to fail, and with which errno (0:
// a write that takes nothing).
bool failing(const char* call, const char* path, int& error)
{
    const std::lock_guard<std::mutex> guard(lock);
    if (armedCall != call || std::strstr(path, armedPart.c_str()) == nullptr)
        return false;
    error = armedError;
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
    armed = true;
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
    static const auto call = real<ssize_t (*)(int, const void*, size_t)>("write");
    return call(fd, data, size);
}

extern "C" int fsync(int fd)
{
    int error = 0;
    if (failing("fsync", fd, error)) {
        errno = error;
        return -1;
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
