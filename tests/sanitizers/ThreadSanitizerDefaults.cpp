// SPDX-License-Identifier: MIT
// Default options of ThreadSanitizer for every program of the race-checked
// build: the first report ends the program, and each goes to a file of its
// own in the build's sanitizer-reports folder, so that a report from a child
// process (a test runs vesterkit-build) is found too; ./setup.sh tsan fails
// when any is there. TSAN_OPTIONS still overrides each option.

extern "C" {

__attribute__((visibility("default"), used)) const char* __tsan_default_options()
{
    return "halt_on_error=1:exitcode=86:second_deadlock_stack=1:suppressions=" VK_TSAN_SUPPRESSIONS
           ":log_path=" VK_SANITIZER_LOG;
}
}
