/*
 * Wraps PCRE2 for searching UTF-16 text, with a time limit and an optional check callback. The
 * constructor compiles the pattern once; after that the const search methods all lead to Search,
 * which runs the engine and copies the group offsets out. Two things are kept per thread and
 * reused: the match context with its JIT stack, and the match data lent through ScratchLease.
 * Engine failures surface as PatternError, while a plain miss is an ordinary empty or false
 * result. A PatternMatch points back to its Pattern and to the searched text, so both must outlive
 * it.
 */
#include "pattern/Pattern.h"

#include "pattern/PatternError.h"
#include "pattern/RegexUtilities.h"

// Must be defined before pcre2.h is included: it maps the generic pcre2 names to the 16-bit
// functions, which match the code units of QString.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <chrono>
#include <pcre2.h>

namespace Brenvik {

namespace {

using Clock = std::chrono::steady_clock;

// Returned by the callout to abandon a search whose deadline has passed; PCRE2 passes any
// negative callout result back as the match result, and its own error codes stay above -100.
constexpr int TimedOutResult = -1000;
// Automatic callouts (one before every item) carry this number; a pattern's own check is (?C1).
constexpr uint32_t AutomaticCallout = 255;
// Automatic callouts come at every pattern item; the clock is read at every 64th of them.
constexpr unsigned ClockReadInterval = 64;

// An empty view may carry a null pointer, so Search passes the engine this address instead.
const char16_t EmptySubject[1] = {0};

QString EngineMessage(int code) {
    PCRE2_UCHAR16 buffer[256];
    const int length = pcre2_get_error_message(code, buffer, std::size(buffer));
    // A negative length means PCRE2 had no usable text for the code, so the bare number is
    // reported.
    if (length < 0)
        return QStringLiteral("error %1").arg(code);
    return QString(reinterpret_cast<const QChar*>(buffer), length);
}

// Per thread: the match context (callout, JIT stack) reused by every search of that thread.
struct MatchWorkspace {
    pcre2_match_context* Context = pcre2_match_context_create(nullptr);
    pcre2_jit_stack* Stack = pcre2_jit_stack_create(64 * 1024, 4 * 1024 * 1024, nullptr);

    MatchWorkspace() {
        // With no callback given, PCRE2 takes the last argument itself as the JIT stack to use. If
        // either allocation failed, nothing is assigned and ThreadMatchContext throws.
        if (Context && Stack)
            pcre2_jit_stack_assign(Context, nullptr, Stack);
    }
    ~MatchWorkspace() {
        pcre2_jit_stack_free(Stack);
        pcre2_match_context_free(Context);
    }
    MatchWorkspace(const MatchWorkspace&) = delete;
    MatchWorkspace& operator=(const MatchWorkspace&) = delete;
};

pcre2_match_context* ThreadMatchContext() {
    // Created at a thread's first search and freed when the thread ends, so threads never share a
    // context or a JIT stack.
    thread_local MatchWorkspace workspace;
    if (!workspace.Context || !workspace.Stack)
        throw PatternError(PatternError::Reason::EngineFailure,
                           QStringLiteral("pattern engine: out of memory"));
    return workspace.Context;
}

// Lives on the stack of one Search call and reaches the callout through its data pointer. Memo
// keeps its content from one check to the next within that search and starts afresh with the next
// search.
struct CalloutState {
    PatternCheck Check = nullptr;
    SearchMemo Memo{};
    bool HasDeadline = false;
    Clock::time_point Deadline{};
    unsigned Count = 0;
};

bool PastDeadline(const CalloutState& state) {
    // Testing HasDeadline first avoids reading the clock when no time limit is set.
    return state.HasDeadline && Clock::now() >= state.Deadline;
}

// The result steers the engine: 0 goes on, 1 makes this point of the pattern fail so that matching
// backtracks, and the negative TimedOutResult ends the whole search.
int OnCallout(pcre2_callout_block_16* block, void* data) {
    auto& state = *static_cast<CalloutState*>(data);
    // Count goes up before the test, so the clock is read at the 64th, 128th and later automatic
    // callouts, not at the first.
    if (block->callout_number == AutomaticCallout)
        return (++state.Count % ClockReadInterval == 0 && PastDeadline(state)) ? TimedOutResult : 0;
    // A pattern's own check can be costly, so the deadline is tested before each one and not at
    // intervals.
    if (PastDeadline(state))
        return TimedOutResult;
    if (!state.Check)
        return 0;
    const QStringView subject(reinterpret_cast<const char16_t*>(block->subject),
                              qsizetype(block->subject_length));
    return state.Check(subject, qsizetype(block->current_position), state.Memo) ? 0 : 1;
}

// Never returns, which lets Search carry on after the call knowing that rc is not negative. The
// engine's limits get reasons of their own; other codes fall under EngineFailure.
[[noreturn]] void ThrowMatchFailure(int code) {
    using Reason = PatternError::Reason;
    switch (code) {
    case TimedOutResult:
        throw PatternError(Reason::TimedOut, QStringLiteral("pattern match timed out"));
    case PCRE2_ERROR_MATCHLIMIT:
        throw PatternError(Reason::MatchLimit, EngineMessage(code));
    case PCRE2_ERROR_DEPTHLIMIT:
        throw PatternError(Reason::DepthLimit, EngineMessage(code));
    case PCRE2_ERROR_HEAPLIMIT:
        throw PatternError(Reason::HeapLimit, EngineMessage(code));
    case PCRE2_ERROR_JIT_STACKLIMIT:
        throw PatternError(Reason::JitStackLimit, EngineMessage(code));
    default:
        throw PatternError(Reason::EngineFailure, EngineMessage(code));
    }
}

} // namespace

struct Pattern::Compiled {
    pcre2_code* Code = nullptr;

