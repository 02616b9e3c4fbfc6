"""Reads the level table and the achievement table of content/data/ and writes mission maps in
the game's map format. Mistakes a designer can make are caught here, with the line to fix."""
import re
import sys

OVERLAYS = {".": 0, "c": 1, "S": 2, "i": 3, "I": 4, "L": 5}
QUEST_CODES = {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 21, 24, 31, 32, 33}
# The most boombers a mission sets out on its first board.
MOST_BOOMBERS = 6
# Quests that break overlays can ask at most for as many as the layout holds.
OVERLAY_QUESTS = {31: (1,), 32: (3, 4), 33: (5,)}
KINDS = {"score": 38, "special": 10, "level": 7, "fire": 8}
# The elements a mission can teach, with the number its map carries as "teach"; the game keeps
# the same numbers (game/play/MissionTeaching.h). A special is taught by the quest that asks for
# it, a tile by the layout that holds it, the scient by a drop mission.
TEACH = {"column": 1, "row": 2, "cross": 3, "colour": 4, "cover": 5, "ice": 6, "lock": 7,
         "stone": 8, "scient": 9}
# What a mission is in the curve: the first of an element, an ordinary one, a harder one every
# five to eight missions, or the relief after it (kind:NAME, ordinary when not given).
MISSION_KINDS = ("teaching", "ordinary", "hard", "relief")


class TableError(Exception):
    pass


class Layout:
    def __init__(self, name, rows):
        self.name = name
        self.rows = rows
        self.width = len(rows[0])
        self.height = len(rows)

    def cells(self):
        """(x, y, character), y = 0 at the bottom as the board counts rows."""
        for r, row in enumerate(self.rows):
            for x, ch in enumerate(row):
                yield x, self.height - 1 - r, ch

    def count(self, values):
        return sum(1 for _, _, ch in self.cells() if ch != "#" and OVERLAYS[ch] in values)

    def blocked(self):
        return {(x, y) for x, y, ch in self.cells() if ch in "#S"}

    def dead_cells(self):
        """Cells no new piece ever reaches: pieces enter at the top row and fall straight down
        or slide one step diagonally past a blocked cell; only holes and stones stay blocked.
        The game's level checker applies the same rule to every map it opens."""
        blocked = self.blocked()
        fed = set()
        dead = []
        for y in range(self.height - 1, -1, -1):
            for x in range(self.width):
                if (x, y) in blocked:
                    continue
                if y == self.height - 1 or fed & {(x - 1, y + 1), (x, y + 1), (x + 1, y + 1)}:
                    fed.add((x, y))
                else:
                    dead.append((x, y))
        return dead


class Mission:
    def __init__(self, number, layout, colours, moves, star2, star3, drop, quests, kind="ordinary"):
        self.number = number
        self.layout = layout
        self.colours = colours
        self.moves = moves
        self.star2 = star2
        self.star3 = star3
        self.drop = drop
        self.quests = quests
        self.teach = None  # the element this mission introduces, if any
        self.kind = kind


def elements(m):
    """The teachable elements a mission uses, in the order they are named in TEACH."""
    cells = {ch for _, _, ch in m.layout.cells()}
    used = {"column": 12 in m.quests, "row": 11 in m.quests, "cross": 13 in m.quests,
            "colour": 14 in m.quests, "cover": "c" in cells, "ice": bool(cells & {"i", "I"}),
            "lock": "L" in cells, "stone": "S" in cells, "scient": bool(m.drop)}
    return [name for name in TEACH if used[name]]


def _assign_teaching(missions, where):
    """Each element is introduced once: by the mission whose level line names it
    ("teach:ice"), else by the first mission that uses it and introduces nothing else."""
    named = {m.teach for m in missions if m.teach}
    taught = set()
    for m in missions:
        if m.teach:
            if m.teach not in elements(m):
                raise TableError(f"{where}: mission {m.number} teaches {m.teach} but does not use it")
            if m.teach in taught:
                raise TableError(f"{where}: {m.teach} is taught twice, again by mission {m.number}")
            taught.add(m.teach)
            continue
        fresh = [e for e in elements(m) if e not in taught and e not in named]
        if fresh:
            m.teach = fresh[0]
            taught.add(m.teach)


