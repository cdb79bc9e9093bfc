"""What a data folder holds, read as the game writes it, for the tests that kill the game: the
preferences, the event log, the match record and whether its end is saved, and the one rule of
the progress: the coins are the rewards of the levels below the stored one, each paid once."""

import json
import os

PREFS_HEADER = "tiletable-prefs 1"
LEVEL_KEY = "currentLevel"
COINS_KEY = "currentCoins"
FINISHED_KEY = "finishedMatch"


def read_prefs(path):
    """The stored values, or None and why the file does not parse. No file: no values."""
    if not os.path.exists(path):
        return {}, None
    with open(path, "rb") as f:
        text = f.read().decode("utf-8", errors="replace")
    lines = text.split("\n")
    if not lines or lines[0] != PREFS_HEADER:
        return None, "no header line"
    values = {}
    for line in lines[1:]:
        if line.startswith("end "):
            if int(line[4:]) != len(values):
                return None, "the end line counts %s keys, the file has %d" % (line[4:], len(values))
            return values, None
        key, _, value = line.partition(" ")
        try:
            values[key] = int(value)
        except ValueError:
            return None, "the line %r holds no number" % line
    return None, "no end line"


def event_lines(path):
    """The event log's records, or None and why a line is not whole JSON."""
    if not os.path.exists(path):
        return [], None
    with open(path, "rb") as f:
        data = f.read()
    if data and not data.endswith(b"\n"):
        return None, "the event log ends in a torn line"
    records = []
    for number, line in enumerate(data.split(b"\n")[:-1], 1):
        try:
            records.append(json.loads(line))
        except ValueError:
            return None, "event log line %d is not JSON: %r" % (number, line[:80])
    return records, None


def level_of(progression):
    """17 for "level_017"."""
    return int(progression.rsplit("_", 1)[1])


def highest_completed(records):
    """The highest level the event log reports won, or 0."""
    done = [level_of(r["progression"]) for r in records
            if r.get("kind") == "progression" and r.get("status") == "complete"]
    return max(done, default=0)


def started(records, level):
    return any(r.get("kind") == "progression" and r.get("status") == "start"
               and level_of(r["progression"]) == level for r in records)


def record_mark(path):
    """The mark the game keeps for a finished match: FNV-1a of the record's text, as int32."""
    with open(path, "rb") as f:
        data = f.read()
    h = 2166136261
    for byte in data:
        h = ((h ^ byte) * 16777619) & 0xFFFFFFFF
    return h - (1 << 32) if h >= 1 << 31 else h


def record_is_finished(folder, values):
    """Whether the folder's match record is of a match whose end the preferences saved."""
    record = os.path.join(folder, "match.txt")
    return os.path.exists(record) and values.get(FINISHED_KEY) == record_mark(record)


def level_rewards(content):
    """The coins each level record pays for a win, in order."""
    with open(os.path.join(content, "levels.json"), "rb") as f:
        return [max(level.get("coinReward", 0), 0) for level in json.load(f)["levels"]]


def coins_below(rewards, level):
    """What the levels below `level` pay together: the records repeat in a cycle."""
    return sum(rewards[(n - 1) % len(rewards)] for n in range(1, level))


def progress_faults(folder, rewards):
    """Faults of the progress in `folder`: unparsed preferences, a torn event log, a won level
    lost (the log reports a win the stored level does not hold) or a reward paid twice or not at
    all (the coins are not the rewards below the stored level)."""
    values, why = read_prefs(os.path.join(folder, "prefs.txt"))
    if values is None:
        return ["the preferences do not parse: %s" % why]
    level = values.get(LEVEL_KEY, 1)
    coins = values.get(COINS_KEY, 0)
    faults = []
    records, torn = event_lines(os.path.join(folder, "events.jsonl"))
    if torn:
        faults.append(torn)
    elif highest_completed(records) >= level:
        faults.append("a won level was lost: the log reports level %d won, the stored level is %d"
                      % (highest_completed(records), level))
    if coins != coins_below(rewards, level):
        faults.append("at level %d the coins are %d, not the %d its levels below pay"
                      % (level, coins, coins_below(rewards, level)))
    return faults
