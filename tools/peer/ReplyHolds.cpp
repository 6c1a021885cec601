/*
 * Blocks server threads per key by numbered tickets: WaitWhileHeld takes a ticket and sleeps until
 * a release call, or Shutdown, lets it go. One condition variable serves all keys, so a change
 * wakes every waiter and each rechecks its own ticket.
 */
#include "peer/ReplyHolds.h"

namespace Brenvik::Testing {

void ReplyHolds::Hold(const QByteArray& key) {
    std::lock_guard lock(mutex_);
    State& state = states_[key];
    if (!state.Holding) {
        state.Holding = true;
        // Moves the limit to the next ticket, so a ReleaseOne made before the hold lets nothing
        // through. Holding a held key changes nothing.
        state.ReleasedBelow = state.NextTicket;
    }
}

void ReplyHolds::ReleaseOne(const QByteArray& key) {
    {
        std::lock_guard lock(mutex_);
        ++states_[key].ReleasedBelow;
    }
    changed_.notify_all();
}

void ReplyHolds::ReleaseNewest(const QByteArray& key) {
    {
        std::lock_guard lock(mutex_);
        State& state = states_[key];
        if (state.NextTicket > state.ReleasedBelow)
            state.ReleasedAhead.insert(state.NextTicket - 1);
    }
    changed_.notify_all();
}

void ReplyHolds::Release(const QByteArray& key) {
    {
        std::lock_guard lock(mutex_);
        State& state = states_[key];
        state.Holding = false;
        // Tickets already handed out stay below the limit, so their waiters leave even if Hold is
        // called again before they wake.
        state.ReleasedBelow = state.NextTicket;
        state.ReleasedAhead.clear();
    }
    changed_.notify_all();
}

int ReplyHolds::HeldCount(const QByteArray& key) const {
    std::lock_guard lock(mutex_);
    const auto found = states_.find(key);
    return found == states_.end() ? 0 : found->second.Waiting;
}

bool ReplyHolds::WaitWhileHeld(const QByteArray& key) {
    std::unique_lock lock(mutex_);
    if (shutdown_)
        return false;
    const auto found = states_.find(key);
    if (found == states_.end() || !found->second.Holding)
        return true;
    State& state = found->second; // map nodes are stable
    const std::uint64_t ticket = state.NextTicket++;
    ++state.Waiting;
    changed_.wait(lock, [&] {
        return shutdown_ || !state.Holding || ticket < state.ReleasedBelow ||
               state.ReleasedAhead.contains(ticket);
    });
    state.ReleasedAhead.erase(ticket);
    --state.Waiting;
    return !shutdown_;
}

void ReplyHolds::Shutdown() {
    {
        std::lock_guard lock(mutex_);
        shutdown_ = true;
    }
    changed_.notify_all();
}

} // namespace Brenvik::Testing
