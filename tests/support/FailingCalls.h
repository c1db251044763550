// SPDX-License-Identifier: MIT
#pragma once

// For a test program linked to vk_failing_calls. From now on, `call`
// ("write", "fsync", "syncfs" or "close") fails with `error` for every
// descriptor whose file's path contains `pathPart` ("rename": for every
// file put at such a path); a "write" armed with error 0 takes nothing and
// returns 0.
extern "C" void vkFailCalls(const char* call, const char* pathPart, int error);
// Every call goes to the system again.
extern "C" void vkFailNoCalls();