    // Code is still null if compilation failed; pcre2_code_free accepts that.
    ~Compiled() { pcre2_code_free(Code); }
};

// The match data of one operation (one search, or all searches of MatchAll).
struct Pattern::Scratch {
    pcre2_match_data* Data;

    // Sizes the match data to the groups of this pattern, so every group has a slot.
    explicit Scratch(const pcre2_code* code)
        : Scratch(pcre2_match_data_create_from_pattern(code, nullptr)) {}
    explicit Scratch(uint32_t pairs)
        : Scratch(pcre2_match_data_create(pairs, nullptr)) {}
    ~Scratch() { pcre2_match_data_free(Data); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

private:
    explicit Scratch(pcre2_match_data* data)
        : Data(data) {
        if (!Data)
            throw PatternError(PatternError::Reason::EngineFailure,
                               QStringLiteral("pattern engine: out of memory"));
    }
};

// Lends the calling thread's reusable match data to one operation, so that a single search
// allocates nothing. A search started while it is lent (from a pattern check) or a pattern with
// more groups than it holds gets match data of its own.
class Pattern::ScratchLease {
public:
    explicit ScratchLease(const Pattern& pattern) {
        constexpr uint32_t sharedPairs = 64;
        thread_local Scratch shared(sharedPairs);
        thread_local bool lent = false;
        // captureCount_ includes the whole match as group 0, so the shared data serves patterns
        // with up to 63 groups of their own.
        if (!lent && pattern.captureCount_ <= int(sharedPairs)) {
            lent = true;
            lent_ = &lent;
            scratch_ = &shared;
        } else {
            scratch_ = &own_.emplace(pattern.compiled_->Code);
        }
    }
    ~ScratchLease() {
        // Only the lease that took the shared data gives it back; one that uses its own must not
        // clear the flag of the outer lease.
        if (lent_)
            *lent_ = false;
    }
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;