def _check_layout(name, rows, where):
    if not rows:
        raise TableError(f"{where}: layout {name} has no rows")
    if any(len(row) != len(rows[0]) for row in rows):
        raise TableError(f"{where}: layout {name} has rows of different lengths")
    if not 5 <= len(rows[0]) <= 8 or len(rows) not in (6, 8):
        raise TableError(f"{where}: layout {name} must be 5-8 wide and 6 or 8 high")
    bad = set("".join(rows)) - set(OVERLAYS) - {"#"}
    if bad:
        raise TableError(f"{where}: layout {name} uses unknown cells {''.join(sorted(bad))}")
    if "MAP-" in name:
        raise TableError(f"{where}: a layout name may not look like a section name")


def _parse_quests(words, where):
    quests = {}
    for word in words:
        m = re.fullmatch(r"(\d+):(\d+)", word)
        if not m:
            raise TableError(f"{where}: quest '{word}' is not code:count")
        code, count = int(m.group(1)), int(m.group(2))
        if code not in QUEST_CODES or count < 1 or code in quests:
            raise TableError(f"{where}: quest '{word}' has an unknown or repeated code or no count")
        quests[code] = count
    if not 1 <= len(quests) <= 4:
        raise TableError(f"{where}: a mission has one to four quests")
    return quests


def _check_mission(m, where):
    if not 0 < m.star2 < m.star3 < m.moves:
        raise TableError(f"{where}: stars need 0 < star2 < star3 < moves")
    if len(m.colours) < 4 or not set(m.colours) <= set(range(1, 8)):
        raise TableError(f"{where}: a mission needs four or more of the colours 1-7")
    for code, values in OVERLAY_QUESTS.items():
        if code in m.quests and m.quests[code] > m.layout.count(values):
            raise TableError(f"{where}: quest {code} asks for {m.quests[code]} but layout "
                             f"{m.layout.name} holds {m.layout.count(values)}")
    if m.drop:
        for x in range(m.layout.width):
            if all(row[x] == "#" for row in m.layout.rows):
                raise TableError(f"{where}: a drop mission's column {x} is all holes: its exit "
                                 f"arrow would hang over nothing")
    if m.quests.get(24, 0) > MOST_BOOMBERS:
        raise TableError(f"{where}: a boomber quest (24) asks for at most {MOST_BOOMBERS}")
    if (21 in m.quests) != bool(m.drop):
        raise TableError(f"{where}: a scient quest (21) and drop 1 go together")
    for code in (1, 2, 3, 4, 5, 6, 7):
        if code in m.quests and code not in m.colours:
            raise TableError(f"{where}: quest {code} asks for a colour the mission lacks")


def read_levels(path):
    layouts, missions = {}, []
    with open(path) as f:
        lines = [line.rstrip("\n") for line in f]
    i = 0
    while i < len(lines):
        where = f"{path}:{i + 1}"
        words = lines[i].split()
        i += 1
        if not words or words[0].startswith("#"):
            continue
        if words[0] == "layout" and len(words) == 2:
            rows = []
            while i < len(lines) and lines[i].strip() != "end":
                rows.append(lines[i].strip())
                i += 1
            i += 1
            _check_layout(words[1], rows, where)
            layout = Layout(words[1], rows)
            if layout.dead_cells():
                cells = ", ".join(f"({x},{y})" for x, y in layout.dead_cells())
                raise TableError(f"{where}: layout {words[1]} leaves {cells} never refilled (x, y "
                                 f"from the bottom left): open a way down to them")
            layouts[words[1]] = layout
        elif words[0] == "level" and len(words) >= 9:
            number, name = int(words[1]), words[2]
            if name not in layouts:
                raise TableError(f"{where}: unknown layout {name}")
            if number != len(missions) + 1:
                raise TableError(f"{where}: levels must be numbered 1, 2, 3 ... in order")
            teach = [w for w in words[8:] if w.startswith("teach:")]
            kind = [w for w in words[8:] if w.startswith("kind:")]
            mission = Mission(number, layouts[name], [int(c) for c in words[3]],
                              int(words[4]), int(words[5]), int(words[6]), int(words[7]),
                              _parse_quests([w for w in words[8:] if w not in teach + kind],
                                            where))
            if kind:
                mission.kind = kind[0].split(":", 1)[1]
                if len(kind) > 1 or mission.kind not in MISSION_KINDS:
                    raise TableError(f"{where}: one kind:NAME, NAME one of "
                                     f"{', '.join(MISSION_KINDS)}")
            if teach:
                mission.teach = teach[0].split(":", 1)[1]
                if len(teach) > 1 or mission.teach not in TEACH:
                    raise TableError(f"{where}: one teach:NAME, NAME one of {', '.join(TEACH)}")
            _check_mission(mission, where)
            missions.append(mission)
        else:
            raise TableError(f"{where}: expected 'layout NAME' or a level line")
    _assign_teaching(missions, path)
    return missions


