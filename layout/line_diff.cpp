/*
 * Finds which lines differ between two texts and prints them as a unified diff. A text is cut into
 * lines, the equal lines at both ends are set aside, and a shortest edit search pairs up equal
 * lines in the middle; the gaps between pairs become the changes, which are then grouped into
 * hunks. Lines are views into the texts given, so those texts must outlive them.
 */
#include <algorithm>
#include <cstdio>

#include "layout/layout.h"

namespace {

using Lines = std::vector<std::string_view>;

// A diff of more steps than this gives up finding the fewest and replaces
// the whole stretch between the equal lines at either end.
constexpr int64_t kStepLimit = 1000;

// Equal lines, both counted from the start of the whole text, not of the stretch compared.
struct Match {
    int64_t a;
    int64_t b;
};

// Equal lines of a[a0, a1) and b[b0, b1) in order, by the shortest edit
// script (Myers); false when it takes more than kStepLimit steps.
bool matches_between(const Lines& a, const Lines& b, int64_t a0, int64_t a1, int64_t b0, int64_t b1,
                     std::vector<Match>& out) {
    const int64_t n = a1 - a0, m = b1 - b0;
    const int64_t max = n + m;
    if (max == 0) return true;
    const int64_t limit = std::min(max, kStepLimit);
    // Per diagonal k = x - y, the furthest x reached so far. The three extra entries leave room
    // for k from -limit - 1 to limit + 1, which the copy for the last step takes.
    std::vector<int64_t> v(static_cast<size_t>(2 * limit + 3), 0);
    const int64_t off = limit + 1;
    auto at = [&](std::vector<int64_t>& w, int64_t k) -> int64_t& {
        return w[static_cast<size_t>(k + off)];
    };
    // Before each step, the ends it starts from: k from -d - 1 to d + 1.
    std::vector<std::vector<int64_t>> trace;
    auto before_step = [&](int64_t step, int64_t k) {
        return trace[static_cast<size_t>(step)][static_cast<size_t>(k + step + 1)];
    };
    for (int64_t d = 0; d <= limit; ++d) {
        trace.emplace_back(v.begin() + (off - d - 1), v.begin() + (off + d + 2));
        // After d steps only diagonals of d's parity can be reached, so a step writes one parity
        // and reads the other, and one array is enough.
        for (int64_t k = -d; k <= d; k += 2) {
            // From k + 1 a line of b is inserted and x stays; from k - 1 a line of a is deleted
            // and x grows by one. Step 0 reads the zero at k = 1 and so starts at x = 0.
            int64_t x = (k == -d || (k != d && at(v, k - 1) < at(v, k + 1))) ? at(v, k + 1)
                                                                             : at(v, k - 1) + 1;
            int64_t y = x - k;
            while (x < n && y < m &&
                   a[static_cast<size_t>(a0 + x)] == b[static_cast<size_t>(b0 + y)])
                ++x, ++y;
            at(v, k) = x;
            if (x < n || y < m) continue;
            // Back from the end, step by step, noting the equal lines of each diagonal.
            std::vector<Match> found;
            for (int64_t step = d; step >= 0; --step) {
                const int64_t kk = x - y;
                int64_t mid_x = 0, mid_y = 0, prev_x = 0, prev_y = 0;
                if (step > 0) {
                    // Must make the same choice as the forward pass, ties included, or the walk
                    // leaves the path that was found.
                    const bool down = kk == -step || (kk != step && before_step(step, kk - 1) <
                                                                        before_step(step, kk + 1));
                    const int64_t prev_k = down ? kk + 1 : kk - 1;
                    prev_x = before_step(step, prev_k);
                    prev_y = prev_x - prev_k;
                    mid_x = down ? prev_x : prev_x + 1;
                    mid_y = down ? prev_y + 1 : prev_y;
                }
                // The step's one edit ends at (mid_x, mid_y); what lies between there and (x, y)
                // is equal lines.
                while (x > mid_x && y > mid_y) {
                    --x, --y;
                    found.push_back(Match{a0 + x, b0 + y});
                }
                x = prev_x;
                y = prev_y;
            }
            out.insert(out.end(), found.rbegin(), found.rend());
            return true;
        }
    }
    // Only reached when kStepLimit cut the search short, as n + m steps always suffice; out is
    // unchanged.
    return false;
}

} // namespace

