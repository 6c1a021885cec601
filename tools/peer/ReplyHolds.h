#pragma once

#include <QByteArray>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>

namespace Brenvik::Testing {

// Replies that wait for the test: while a key is held, each reply under that key blocks its
// server thread until the test releases it, so a test orders overlapping requests without
// timing. Replies are released in arrival order. Shutting down releases everything for good.
class ReplyHolds {
public:
    void Hold(const QByteArray& key);
    // Lets the earliest reply waiting under `key` go (or the next one to arrive, when none
    // waits yet); later ones stay held.
    void ReleaseOne(const QByteArray& key);
    // Lets the latest reply waiting under `key` go ahead of the earlier ones, which stay held.
    void ReleaseNewest(const QByteArray& key);
    // Lets every reply under `key` go and stops holding it.
    void Release(const QByteArray& key);
    // Replies waiting under `key` right now.
    int HeldCount(const QByteArray& key) const;

    // Blocks while `key` is held and this reply has not been released; false when the holds
    // were shut down meanwhile (the server is stopping).
    bool WaitWhileHeld(const QByteArray& key);
    void Shutdown();

private:
    struct State {
        bool Holding = false;
        std::uint64_t NextTicket = 0;
        std::uint64_t ReleasedBelow = 0; // tickets below this one may go
        std::set<std::uint64_t> ReleasedAhead;
        int Waiting = 0;
    };

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<QByteArray, State> states_;
    bool shutdown_ = false;
};

} // namespace Brenvik::Testing
