/*
 * Builds the browser's rows in stages: fold the query, pick the candidate songs, keep those that
 * hold every word, then put headers between the sections. CViewBuilder carries the sortable songs,
 * the orderings and the last view from one Build to the next, so a request redoes only the stages
 * it changed.
 */
#include "library/SongBrowserView.h"

#include "library/TextFolding.h"

#include <algorithm>

namespace library {

namespace {

std::vector<std::string> Words(const std::string& folded)
{
    std::vector<std::string> words;
    size_t start = 0;
    while (start < folded.size()) {
        // Without a further space the word runs to the end. Repeated spaces give no empty words:
        // "ab  c" yields "ab" and "c".
        const size_t end = std::min(folded.find(' ', start), folded.size());
        if (end > start)
            words.push_back(folded.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

} // namespace

// The songs and the ordering are empty objects, not null, so a list can read through them before
// its first view is built.
std::shared_ptr<const BrowserView> EmptyView()
{
    auto view = std::make_shared<BrowserView>();
    view->songs = std::make_shared<const CSortableSongs>(nullptr, nullptr);
    view->ordering = std::make_shared<const SongOrdering>();
    return view;
}

CViewBuilder::CViewBuilder() : songs(std::make_shared<const CSortableSongs>(nullptr, nullptr)) {}

std::shared_ptr<const BrowserView> CViewBuilder::Build(const ViewRequest& request)
{
    if (request.songs && &songs->Songs() != request.songs.get()) {
        // The old songs are still alive while the new ones are made from them. The orderings hold
        // indices into the old list and are dropped with it.
        songs = std::make_shared<const CSortableSongs>(request.songs, songs.get());
        orderings = {};
    }
    const std::shared_ptr<const SongOrdering>& ordering = OrderingBy(request.sort);

    auto view = std::make_shared<BrowserView>();
    view->serial = request.serial;
    view->songs = songs;
    view->ordering = ordering;
    view->foldedQuery = FoldForSorting(request.query);
    // A query that only grew is looked for among the songs the last one showed.
    const bool narrowing = last && last->ordering == ordering && view->foldedQuery.rfind(last->foldedQuery, 0) == 0;
    const std::vector<std::string> words = Words(view->foldedQuery);
    const std::vector<int>& candidates = narrowing ? last->shown : ordering->order;
    if (words.empty()) {
        view->shown = candidates;
    } else {
        for (const int song : candidates) {
            const std::string& text = songs->SearchText(song);
            if (std::all_of(words.begin(), words.end(), [&](const std::string& w) { return text.find(w) != std::string::npos; }))
                view->shown.push_back(song);
        }
    }
    view->rows.reserve(view->shown.size() + ordering->sectionNames.size());
    for (const int song : view->shown) {
        const int section = ordering->sectionOf[static_cast<size_t>(song)];
        // Headers and songs both carry their section, so the row before is enough to tell when a
        // new one begins. A section with no shown song gets no header.
        if (view->rows.empty() || view->rows.back().section != section)
            view->rows.push_back({-1, section});
        view->rows.push_back({song, section});
    }
    last = view;
    return view;
}

const std::shared_ptr<const SongOrdering>& CViewBuilder::OrderingBy(SortField field)
{
    auto& ordering = orderings[static_cast<size_t>(field)];
    if (!ordering) {
        // The call for Title passes no title order, so the recursion is one level deep.
        const SongOrdering* byTitle = field == SortField::Title ? nullptr : OrderingBy(SortField::Title).get();
        ordering = std::make_shared<const SongOrdering>(songs->Order(field, byTitle));
    }
    return ordering;
}

// Sorts at most one field per call, so a caller can look for new requests between calls.
bool CViewBuilder::SortAhead()
{
    for (size_t field = 0; field < orderings.size(); ++field)
        if (!orderings[field]) {
            OrderingBy(static_cast<SortField>(field));
            return true;
        }
    return false;
}

} // namespace library