    Scratch& Get() { return *scratch_; }

private:
    std::optional<Scratch> own_;
    Scratch* scratch_ = nullptr;
    bool* lent_ = nullptr;
};

namespace {

// Builds a list indexed by group number, with an empty string for groups that have no name. For
// (a)(?<year>b) captureCount is 3 and the result is two empty strings followed by year.
QStringList ReadGroupNames(const pcre2_code* code, int captureCount) {
    QStringList names(captureCount);
    uint32_t count = 0;
    uint32_t entrySize = 0;
    PCRE2_SPTR16 table = nullptr;
    pcre2_pattern_info(code, PCRE2_INFO_NAMECOUNT, &count);
    pcre2_pattern_info(code, PCRE2_INFO_NAMEENTRYSIZE, &entrySize);
    pcre2_pattern_info(code, PCRE2_INFO_NAMETABLE, &table);
    for (uint32_t i = 0; i < count; ++i) {
        // entrySize counts 16-bit units, as does the pointer step. The first unit of an entry is
        // the group number, and the zero-terminated name follows it.
        const PCRE2_SPTR16 entry = table + i * entrySize;
        const int number = entry[0];
        if (number < captureCount)
            names[number] = QString::fromUtf16(reinterpret_cast<const char16_t*>(entry + 1));
    }
    return names;
}

} // namespace

Pattern::Pattern(QString text, PatternOptions options)
    : text_(std::move(text))
    , options_(options)
    , compiled_(std::make_unique<Compiled>()) {
    if (!RegexUtilities::TimeoutSettingValid())
        throw PatternError(
            PatternError::Reason::InvalidTimeout,
            QStringLiteral("%1 is out of range").arg(RegexUtilities::TimeoutSetting.toString()));
    // The NEVER flags stop a pattern from switching on UTF mode or \C through its own text, so
    // offsets stay plain code unit positions that fit QStringView.
    uint32_t flags = PCRE2_NEVER_UTF | PCRE2_NEVER_BACKSLASH_C;
    // PCRE2_UCP brings in Unicode properties, so that case is ignored beyond the Latin-1 range
    // too. Without IgnoreCase the pattern is barred from turning them on.
    flags |= options_.IgnoreCase ? (PCRE2_CASELESS | PCRE2_UCP) : PCRE2_NEVER_UCP;
    // Automatic callouts slow matching down, so they are compiled in only when a timeout is set at
    // construction.
    if (RegexUtilities::HasTimeout())
        flags |= PCRE2_AUTO_CALLOUT;

    pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
    // Only a line feed counts as a line end, so '.' matches a carriage return.
    pcre2_set_newline(context, PCRE2_NEWLINE_LF);
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    compiled_->Code =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR16>(text_.utf16()), PCRE2_SIZE(text_.size()),
                      flags, &errorCode, &errorOffset, context);
    pcre2_compile_context_free(context);
    if (!compiled_->Code)
        throw PatternError(PatternError::Reason::InvalidPattern,
                           QStringLiteral("pattern text does not compile at %1: %2")
                               .arg(errorOffset)
                               .arg(EngineMessage(errorCode)));

