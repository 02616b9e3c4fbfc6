/*
 * Looks up the lesson for a map in a constant table, keyed by the number in its "teach" setting.
 * The help page is taken from the same lookup.
 */
#include "game/play/MissionTeaching.h"

#include <array>

namespace {

using Element = MissionTeaching::Element;

// The help pages: 2 the specials, 3 nets and ice, 4 locks and stones, 5 scients.
constexpr std::array<MissionTeaching::Lesson, 9> kLessons = {{
    {Element::Column, 2, "Four in a row makes a column blast."},
    {Element::Row, 2, "Four in a column makes a row blast."},
    {Element::Cross, 2, "An L or a T of five makes a cross blast."},
    {Element::Colour, 2, "Five in a line: the rainbow orb. Swap it to clear a colour."},
    {Element::Cover, 3, "A match on a net breaks it. Pieces fall through nets."},
    {Element::Ice, 3, "A match on ice cracks it. Double ice needs two."},
    {Element::Lock, 4, "A locked piece cannot be swapped: match it to open the lock."},
    {Element::Stone, 4, "A stone never breaks: pieces slide one step past it."},
    {Element::Scient, 5, "Clear under the scient to bring it down to the arrows."},
}};

}  // namespace

// The setting stays a plain int and each row's element is cast instead, so a number outside the
// enum matches no row. The result points into the static table, so callers do not free it.
const MissionTeaching::Lesson* MissionTeaching::lessonOf(const MapConfig& map) {
    const int element = map.getSetting("teach");
    for (const Lesson& lesson : kLessons) {
        if (static_cast<int>(lesson.element) == element) {
            return &lesson;
        }
    }
    return nullptr;
}

int MissionTeaching::helpPictureOf(const MapConfig& map) {
    const Lesson* lesson = lessonOf(map);
    // A map with teach 6 gives page 3; one with no lesson gives page 1.
    return lesson ? lesson->helpPicture : 1;
}
