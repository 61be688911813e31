#pragma once

#include <memory>
#include <vector>

// Lists that a member leaves by being destroyed, so that no thread ever waits for another to let go of one.

namespace parlobox::media {

template <typename T>
void addMember(std::vector<std::weak_ptr<T>>& members, std::weak_ptr<T> member) {
    std::erase_if(members, [](const auto& each) { return each.expired(); });
    members.push_back(std::move(member));
}

template <typename T>
std::vector<std::shared_ptr<T>> survivors(const std::vector<std::weak_ptr<T>>& members) {
    std::vector<std::shared_ptr<T>> alive;
    for (const auto& member : members) {
        if (auto held = member.lock())
            alive.push_back(std::move(held));
    }
    return alive;
}

} // namespace parlobox::media
