// SPDX-License-Identifier: MIT
// Default options of AddressSanitizer, UndefinedBehaviorSanitizer and
// LeakSanitizer for every program of the checked build. Each report goes to a
// file of its own in the build's sanitizer-reports folder, so that a report
// from a child process (a test runs vesterkit-build, say) is found even when
// the test only looks at the exit status; ./setup.sh sanitize fails when any
// is there. ASAN_OPTIONS, UBSAN_OPTIONS and LSAN_OPTIONS still override each
// option (log_path=stderr, for instance, while fuzzing).

extern "C" {

__attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "detect_leaks=1:check_initialization_order=1:detect_stack_use_after_return=1:"
           "strict_string_checks=1:exitcode=86:log_path=" VK_SANITIZER_LOG;
}

__attribute__((visibility("default"), used)) const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1:exitcode=86:log_path=" VK_SANITIZER_LOG;
}

__attribute__((visibility("default"), used)) const char* __lsan_default_options()
{
    return "print_suppressions=0:suppressions=" VK_LSAN_SUPPRESSIONS;
}
}