// Each line keeps its line feed, so a last line without one differs from the same line with one.
// An empty text has no lines.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t from = 0;
    while (from < text.size()) {
        size_t feed = text.find('\n', from);
        const size_t end = feed == std::string_view::npos ? text.size() : feed + 1;
        lines.push_back(text.substr(from, end - from));
        from = end;
    }
    return lines;
}

std::vector<LineChange> line_changes(const Lines& a, const Lines& b) {
    int64_t head = 0;
    const auto na = static_cast<int64_t>(a.size()), nb = static_cast<int64_t>(b.size());
    while (head < na && head < nb && a[static_cast<size_t>(head)] == b[static_cast<size_t>(head)])
        ++head;
    int64_t tail = 0;
    // Stops short of the head, so that no line counts at both ends: X against X X has head 1 and
    // tail 0.
    while (tail < na - head && tail < nb - head &&
           a[static_cast<size_t>(na - 1 - tail)] == b[static_cast<size_t>(nb - 1 - tail)])
        ++tail;
    std::vector<Match> matches;
    if (!matches_between(a, b, head, na - tail, head, nb - tail, matches)) matches.clear();
    matches.push_back(Match{na - tail, nb - tail}); // the equal lines at the end begin here
    std::vector<LineChange> changes;
    int64_t x = head, y = head;
    for (const Match& m : matches) {
        if (m.a > x || m.b > y) changes.push_back(LineChange{x, m.a - x, y, m.b - y});
        x = m.a + 1;
        y = m.b + 1;
    }
    return changes;
}

namespace {

void put_line(std::string& out, char mark, std::string_view line) {
    out.push_back(mark);
    out.append(line);
    // The line feed added first ends the unfinished line, so that the marker stands on its own.
    if (line.empty() || line.back() != '\n') out.append("\n\\ No newline at end of file\n");
}

void put_range(std::string& out, int64_t first, int64_t count) {
    char text[48];
    // A count of 1 is left out, and an empty range names the line before it: first 4 gives 5 for
    // one line, 5,3 for three and 4,0 for none.
    if (count == 1)
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(first + 1));
    else
        std::snprintf(text, sizeof text, "%lld,%lld",
                      static_cast<long long>(count == 0 ? first : first + 1),
                      static_cast<long long>(count));
    out.append(text);
}

} // namespace

std::string unified_diff(std::string_view before, std::string_view after, const std::string& name) {
    const Lines a = split_lines(before), b = split_lines(after);
    const std::vector<LineChange> changes = line_changes(a, b);
    if (changes.empty()) return "";
    constexpr int64_t kContext = 3;
    std::string out = "--- " + name + "\n+++ " + name + "\n";
    const auto na = static_cast<int64_t>(a.size());
    for (size_t c = 0; c < changes.size();) {
        // Changes whose context lines meet share a hunk.
        size_t last = c;
        // With three lines of context on each side, a gap of up to six equal lines joins two
        // changes.
        while (last + 1 < changes.size() &&
               changes[last + 1].first - (changes[last].first + changes[last].count) <=
                   2 * kContext)
            ++last;
        const int64_t start = std::max<int64_t>(0, changes[c].first - kContext);
        const int64_t stop = std::min(na, changes[last].first + changes[last].count + kContext);
        // Lines before the first change of a hunk are equal in both texts, so the same shift holds
        // for its start.
        const int64_t shift = changes[c].after_first - changes[c].first;
        const int64_t b_start = start + shift;
        int64_t b_count = stop - start;
        for (size_t k = c; k <= last; ++k)
            b_count += changes[k].lines - changes[k].count;
        out.append("@@ -");
        put_range(out, start, stop - start);
        out.append(" +");
        put_range(out, b_start, b_count);
        out.append(" @@\n");
        int64_t x = start;
        for (size_t k = c; k <= last; ++k) {
            const LineChange& ch = changes[k];
            // Context comes from a alone, since those lines are equal in b.
            for (; x < ch.first; ++x)
                put_line(out, ' ', a[static_cast<size_t>(x)]);
            for (int64_t i = 0; i < ch.count; ++i)
                put_line(out, '-', a[static_cast<size_t>(ch.first + i)]);
            for (int64_t i = 0; i < ch.lines; ++i)
                put_line(out, '+', b[static_cast<size_t>(ch.after_first + i)]);
            x = ch.first + ch.count;
        }
        for (; x < stop; ++x)
            put_line(out, ' ', a[static_cast<size_t>(x)]);
        c = last + 1;
    }
    return out;
}
