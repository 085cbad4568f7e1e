#pragma once

#include <mutex>
#include <string>
#include <vector>

// What a test's handler was asked, shared with connection threads that may outlive a test.
struct Requests {
    std::mutex lock;
    std::vector<std::string> seen;

    void add(std::string request)
    {
        std::lock_guard guard(lock);
        seen.push_back(std::move(request));
    }
    std::vector<std::string> all()
    {
        std::lock_guard guard(lock);
        return seen;
    }
};
