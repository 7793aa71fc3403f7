#pragma once
// Process-wide objects the game registers (GameManager and the like). They belong to one run
// of the app: a restart makes a new engine, and with it a fresh set, as a new process would.

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Singletons {
  public:
    Singletons() = default;
    Singletons(const Singletons&) = delete;
    Singletons& operator=(const Singletons&) = delete;
    ~Singletons() {
        // Newest first, so a singleton made by another's constructor outlives it.
        while (!order_.empty()) {
            items_.erase(order_.back());
            order_.pop_back();
        }
    }

    // The single T of this run, made on first use.
    template <class T> T& get() {
        const std::type_index id(typeid(T));
        auto it = items_.find(id);
        if (it == items_.end()) {
            it = items_.emplace(id, Holder(new T(), [](void* p) { delete static_cast<T*>(p); }))
                     .first;
            order_.push_back(id);
        }
        return *static_cast<T*>(it->second.get());
    }
    template <class T> T* find() const {
        auto it = items_.find(std::type_index(typeid(T)));
        return it == items_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

  private:
    using Holder = std::unique_ptr<void, void (*)(void*)>;
    std::unordered_map<std::type_index, Holder> items_;
    std::vector<std::type_index> order_;
};

} // namespace engine
