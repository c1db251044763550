// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

// For a test program linked to vk_failing_calls. From now on, `call`
// ("write", "fsync", "syncfs" or "close") fails with `error` for every
// descriptor whose file's path contains `pathPart` ("rename", "linkat": for
// every file put at such a path; "open": for every such path opened); a
// "write" armed with error 0 takes nothing and returns 0.
extern "C" void vkFailCalls(const char* call, const char* pathPart, int error);
// The same for the next such call only.
extern "C" void vkFailCallOnce(const char* call, const char* pathPart, int error);
// The next time such a path is opened, an empty regular file takes its
// place first, as another process may put one there.
extern "C" void vkSwapOnOpen(const char* pathPart);
// From now on every write to such a descriptor takes at most `most` bytes,
// as a pipe or a signal may cut a write short.
extern "C" void vkShortWrites(const char* pathPart, int most);
// From now on every write to such a descriptor goes to the system and is
// noted; vkNotedWrites() gives the sizes the system took, in their order
// (up to `most` of them into `sizes`), and how many writes there were.
extern "C" void vkNoteWrites(const char* pathPart);
extern "C" std::size_t vkNotedWrites(std::size_t* sizes, std::size_t most);
// The same for fsync: each one on such a descriptor is noted as a 0.
extern "C" void vkNoteSyncs(const char* pathPart);
// Every call goes to the system again.
extern "C" void vkFailNoCalls();
