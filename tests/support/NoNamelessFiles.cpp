// SPDX-License-Identifier: MIT
// A file system without nameless temporary files (NFS, vfat, many FUSE
// file systems), for the process this library is loaded into: opening with
// O_TMPFILE fails as it does there, everything else goes to the C library.
// Linked to a test program, or preloaded into a tool (LD_PRELOAD); a
// preloaded copy takes itself out of the environment, so that the programs
// the tool starts (the checked build's symbolizer, say) run as they are.

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>

namespace
{

using OpenFunction = int (*)(const char*, int, ...);

// What the refusal says: most file systems say EOPNOTSUPP, some EINVAL, and
// kernels without nameless files EISDIR.
int refusal = EOPNOTSUPP;

int openRefusingNamelessFiles(const char* name, const char* path, int flags, mode_t mode)
{
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        errno = refusal;
        return -1;
    }
    const auto real = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, name));
    return real(path, flags, mode);
}

mode_t modeOf(int flags, va_list arguments)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(arguments, int))
                                                                 : mode_t(0);
}

__attribute__((constructor)) void leaveTheChildrenAlone()
{
    unsetenv("LD_PRELOAD");
}

} // namespace

// For a test program linked to this library: the errno the refusal gives.
extern "C" void vkRefuseNamelessFilesWith(int error)
{
    refusal = error;
}

extern "C" int open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openRefusingNamelessFiles("open", path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openRefusingNamelessFiles("open64", path, flags, mode);
}
