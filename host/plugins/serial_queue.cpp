/*
 * Hands submitted closures to one worker thread through a mutex-guarded deque: submit appends and
 * wakes, run takes the front item and executes it, and the stop flag ends the loop ahead of
 * whatever is still queued.
 */
#include "host/plugins/serial_queue.h"

#include <pthread.h>

namespace orvane::host {

SerialQueue::SerialQueue(std::string threadName) : m_name(std::move(threadName))
{
    m_thread = std::thread([this] { run(); });
}

SerialQueue::~SerialQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_items.clear();
    }
    m_wake.notify_all();
    m_thread.join();
}

void SerialQueue::submit(std::function<void()> work)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_items.push_back(std::move(work));
    }
    m_wake.notify_one();
}

void SerialQueue::run()
{
    // Linux rejects a thread name longer than 15 characters, so it is cut.
    pthread_setname_np(pthread_self(), m_name.substr(0, 15).c_str());
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_items.empty(); });
            if (m_stopping)
                return;
            work = std::move(m_items.front());
            m_items.pop_front();
        }
        // Runs with the mutex released, so an item may itself call submit.
        work();
    }
}

} // namespace orvane::host
