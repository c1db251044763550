// SPDX-License-Identifier: MIT
// vesterkit-inspect: reads a theme database back, prints what it holds or
// turns it into an editable theme project, without a window.

#include "cli/InspectTool.h"

int main(int argc, char** argv)
{
    vk::VesterkitInspect tool;
    return vk::runTool(tool, argc, argv);
}
