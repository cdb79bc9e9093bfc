#!/usr/bin/env python3
"""Kills the whole game, played headless, with SIGKILL, SIGTERM or SIGINT at random moments, and
checks after each kill that nothing the player earned was lost or torn.

Each lane is one data folder that a run of `tiletable-sim play` after another keeps its progress
in, each run killed at a random moment of its play: during moves, during the level save, during
the event-log append. After every kill:
  - the preferences parse;
  - the stored level never goes down and never jumps by more than one;
  - the coins never go down;
  - no won level is lost (the log reports no win the stored level does not hold) and no reward
    is paid twice (the coins are exactly the rewards of the levels below the stored one);
  - every line of the event log is whole JSON;
  - a match record left behind either replays or is set aside, or, when its end was saved
    before the kill, is removed at the next launch and not offered.
The last line is the figure: kills, how many landed inside a save, and faults.
"""

import argparse
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import saved_progress  # noqa: E402


# Mostly the kill nothing can catch; the stops a system or a user sends are taken too.
SIGNALS = [signal.SIGKILL] * 3 + [signal.SIGTERM, signal.SIGINT]


class Lane:
    def __init__(self, sim, rewards, folder, rng, longest):
        self.sim = sim  # the program, and the options every command ends with
        self.rewards = rewards
        self.folder = folder
        self.rng = rng
        self.longest = longest
        self.level, self.coins = 1, 0
        self.kills = self.in_save = self.resumed = self.set_aside = self.finished = 0
        self.faults = []

    def kill_once(self):
        run = subprocess.Popen(
            [self.sim[0], "play", "--levels", "1", "--seed", str(self.rng.randrange(1, 1 << 30)),
             "--data-dir", self.folder] + self.sim[1:],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(self.rng.uniform(0.0, self.longest))
        run.send_signal(self.rng.choice(SIGNALS))
        run.wait()
        self.kills += 1
        prefs_file = os.path.join(self.folder, "prefs.txt")
        if os.path.exists(prefs_file + ".tmp"):
            self.in_save += 1
        values, why = saved_progress.read_prefs(prefs_file)
        if values is None:
            self.faults.append("kill %d: the preferences do not parse: %s" % (self.kills, why))
            return False
        for fault in saved_progress.progress_faults(self.folder, self.rewards):
            self.faults.append("kill %d: %s" % (self.kills, fault))
        level = values.get("currentLevel", 1)
        coins = values.get("currentCoins", 0)
        if level < self.level or level > self.level + 1:
            self.faults.append("kill %d: the level went from %d to %d" % (self.kills, self.level, level))
        if coins < self.coins:
            self.faults.append("kill %d: the coins went from %d to %d" % (self.kills, self.coins, coins))
        self.level, self.coins = max(level, self.level), max(coins, self.coins)
        set_aside = [n for n in os.listdir(self.folder) if n.startswith("prefs.txt.")
                     and n != "prefs.txt.tmp"]
        if set_aside:
            self.faults.append("kill %d: the game set its preferences aside: %s" % (self.kills, set_aside))
        if os.path.exists(os.path.join(self.folder, "match.txt")):
            self.resume(saved_progress.record_is_finished(self.folder, values))
        return not self.faults

    def resume(self, finished):
        """Continues the killed match, as the player's next launch would: it must come back,
        unless its end was saved already: then the launch removes it and offers nothing."""
        done = subprocess.run([self.sim[0], "resume", "--data-dir", self.folder] + self.sim[1:],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        bad = [n for n in os.listdir(self.folder) if n.startswith("match.txt.bad")]
        if finished:
            if done.returncode == 0 or os.path.exists(os.path.join(self.folder, "match.txt")):
                self.faults.append("kill %d: a match whose end was saved was offered again"
                                   % self.kills)
            self.finished += 1
        elif done.returncode == 0:
            self.resumed += 1
        elif len(bad) > self.set_aside:
            self.set_aside = len(bad)
        else:
            self.faults.append("kill %d: the match record neither replays nor is set aside: %s"
                               % (self.kills, done.stdout.decode(errors="replace")[-300:]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--sim", required=True, help="the tiletable-sim program")
    parser.add_argument("--content", help="the content folder, when not the program's own")
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--lanes", type=int, default=min(8, os.cpu_count() or 1))
    parser.add_argument("--seed", type=int, default=int(time.time()))
    args = parser.parse_args()

    root = tempfile.mkdtemp(prefix="tiletable-kills-")
    try:
        # How long a run of one level takes here: kills land anywhere up to that.
        started = time.monotonic()
        sim = [args.sim] + (["--content", args.content] if args.content else [])
        subprocess.run([args.sim, "play", "--levels", "1", "--data-dir", os.path.join(root, "probe")]
                       + sim[1:],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Lanes run side by side and so a little slower than the probe alone.
        longest = max(0.05, 2.0 * (time.monotonic() - started))

        rewards = saved_progress.level_rewards(args.content or os.path.join(
            os.path.dirname(os.path.abspath(__file__)), "..", "..", "content"))
        lanes = [Lane(sim, rewards, os.path.join(root, "lane%d" % n),
                      random.Random(args.seed * 101 + n), longest) for n in range(args.lanes)]
        for lane in lanes:
            os.makedirs(lane.folder)
        shares = [args.kills // args.lanes + (1 if n < args.kills % args.lanes else 0)
                  for n in range(args.lanes)]

        def work(lane, count):
            for done in range(1, count + 1):
                if not lane.kill_once():
                    return
                if lane is lanes[0] and done % 500 == 0:
                    print("... %d kills in each lane" % done, flush=True)

        threads = [threading.Thread(target=work, args=(lane, count)) for lane, count in zip(lanes, shares)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()

        faults = [f for lane in lanes for f in lane.faults]
        for fault in faults:
            print("FAULT:", fault)
        kills = sum(lane.kills for lane in lanes)
        in_save = sum(lane.in_save for lane in lanes)
        top = max(lane.level for lane in lanes)
        resumed = sum(lane.resumed for lane in lanes)
        aside = sum(lane.set_aside for lane in lanes)
        finished = sum(lane.finished for lane in lanes)
        print("kills: %d (%d inside a save), matches resumed %d, records set aside %d, "
              "ended matches' records removed %d, highest level reached %d, seed %d, faults: %d"
              % (kills, in_save, resumed, aside, finished, top, args.seed, len(faults)))
        return 1 if faults else 0
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
