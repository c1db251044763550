// SPDX-License-Identifier: MIT
#include "database/ThemeBuildPictures.h"

#include "imaging/PalmBitmap.h"
#include "imaging/PalmPalette.h"
#include "platform/FileIdentity.h"
#include "platform/PictureFile.h"
#include "platform/UserError.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace vk
{

namespace
{

// Records kept for a later path of the same file; past this a record is made
// again when its next path comes up.
constexpr std::size_t kKeptBytesBudget = 8u << 20;

// Memory the workers' pictures may take at once while they are decoded: the
// file's bytes, held whole while it is decoded, and up to sixteen bytes a
// pixel: the decoder's own copies (a progressive JPEG keeps every
// coefficient of the picture, two bytes each for each colour), the picture
// in its file's format and the 32-bit copy.
constexpr std::size_t kDecodingBytesBudget = 32u << 20;
constexpr std::size_t kBytesPerDecodedPixel = 16;

// What decoding the picture at `path` takes, from its size and its header
// (whatever its format); the file's size alone when the header cannot be
// read (the load then fails at once).
std::size_t decodingBytes(const QString& path)
{
    // The header is read by hand where it can be: Qt makes its picture
    // readers one at a time across all threads, which held up every worker.
    QSize size = declaredPictureSize(path);
    // Only a regular file is opened: opening a FIFO would wait for a writer
    // (the load then refuses it at once).
    const QFileInfo file(path);
    if (!size.isValid() && file.isFile())
        size = QImageReader(path).size();
    const std::size_t held = file.isFile() ? std::size_t(std::max<qint64>(file.size(), 0)) : 0;
    if (!size.isValid())
        return held;
    return held + std::size_t(size.width()) * std::size_t(size.height()) * kBytesPerDecodedPixel;
}

} // namespace

EncodedPicture encodeBackgroundPicture(const QString& path, QSize size, int depth, bool dither)
{
    EncodedPicture result;
    QImage image;
    try {
        image = loadPictureFile(path);
    } catch (...) {
        result.loadError = std::current_exception();
        return result;
    }
    try {
        if (image.width() < size.width() || image.height() < size.height())
            throw UserError(
                QCoreApplication::translate(
                    "vk::ThemeBuildPictures",
                    "Picture %1 is %2 x %3 pixels, smaller than the %4 x %5 of a background")
                    .arg(path)
                    .arg(image.width())
                    .arg(image.height())
                    .arg(size.width())
                    .arg(size.height()));
        TPalmPalette palette;
        result.record = EncodePalmBitmap(palette, image, 0, size.width(), size.height(), depth,
                                         false, kWhite, dither);
    } catch (...) {
        result.encodeError = std::current_exception();
    }
    return result;
}

// Lets pictures be decoded together while their memory fits the budget; a
// picture larger than the budget waits until it is decoded alone.
class BackgroundRecords::MemoryGate
{
public:
    void acquire(std::size_t bytes)
    {
        std::unique_lock lock(m_mutex);
        m_freed.wait(lock, [&] { return m_used == 0 || m_used + bytes <= kDecodingBytesBudget; });
        m_used += bytes;
    }
    void release(std::size_t bytes)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_used -= bytes;
        }
        m_freed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_freed;
    std::size_t m_used = 0;
};

// Threads that run posted tasks in turn, started as the tasks come. Tasks
// not yet started when the workers are stopped are dropped; running ones
// finish first.
class BackgroundRecords::Workers
{
public:
    explicit Workers(int most) : m_most(std::size_t(most)) {}

    ~Workers()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
            m_tasks.clear();
        }
        m_posted.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    void post(std::function<void()> task)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_tasks.push_back(std::move(task));
            if (m_idle == 0 && m_threads.size() < m_most)
                m_threads.emplace_back([this] { run(); });
        }
        m_posted.notify_one();
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            ++m_idle;
            m_posted.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
            --m_idle;
            if (m_stopping)
                return;
            std::function<void()> task = std::move(m_tasks.front());
            m_tasks.pop_front();
            lock.unlock();
            task();
            lock.lock();
        }
    }

    const std::size_t m_most;
    std::mutex m_mutex;
    std::condition_variable m_posted;
    std::deque<std::function<void()>> m_tasks;
    std::vector<std::thread> m_threads;
    std::size_t m_idle = 0;
    bool m_stopping = false;
};

