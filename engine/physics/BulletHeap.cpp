#include "engine/physics/BulletHeap.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace detail {
namespace {
constexpr std::size_t kGrain = 16;      // sizes are kept by multiples of this
constexpr std::size_t kClasses = 64;    // up to 1 KiB; bigger blocks go to the heap each time
constexpr std::size_t kKept = 4096;     // per size: a burst's blocks go back to the heap
constexpr uint32_t kMark = 0x42756c6c;  // in every block's header

// Before each block: which list it goes back to.
struct alignas(16) Header {
    uint32_t mark;
    uint32_t sizeClass;  // kClasses: none
};
struct FreeBlock {
    FreeBlock* next;
};

std::atomic<uint64_t> heapRequests{0};

// One set of lists per thread, so no lock is needed; a block freed on another thread joins
// that thread's lists. The lists give their blocks back when the thread ends.
struct Lists {
    FreeBlock* head[kClasses] = {};
    std::size_t count[kClasses] = {};
    ~Lists();
};
thread_local bool listsGone = false;
thread_local Lists lists;

Lists::~Lists() {
    for (std::size_t c = 0; c < kClasses; ++c)
        while (FreeBlock* b = head[c]) {
            head[c] = b->next;
            std::free(reinterpret_cast<Header*>(b) - 1);
        }
    listsGone = true;
}

void* FromHeap(std::size_t bytes, uint32_t sizeClass) {
    heapRequests.fetch_add(1, std::memory_order_relaxed);
    void* raw = std::malloc(sizeof(Header) + bytes);
    if (!raw) return nullptr;
    auto* h = ::new (raw) Header{kMark, sizeClass};
    return h + 1;
}

void* Take(std::size_t size) {
    std::size_t c = size == 0 ? 0 : (size - 1) / kGrain;
    if (c >= kClasses || listsGone) return FromHeap(size, kClasses);
    if (FreeBlock* b = lists.head[c]) {
        lists.head[c] = b->next;
        --lists.count[c];
        return b;
    }
    return FromHeap((c + 1) * kGrain, static_cast<uint32_t>(c));
}

void Give(void* block) {
    if (!block) return;
    Header* h = static_cast<Header*>(block) - 1;
    uint32_t c = h->sizeClass;
    if (c >= kClasses || listsGone || lists.count[c] >= kKept) {
        std::free(h);
        return;
    }
    lists.head[c] = ::new (block) FreeBlock{lists.head[c]};
    ++lists.count[c];
}

// Before main: no Bullet block exists yet, so every block freed comes from Take.
const bool installed = [] {
    btAlignedAllocSetCustom(&Take, &Give);
    return true;
}();
}  // namespace

uint64_t BulletHeapRequests() { return heapRequests.load(std::memory_order_relaxed); }
}  // namespace detail
