// SPDX-License-Identifier: MIT
// vesterkit-build: compiles a theme project into a theme database without a
// window, with the same code as the editor's "Create theme".

#include "cli/VesterkitBuild.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char** argv)
{
#ifdef __GLIBC__
    // The build's threads each hold a picture or two at a time. One heap for
    // all of them spares each thread the making and first touching of a heap
    // of its own, which for a theme of a few dozen pictures costs more than
    // the threads' sharing of one.
    mallopt(M_ARENA_MAX, 1);
#endif
    vk::VesterkitBuild tool;
    return vk::runTool(tool, argc, argv);
}