    // JIT is a speed-up and not a requirement: if it is not available for this pattern, Search
    // uses the interpreter.
    usesJit_ = pcre2_jit_compile(compiled_->Code, PCRE2_JIT_COMPLETE) == 0;
    uint32_t groups = 0;
    pcre2_pattern_info(compiled_->Code, PCRE2_INFO_CAPTURECOUNT, &groups);
    // One more than the number of groups in the pattern, because the whole match is group 0.
    captureCount_ = int(groups) + 1;
    groupNames_ = ReadGroupNames(compiled_->Code, captureCount_);
}

// Defined here, where Compiled is a complete type, as the unique_ptr needs in order to delete it.
Pattern::~Pattern() = default;

// Runs one search and fills groups if the caller wants them; IsMatch passes null to skip that
// work. The caller must have checked that from lies between 0 and the text length.
bool Pattern::Search(QStringView text, qsizetype from, Scratch& scratch,
                     std::vector<CaptureSpan>* groups) const {
    pcre2_match_context* context = ThreadMatchContext();
    CalloutState state{.Check = options_.Check};
    if (const auto timeout = RegexUtilities::DefaultTimeout()) {
        state.HasDeadline = true;
        // The time limit covers one search, so each step of MatchAll gets the full time again.
        state.Deadline = Clock::now() + *timeout;
    }
    const bool useCallout = state.Check || state.HasDeadline;
    pcre2_set_callout(context, useCallout ? OnCallout : nullptr, useCallout ? &state : nullptr);

    const auto* subject =
        reinterpret_cast<PCRE2_SPTR16>(text.isEmpty() ? EmptySubject : text.utf16());
    const int rc = usesJit_ ? pcre2_jit_match(compiled_->Code, subject, PCRE2_SIZE(text.size()),
                                              PCRE2_SIZE(from), 0, scratch.Data, context)
                            : pcre2_match(compiled_->Code, subject, PCRE2_SIZE(text.size()),
                                          PCRE2_SIZE(from), 0, scratch.Data, context);
    // The context outlives this call but state does not, so the pointer to it must be taken out
    // again.
    pcre2_set_callout(context, nullptr, nullptr);
    if (rc == PCRE2_ERROR_NOMATCH)
        return false;
    if (rc < 0)
        ThrowMatchFailure(rc);
    if (groups) {
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(scratch.Data);
        // Starts with a default span for every group, so the list always has captureCount_
        // entries.
        groups->assign(size_t(captureCount_), CaptureSpan{});
        // On success rc is one more than the highest group that took part. For (a)|(b) on "a" it
        // is 2, so group 2 keeps its default; on "b" it is 3, and group 1 is skipped as unset.
        for (int i = 0; i < rc && i < captureCount_; ++i) {
            if (ovector[2 * i] == PCRE2_UNSET)
                continue;
            (*groups)[size_t(i)] = {.Start = qsizetype(ovector[2 * i]),
                                    .Length = qsizetype(ovector[2 * i + 1] - ovector[2 * i])};
        }
    }
    return true;
}

std::optional<PatternMatch> Pattern::Match(QStringView text, qsizetype from) const {
    ScratchLease scratch(*this);
    return Match(text, from, scratch.Get());
}

std::optional<PatternMatch> Pattern::Match(QStringView text, qsizetype from,
                                           Scratch& scratch) const {
    // A start equal to the text length is allowed, since an empty match can still be found at the
    // end.
    if (from < 0 || from > text.size())
        return std::nullopt;
    std::vector<CaptureSpan> groups;
    if (!Search(text, from, scratch, &groups))
        return std::nullopt;
    return PatternMatch(this, text, std::move(groups));
}

bool Pattern::IsMatch(QStringView text, qsizetype from) const {
    if (from < 0 || from > text.size())
        return false;
    ScratchLease scratch(*this);
    return Search(text, from, scratch.Get(), nullptr);
}

QList<PatternMatch> Pattern::MatchAll(QStringView text) const {
    ScratchLease scratch(*this);
    QList<PatternMatch> matches;
    qsizetype from = 0;
    while (auto match = Match(text, from, scratch.Get())) {
        // An empty match moves the start on by one, or the same match would be found forever. For
        // a* on "ba" the matches are empty at 0, "a" at 1 and empty at 2; the next start, 3, is
        // past the end, so Match returns nothing and the loop ends. The start is read before the
        // match is moved away.
        from = match->Length() == 0 ? match->End() + 1 : match->End();
        matches.append(std::move(*match));
    }
    return matches;
}

// Inserts the replacement as it stands, without expanding group references. Replacing a* in "ba"
// with "-" gives "-b--", because empty matches are replaced too.
QString Pattern::ReplaceAll(QStringView text, QStringView replacement) const {
    QString out;
    qsizetype copied = 0;
    for (const PatternMatch& match : MatchAll(text)) {
        out += text.sliced(copied, match.Start() - copied);
        out += replacement;
        copied = match.End();
    }
    out += text.sliced(copied);
    return out;
}

int Pattern::GroupNumber(QStringView name) const {
    // Unnamed groups hold an empty string in groupNames_, so an empty name would otherwise find
    // group 0.
    if (name.isEmpty())
        return -1;
    const qsizetype index = groupNames_.indexOf(name);
    return index < 0 ? -1 : int(index);
}

PatternMatch::PatternMatch(const Pattern* pattern, QStringView subject,
                           std::vector<CaptureSpan> groups)
    : pattern_(pattern)
    , subject_(subject)
    , groups_(std::move(groups)) {}

// Out-of-range numbers give a default span, which also covers the -1 that GroupNumber returns for
// an unknown name.
CaptureSpan PatternMatch::Group(int number) const {
    if (number < 0 || size_t(number) >= groups_.size())
        return {};
    return groups_[size_t(number)];
}

CaptureSpan PatternMatch::Group(QStringView name) const {
    return Group(pattern_->GroupNumber(name));
}

QStringView PatternMatch::Captured(int number) const {
    const CaptureSpan span = Group(number);
    // A group that took no part gives a null view, while one that matched empty text gives a view
    // of length 0 into the subject.
    return span.Matched() ? subject_.sliced(span.Start, span.Length) : QStringView();
}

QStringView PatternMatch::Captured(QStringView name) const {
    return Captured(pattern_->GroupNumber(name));
}

} // namespace Brenvik
