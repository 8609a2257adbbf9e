#pragma once
#include <cstdint>
#include <deque>
#include <vector>

// For schedulers that keep their entries in slots (a deque, so references stay valid while
// more are taken) and each owner's entries in a list linked through them, the head held by
// the owner: ending what one owner holds then costs what it holds.
namespace detail {
template <class T>
uint32_t TakeSlot(std::deque<T>& slots, std::vector<uint32_t>& free) {
    if (free.empty()) {
        slots.emplace_back();
        return static_cast<uint32_t>(slots.size() - 1);
    }
    uint32_t slot = free.back();
    free.pop_back();
    return slot;
}

template <class Node>
void LinkToOwner(Node*& head, Node& node) {
    node.prevOfOwner = nullptr;
    node.nextOfOwner = head;
    if (head) head->prevOfOwner = &node;
    head = &node;
}

template <class Node>
void UnlinkFromOwner(Node*& head, Node& node) {
    if (node.prevOfOwner)
        node.prevOfOwner->nextOfOwner = node.nextOfOwner;
    else
        head = node.nextOfOwner;
    if (node.nextOfOwner) node.nextOfOwner->prevOfOwner = node.prevOfOwner;
    node.prevOfOwner = node.nextOfOwner = nullptr;
}
}  // namespace detail
