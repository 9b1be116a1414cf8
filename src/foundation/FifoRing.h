#pragma once
// A first-in-first-out queue on one growing ring buffer: unlike std::deque, cycling items through
// it allocates nothing once it has reached its largest size.
#include <cstddef>
#include <utility>
#include <vector>

template <typename T>
class FifoRing {
public:
    bool empty() const { return count == 0; }
    size_t size() const { return count; }
    T& front() { return items[head]; }
    // The i-th item from the front.
    const T& at(size_t i) const { return items[(head + i) % items.size()]; }
    void pop_front() {
        items[head] = T();
        head = (head + 1) % items.size();
        --count;
    }
    template <typename... Args>
    void emplace_back(Args&&... args) {
        if (count == items.size()) Grow();
        items[(head + count) % items.size()] = T(std::forward<Args>(args)...);
        ++count;
    }

private:
    void Grow() {
        std::vector<T> bigger(items.empty() ? 8 : items.size() * 2);
        for (size_t i = 0; i < count; ++i) bigger[i] = std::move(items[(head + i) % items.size()]);
        items = std::move(bigger);
        head = 0;
    }
    std::vector<T> items;
    size_t head = 0;
    size_t count = 0;
};
