/*
 * Splits map text into data lines and hands each one to a visitor with its section, row and line
 * number. walk carries the current section and row along, sectionNamed decides whether a comment
 * line changes them, and isGridLike decides whether rows are counted. One table of names serves
 * the lookups in both directions.
 */
#include "game/level/MapFormat.h"

#include <array>
#include <limits>

namespace {

struct SectionName {
    const char* name;
    MapFormat::Section section;
};

constexpr std::array<SectionName, 6> kSections = {{{"MAP-QUEST", MapFormat::Section::Quest},
                                                   {"MAP-MODE", MapFormat::Section::Mode},
                                                   {"MAP-DROP", MapFormat::Section::Drop},
                                                   {"MAP-BREAK", MapFormat::Section::Break},
                                                   {"MAP-LOCK", MapFormat::Section::Lock},
                                                   {"MAP-ITEM", MapFormat::Section::Item}}};

}  // namespace

// The name may stand anywhere in the line, so "//MAP-DROP" and "// MAP-DROP 9x9" both enter Drop;
// the match is case-sensitive.
MapFormat::Section MapFormat::sectionNamed(const std::string& commentLine) {
    for (const SectionName& candidate : kSections) {
        if (commentLine.find(candidate.name) != std::string::npos) {
            return candidate.section;
        }
    }
    return Section::None;
}

const char* MapFormat::name(Section section) {
    for (const SectionName& candidate : kSections) {
        if (candidate.section == section) {
            return candidate.name;
        }
    }
    return "";
}

bool MapFormat::isGridLike(Section section) {
    return section == Section::Drop || section == Section::Break || section == Section::Lock ||
           section == Section::Item;
}

void MapFormat::walk(const std::string& text, const std::function<void(const Line&)>& visit) {
    Section section = Section::None;
    int row = 0;
    int number = 0;
    std::string line;
    // One pass over the text, each line copied once without its carriage returns.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        line.clear();
        for (std::size_t i = start; i < end; ++i) {
            if (text[i] != '\r') {
                line += text[i];
            }
        }
        // After a last line without a line feed, start becomes size + 1, which ends the loop.
        start = end + 1;
        // Counted ahead of the empty-line and comment checks, so skipped lines still use up a
        // number.
        if (number < std::numeric_limits<int>::max()) {
            ++number;
        }
        if (line.empty()) {
            continue;
        }
        // Searching from position 0 tests the start of the line only: a blank before the slashes
        // makes it a data line.
        if (line.rfind("//", 0) == 0) {
            const Section entered = sectionNamed(line);
            // A plain comment may stand between grid rows without disturbing the count, while
            // repeating the current header restarts it at 0.
            if (entered != Section::None) {
                section = entered;
                row = 0;
            }
            continue;
        }
        const bool grid = isGridLike(section);
        // The Line refers to the local buffer, which the next pass clears, so a visitor must copy
        // the text to keep it.
        visit(Line{section, grid ? row : -1, number, line});
        if (grid && row < std::numeric_limits<int>::max()) {
            ++row;
        }
    }
}