struct BackgroundRecords::Job {
    std::packaged_task<EncodedPicture()> task;
    std::shared_future<EncodedPicture> result;
    std::atomic<bool> claimed{false};
    bool kept = false;

    // Whoever comes first does the work: a worker, or the caller that needs
    // the record now.
    void runOnce()
    {
        if (!claimed.exchange(true))
            task();
    }
};

BackgroundRecords::BackgroundRecords(std::vector<QString> paths, QSize size, int depth, bool dither,
                                     int threads)
    : m_paths(std::move(paths)), m_size(size), m_depth(depth), m_dither(dither),
      m_threads(std::max(1, threads)), m_gate(std::make_shared<MemoryGate>())
{
    // Paths that name one file are one source, the first of them.
    m_source.resize(m_paths.size());
    m_lastUse.resize(m_paths.size());
    QHash<QByteArray, std::size_t> sourceOf;
    for (std::size_t i = 0; i < m_paths.size(); ++i) {
        m_source[i] = i;
        const QByteArray identity = fileIdentity(m_paths[i]);
        if (!identity.isEmpty()) {
            const auto found = sourceOf.constFind(identity);
            if (found == sourceOf.constEnd())
                sourceOf.insert(identity, i);
            else
                m_source[i] = found.value();
        }
        m_lastUse[m_source[i]] = i;
    }
#ifdef __GLIBC__
    // A large picture decoded on a worker would otherwise stay in that
    // worker's heap after it is freed (the system's allocator raises its
    // threshold for giving memory back after each large block), and each
    // worker would hold a photograph's memory. Blocks from 4 MB on are given
    // back when freed. Setting that threshold also fixes the one for giving
    // back the free top of a heap at its small default; raised to 8 MB as the
    // allocator itself would, it keeps every worker from giving its pages
    // back and faulting them in again for each picture.
    static const bool returnLargeBlocks = [] {
        return mallopt(M_MMAP_THRESHOLD, 4 << 20) == 1 && mallopt(M_TRIM_THRESHOLD, 8 << 20) == 1;
    }();
    (void)returnLargeBlocks;
#endif
    // Enough ahead to keep every worker busy while the caller writes.
    m_window = m_threads > 1 ? std::size_t(4 * m_threads) : 0;
    if (m_threads > 1)
        m_workers = std::make_unique<Workers>(m_threads);
}

BackgroundRecords::~BackgroundRecords()
{
    m_workers.reset();
}

std::shared_ptr<BackgroundRecords::Job> BackgroundRecords::submit(std::size_t source)
{
    auto job = std::make_shared<Job>();
    job->task = std::packaged_task<EncodedPicture()>([path = m_paths[source], size = m_size,
                                                      depth = m_depth, dither = m_dither,
                                                      gate = m_threads > 1 ? m_gate : nullptr] {
        if (!gate)
            return encodeBackgroundPicture(path, size, depth, dither);
        const std::size_t bytes = decodingBytes(path);
        gate->acquire(bytes);
        EncodedPicture result = encodeBackgroundPicture(path, size, depth, dither);
        gate->release(bytes);
        return result;
    });
    job->result = job->task.get_future().share();
    if (m_threads > 1)
        m_workers->post([job] { job->runOnce(); });
    return job;
}

void BackgroundRecords::runAhead()
{
    for (; m_ahead < m_paths.size() && m_ahead < m_window + m_next; ++m_ahead) {
        const std::size_t source = m_source[m_ahead];
        if (!m_jobs.contains(source))
            m_jobs.emplace(source, submit(source));
    }
}

const EncodedPicture& BackgroundRecords::take(std::size_t index)
{
    m_next = index;
    runAhead();
    const std::size_t source = m_source[index];
    auto it = m_jobs.find(source);
    if (it == m_jobs.end())
        it = m_jobs.emplace(source, submit(source)).first;
    m_current = it->second;
    m_current->runOnce();
    const EncodedPicture& result = m_current->result.get();

    // Keep the record while a later path of the same file needs it, within
    // the budget; m_current holds it until the next call.
    const std::size_t bytes = std::size_t(result.record.size());
    if (m_lastUse[source] == index) {
        if (m_current->kept)
            m_keptBytes -= bytes;
        m_jobs.erase(it);
    } else if (!m_current->kept) {
        if (m_keptBytes + bytes <= kKeptBytesBudget) {
            m_current->kept = true;
            m_keptBytes += bytes;
        } else {
            m_jobs.erase(it);
        }
    }
    return result;
}

} // namespace vk
