#!/usr/bin/env python3
"""Writes the damaged archives that once broke the loader into fuzz/corpus/archive/.

Each is a real mid-run archive (mid-run.sav) with one fault. The name says what the game must
make of it: "run-lost-*" keeps the levels and the book and starts a new run, "fresh-*" starts a
fresh archive. The unit test tests/save/ArchiveCorpus_test.cpp plays every file of the folder.
"""
import copy
import json
import os

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "archive")


class Obj(list):
    """A JSON object as its (key, value) pairs: the archive repeats keys ("id" is the element
    header and the prototype's own first field), so a dict would lose members."""

    def __getitem__(self, key):
        if isinstance(key, str):
            return next(v for k, v in self if k == key)
        return list.__getitem__(self, key)

    def __setitem__(self, key, value):
        if isinstance(key, str):
            for i, (k, _) in enumerate(self):
                if k == key:
                    list.__setitem__(self, i, (k, value))
                    return
            self.append((key, value))
        else:
            list.__setitem__(self, key, value)


def dump(tree):
    if isinstance(tree, Obj):
        return "{" + ",".join(json.dumps(k, ensure_ascii=False) + ":" + dump(v) for k, v in tree) + "}"
    if isinstance(tree, list):
        return "[" + ",".join(dump(v) for v in tree) + "]"
    if isinstance(tree, float):
        text = repr(tree)
        return text if any(c in text for c in ".eE") else text + ".0"
    return json.dumps(tree, ensure_ascii=False)


BASE = json.loads(open(os.path.join(HERE, "mid-run.sav"), encoding="utf-8-sig").read(),
                  object_pairs_hook=Obj)
assert dump(BASE) == open(os.path.join(HERE, "mid-run.sav"), encoding="utf-8-sig").read()


def write(name, text):
    with open(os.path.join(HERE, name + ".sav"), "w", encoding="utf-8") as f:
        f.write(text)


def deep(n):
    return "[" * n + "]" * n


def variant(name, change):
    tree = copy.deepcopy(BASE)
    change(tree)
    write(name, dump(tree))


def replace_member(name, path, raw):
    """The archive with the value at `path` replaced by raw JSON text (e.g. 1e300, deep nesting)."""
    marker = "__FUZZ_MARKER__"
    tree = copy.deepcopy(BASE)
    node = tree
    for key in path[:-1]:
        node = node[key]
    node[path[-1]] = marker
    write(name, dump(tree).replace('"' + marker + '"', raw))


def pending_deal(**fields):
    deal = Obj([("symbolType", 1), ("forced", False), ("optionCount", 3), ("includes", None),
                ("excludes", None), ("optionWeights", None), ("options", None), ("result", 0)])
    for k, v in fields.items():
        deal[k] = v
    return deal


# Nesting far past any real archive: the old loader overflowed the stack at about 100,000.
replace_member("fresh-deep-book", ["book"], deep(2000))
replace_member("fresh-deep-levelTrace", ["levelTrace", "coin"], deep(2000))
replace_member("run-lost-deep-prototype-config", ["game", "gameDeck", "prototype", 2, "config"],
               deep(2000))
replace_member("run-lost-deep-dealer-weights", ["game", "dealer", "cfg", "gameWeights"], deep(2000))

# Pending deals that threw in the game loop at every start.
for tp in (0, 4, 99):
    variant("run-lost-deal-type-%d" % tp,
            lambda t, tp=tp: t["game"]["dealer"].__setitem__("req", [pending_deal(symbolType=tp)]))
variant("run-lost-empty-game-weights",
        lambda t: t["game"]["dealer"]["cfg"].__setitem__("gameWeights", []))
variant("run-lost-empty-turn-weights",
        lambda t: t["game"]["dealer"]["cfg"].__setitem__("turnWeights", [[], [], []]))

# 1e300 where an integer is read.
replace_member("fresh-1e300-booked-id", ["book", 0, "id"], "1e300")
replace_member("fresh-1e300-trace-task", ["levelTrace", "taskId"], "1e300")
replace_member("run-lost-1e300-weight-rarity", ["game", "dealer", "cfg", "gameWeights", 0, 0, "rarity"],
               "1e300")
replace_member("run-lost-1e300-deal-option", ["game", "dealer", "req"],
               "[" + dump(pending_deal(options=["__X__"])).replace('"__X__"', "1e300") + "]")

# A stored run that no longer fits the tables.
for task in (0, 1, 110, 99999, 2147483647):
    variant("run-lost-task-%d" % task, lambda t, task=task: t["game"].__setitem__("task", task))
variant("run-lost-turn-far-past", lambda t: t["game"].__setitem__("turn", 1000000))
for key in ("turn", "remove", "reroll", "revival"):
    variant("run-lost-%s-at-limit" % key, lambda t, key=key: t["game"].__setitem__(key, 2147483647))
for key in ("optionCount", "gameChance", "turnChance"):
    variant("run-lost-cfg-%s-at-limit" % key,
            lambda t, key=key: t["game"]["dealer"]["cfg"].__setitem__(key, 2147483647))
variant("run-lost-deal-options-at-limit",
        lambda t: t["game"]["dealer"].__setitem__("req", [pending_deal(optionCount=2147483647)]))
for key in ("count", "product"):
    variant("run-lost-prototype-%s-at-limit" % key,
            lambda t, key=key: t["game"]["gameDeck"]["prototype"][2].__setitem__(key, 2147483647))
# Each restored-run check on its own: a step the loop does not know, money beyond a double (which
# the reader already refuses), a symbol type other than 1 to 3. tests/save/ArchiveCorpus_test.cpp
# names the reason of each.
for step in (-1, 5, 30, 2147483647):
    variant("run-lost-step-%d" % step, lambda t, step=step: t["game"].__setitem__("step", step))
for key in ("money", "turnMoney"):
    for raw in ("1e400", "-1e400"):
        replace_member("run-lost-%s-%s" % (key, raw.replace("1e400", "inf")), ["game", key], raw)
for tp in (0, 4, -1):
    variant("run-lost-symbol-type-%d" % tp,
            lambda t, tp=tp: t["game"]["gameDeck"]["prototype"][2].__setitem__("type", tp))
# Statistics at the limit start over; the run itself still plays.
variant("stats-reset-trace-turn-at-limit",
        lambda t: t["levelTrace"].__setitem__("turn", 2147483647))

# A truncated run: the levels and the book in front of it are kept.
text = dump(BASE)
write("run-lost-truncated-game", text[: text.index('"gameSlot"') + 40])