def _grid(layout, value):
    return ["|".join(str(value(ch)) for ch in row) for row in layout.rows]


def map_text(m):
    lay = m.layout
    lines = [f"// Mission {m.number}, layout {lay.name}", "// MAP-MODE",
             f"width:{lay.width}", f"height:{lay.height}", f"turn_play:{m.moves}",
             f"star_2:{m.star2}", f"star_3:{m.star3}"]
    lines += [f"item_{c}:{1 if c in m.colours else 0}" for c in range(1, 8)]
    lines += [f"drop_enable:{m.drop}"]
    lines += [f"teach:{TEACH[m.teach]}"] if m.teach else []
    # A boomber quest's boombers all stand on the first board.
    lines += [f"boomber:{m.quests[24]}"] if 24 in m.quests else []
    lines += ["// MAP-QUEST"]
    lines += [f"{code}:{count}" for code, count in sorted(m.quests.items())]
    lines += ["// MAP-DROP"] + _grid(lay, lambda ch: 1 if ch == "#" else 0)
    lines += ["// MAP-BREAK"] + _grid(lay, lambda ch: 0 if ch == "#" else OVERLAYS[ch])
    return "\n".join(lines) + "\n"


def describe_target(text, target):
    """A description for one target: {target} is the number, thousands grouped as the game
    writes every number, and {one|many} the word that agrees with it."""
    text = re.sub(r"\{([^{}|]*)\|([^{}|]*)\}", lambda m: m[1] if target == 1 else m[2], text)
    return text.replace("{target}", f"{target:,}")


def read_achievements(path):
    """The text table entries of the 63 achievements, in index order."""
    describe, entries = {}, []
    with open(path) as f:
        for n, line in enumerate(f, 1):
            words = line.split(maxsplit=3)
            if not words or words[0].startswith("#"):
                continue
            if words[0] == "describe" and len(words) >= 3:
                describe[words[1]] = line.split(maxsplit=2)[2].strip()
            elif words[0] in KINDS and len(words) == 4:
                entries.append((words[0], int(words[1]), int(words[2]), words[3].strip()))
            else:
                raise TableError(f"{path}:{n}: expected 'describe KIND TEXT' or 'KIND TARGET REWARD NAME'")
    kinds = [kind for kind, count in KINDS.items() for _ in range(count)]
    if [e[0] for e in entries] != kinds:
        raise TableError(f"{path}: need 38 score, 10 special, 7 level and 8 fire achievements, in that order")
    table = []
    for index, (kind, target, reward, name) in enumerate(entries):
        key = f"achievement_{kind}_{index + 1}"
        table += [(f"{key}_name", name),
                  (f"{key}_des", describe_target(describe[kind], target)),
                  (f"{key}_reward", str(reward)), (f"{key}_mission", str(target))]
    return table


def check_all(path):
    """Plays every mission many times with the stand-in player and flags quests that it does not
    reach with room to spare. Specials, covers, ice and locks are left to judgement: the player
    knows plain lines only."""
    import playtest

    missions = read_levels(path)
    problems = 0
    for m in missions:
        lay = m.layout
        pieces, points = playtest.average_game(lay.width, lay.height, m.colours, lay.blocked(),
                                               m.moves - m.star2, runs=12)
        for code, count in m.quests.items():
            reached = points if code == 10 else pieces.get(code) if code <= 7 else None
            if reached is not None and count > 0.7 * reached:
                problems += 1
                print(f"mission {m.number}: quest {code}:{count}, stand-in reaches {reached:.0f} "
                      f"in {m.moves - m.star2} moves")
    print(f"{len(missions)} missions, {problems} quests out of easy reach")
    return 1 if problems else 0


if __name__ == "__main__":
    try:
        print(len(read_levels(sys.argv[1])), "missions")
    except TableError as e:
        print(e, file=sys.stderr)
        sys.exit(1)
