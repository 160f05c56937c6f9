#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace tw::board {

/// Connections shared by the server's threads: a thread borrows one for a call and gives it back, so no
/// two threads use one connection at a time. A connection found broken is dropped, not given back.
template <typename T>
class Pool {
public:
    explicit Pool(std::function<std::unique_ptr<T>()> open) : m_open(std::move(open)) {}

    class Lease {
    public:
        Lease(Pool& pool, std::unique_ptr<T> item) : m_pool(pool), m_item(std::move(item)) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() {
            if (m_item) m_pool.GiveBack(std::move(m_item));
        }
        T* operator->() const { return m_item.get(); }
        T& operator*() const { return *m_item; }
        /// Do not give this connection back: it failed.
        void Drop() { m_item.reset(); }

    private:
        Pool& m_pool;
        std::unique_ptr<T> m_item;
    };

    Lease Borrow() {
        {
            std::lock_guard lock(m_mutex);
            if (!m_free.empty()) {
                auto item = std::move(m_free.back());
                m_free.pop_back();
                return Lease(*this, std::move(item));
            }
        }
        return Lease(*this, m_open());  // opened outside the lock: it may take a while
    }

private:
    void GiveBack(std::unique_ptr<T> item) {
        std::lock_guard lock(m_mutex);
        m_free.push_back(std::move(item));
    }

    std::function<std::unique_ptr<T>()> m_open;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<T>> m_free;
};

}  // namespace tw::board
