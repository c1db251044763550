// SPDX-License-Identifier: MIT
// vesterkit-build: compiles a theme project into a theme database without a
// window, with the same code as the editor's "Create theme".

#include "cli/VesterkitBuild.h"

int main(int argc, char** argv)
{
    vk::VesterkitBuild tool;
    return vk::runTool(tool, argc, argv);
}
