#!/usr/bin/env python3
"""Kills a real run of the game at each point where it saves, one point at a time, and checks
that the folder it leaves holds either the match still to finish or the level won and paid once.

The run is `tiletable-sim play --levels 1` on a fresh folder, which wins level 1. Under strace,
the n-th call of one kind (fsync, rename, unlink: every save syncs, renames into place or removes)
gets SIGKILL instead of running, for n = 1, 2, ... until a run passes them all. After each kill:
  - the preferences parse, no won level is lost and no reward is paid twice (the coins are the
    rewards below the stored level);
  - at level 1, a match that had started is still in its record, not marked finished;
  - at level 2, no record is left to finish: none, or one marked finished;
then the next launch finishes what is there (Continue, or nothing when the record is marked
finished) and plays one level more, and the progress still holds after each.
Exit status 77 when strace is missing (the test is then skipped).
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import saved_progress  # noqa: E402

# Far more calls of one kind than one level makes: a run still killed at this many is stuck.
MOST_POINTS = 200


def run(args, **kw):
    return subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, **kw)


class Checker:
    def __init__(self, sim, content, rewards):
        self.sim, self.content, self.rewards = sim, content, rewards
        self.faults = []

    def command(self, *args):
        return [self.sim, *args] + (["--content", self.content] if self.content else [])

    def fault(self, where, what):
        self.faults.append("%s: %s" % (where, what))

    def progress(self, where, folder):
        for f in saved_progress.progress_faults(folder, self.rewards):
            self.fault(where, f)
        values, _ = saved_progress.read_prefs(os.path.join(folder, "prefs.txt"))
        return values or {}

    def killed_state(self, where, folder):
        values = self.progress(where, folder)
        level = values.get(saved_progress.LEVEL_KEY, 1)
        records, _ = saved_progress.event_lines(os.path.join(folder, "events.jsonl"))
        has_record = os.path.exists(os.path.join(folder, "match.txt"))
        finished = saved_progress.record_is_finished(folder, values)
        if level == 1 and saved_progress.started(records or [], 1) and (not has_record or finished):
            self.fault(where, "level 1 started and is neither won nor left to finish")
        if level == 2 and has_record and not finished:
            self.fault(where, "level 1 is won, and its record still offers the match")
        if level not in (1, 2):
            self.fault(where, "the stored level is %d" % level)
        return has_record, finished

    def next_launches(self, where, folder, has_record, finished):
        if has_record:
            done = run(self.command("resume", "--data-dir", folder, "--finish"))
            if finished and (done.returncode == 0 or
                             os.path.exists(os.path.join(folder, "match.txt"))):
                self.fault(where, "a match whose end was saved was offered again")
            if not finished and done.returncode != 0:
                self.fault(where, "the match left to finish did not come back: %s"
                           % done.stdout.decode(errors="replace")[-300:])
            self.progress(where + ", after the next launch", folder)
        done = run(self.command("play", "--levels", "1", "--seed", "2", "--data-dir", folder))
        if done.returncode != 0:
            self.fault(where, "the next level did not play: %s"
                       % done.stdout.decode(errors="replace")[-300:])
        self.progress(where + ", after one more level", folder)

    def kill_at(self, call, n, folder):
        """True when the run was killed at the n-th `call`, False when it ran to its end."""
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")  # no leak check under ptrace
        done = run(["strace", "-f", "-qq", "-o", os.devnull, "-e", "trace=" + call,
                    "-e", "inject=%s:signal=KILL:when=%d" % (call, n)]
                   + self.command("play", "--levels", "1", "--seed", "1", "--data-dir", folder),
                   env=env)
        if done.returncode == 0:
            return False
        if done.returncode not in (-9, 137):
            self.fault("%s %d" % (call, n), "the run failed on its own (status %d): %s"
                       % (done.returncode, done.stdout.decode(errors="replace")[-300:]))
        return True


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--sim", required=True, help="the tiletable-sim program")
    parser.add_argument("--content", help="the content folder, when not the program's own")
    args = parser.parse_args()
    if not shutil.which("strace"):
        print("strace is missing: skipped")
        return 77
    content = args.content or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                           "content")
    checker = Checker(args.sim, args.content, saved_progress.level_rewards(content))
    root = tempfile.mkdtemp(prefix="tiletable-level-end-")
    points = 0
    try:
        for call in ("fsync", "rename", "unlink"):
            for n in range(1, MOST_POINTS + 1):
                folder = os.path.join(root, "%s-%d" % (call, n))
                os.makedirs(folder)
                if not checker.kill_at(call, n, folder):
                    break
                points += 1
                where = "killed at %s %d" % (call, n)
                has_record, finished = checker.killed_state(where, folder)
                checker.next_launches(where, folder, has_record, finished)
            else:
                checker.fault(call, "still killed after %d calls" % MOST_POINTS)
        for fault in checker.faults:
            print("FAULT:", fault)
        print("kill points: %d, faults: %d" % (points, len(checker.faults)))
        return 1 if checker.faults or points == 0 else 0
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
