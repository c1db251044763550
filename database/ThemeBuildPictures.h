// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <cstddef>
#include <exception>
#include <future>
#include <memory>
#include <unordered_map>
#include <vector>

namespace vk
{

// One background picture, loaded and encoded: its record, or why not. A load
// error ends the build before the picture's progress text, any other after
// it.
struct EncodedPicture {
    QByteArray record;
    std::exception_ptr loadError;
    std::exception_ptr encodeError;
};

// Loads the picture at `path` and encodes its top-left `size` at colour depth
// index `depth`, dithered or not, as one background record. Never throws; see
// EncodedPicture.
EncodedPicture encodeBackgroundPicture(const QString& path, QSize size, int depth, bool dither);

// The background records of one build, made ahead of need on worker threads
// and handed out in list order. Paths that name the same file share one load
// and one encoding; the caller still writes one record per path.
//
// What is held at any time is bounded: a window of pictures ahead of the one
// asked for, and records kept for a later path of the same file up to a byte
// budget, beyond which such a record is made again when it is needed. The
// workers together decode pictures of at most a budget of memory at a time
// (one larger picture alone), so that a theme of large photographs does not
// take a photograph's memory per core.
class BackgroundRecords
{
public:
    // `threads` 1 makes every record on the calling thread, when it is asked
    // for, in list order; more start a pool of that many workers.
    BackgroundRecords(std::vector<QString> paths, QSize size, int depth, bool dither, int threads);
    // Stops the workers; pictures not yet started are not read.
    ~BackgroundRecords();
    BackgroundRecords(const BackgroundRecords&) = delete;
    BackgroundRecords& operator=(const BackgroundRecords&) = delete;

    // The result for picture `index`; pictures are asked for in list order,
    // each once. Valid until the next call.
    const EncodedPicture& take(std::size_t index);

private:
    struct Job;
    std::shared_ptr<Job> submit(std::size_t source);
    void runAhead();

    std::vector<QString> m_paths;
    QSize m_size;
    int m_depth;
    bool m_dither;
    int m_threads;
    std::vector<std::size_t> m_source;  // first path of the same file
    std::vector<std::size_t> m_lastUse; // per source: last path of the same file
    std::unordered_map<std::size_t, std::shared_ptr<Job>> m_jobs; // by source
    std::size_t m_ahead = 0; // next path not yet given to the workers
    std::size_t m_next = 0;  // the path asked for last
    std::size_t m_window;
    std::size_t m_keptBytes = 0;
    std::shared_ptr<Job> m_current;
    class MemoryGate;
    std::shared_ptr<MemoryGate> m_gate;
    class Workers;
    std::unique_ptr<Workers> m_workers; // last: stopped before the rest goes away
};

} // namespace vk
