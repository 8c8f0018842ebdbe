#pragma once
// A serial work queue on its own thread: items run one at a time, in submit order.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace orvane::host {

class SerialQueue {
public:
    explicit SerialQueue(std::string threadName);
    // Items not yet started are dropped; the running one is waited for. Never
    // destroy a queue from one of its own items.
    ~SerialQueue();
    SerialQueue(const SerialQueue &) = delete;
    SerialQueue &operator=(const SerialQueue &) = delete;

    void submit(std::function<void()> work);
    bool isCurrentThread() const { return std::this_thread::get_id() == m_thread.get_id(); }

private:
    void run();

    std::string m_name;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_items;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace orvane::host
