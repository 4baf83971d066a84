#pragma once
// Storage for the events of one event list: events are placed one after another in large blocks
// that the list keeps for its whole life. Clearing rewinds to the first block instead of freeing a
// million small objects, so the next generation writes the same warm memory in the same order and
// never goes through the general allocator.
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

class TEvent_Arena {
public:
    TEvent_Arena() = default;
    TEvent_Arena(const TEvent_Arena&) = delete;
    TEvent_Arena& operator=(const TEvent_Arena&) = delete;
    ~TEvent_Arena() { destroy_all(); }

    // Constructs an E in the arena. When E's destructor does work (say, a text of its own), the
    // arena runs it on rewind; `trivial_end` says it does none, so nothing is remembered.
    template <class E, bool trivial_end, class... Args> E* create(Args&&... args) {
        static_assert(alignof(E) <= alignof(std::max_align_t) && sizeof(E) <= block_size);
        void* place = allocate(sizeof(E), alignof(E));
        // Room to remember the object first, so that nothing throws once it exists; a constructor
        // that throws leaves its bytes unused until the next rewind.
        if constexpr (!trivial_end)
            if (destructors_.size() == destructors_.capacity()) destructors_.reserve(2 * destructors_.size() + 16);
        E* event = new (place) E(std::forward<Args>(args)...);
        if constexpr (!trivial_end)
            destructors_.push_back({event, [](void* p) { static_cast<E*>(p)->~E(); }});
        return event;
    }

    // Ends every object and makes all blocks free again; the blocks themselves are kept.
    void rewind() {
        destroy_all();
        block_ = 0;
        base_ = blocks_.empty() ? nullptr : blocks_[0].get();
        room_ = blocks_.empty() ? 0 : block_size;
        used_ = 0;
    }

private:
    static constexpr std::size_t block_size = std::size_t{1} << 20;

    // Blocks start on the strictest alignment; alignments are powers of two.
    void* allocate(std::size_t size, std::size_t alignment) {
        std::size_t at = (used_ + alignment - 1) & ~(alignment - 1);
        if (at + size > room_) [[unlikely]] {
            next_block();
            at = 0;
        }
        used_ = at + size;
        return base_ + at;
    }

    // The block after the current one, kept from an earlier piece or new.
    void next_block() {
        if (base_) ++block_;
        if (block_ == blocks_.size())
            blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(block_size));
        base_ = blocks_[block_].get();
        room_ = block_size;
        used_ = 0;
    }

    void destroy_all() {
        for (const TEnd& end : destructors_)
            end.destroy(end.object);
        destructors_.clear();
    }

    struct TEnd {
        void* object;
        void (*destroy)(void*);
    };
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
    std::size_t block_ = 0;
    // The current block (none before the first object) and how much of it is used.
    std::byte* base_ = nullptr;
    std::size_t room_ = 0;
    std::size_t used_ = 0;
    std::vector<TEnd> destructors_;
};
